#pragma once
// solkat_dbstore: the level of every waterfall pixel, kept so that replots
// and the program's copy need not read the recording again. One row of
// `width` levels [dBm] per bitmap row; a row never computed is missing.
#include <cstddef>
#include <cstdint>

#include "solkat.h"

typedef struct solkat_dbstore_s* solkat_dbstore;

// The level the program reads as "no value" (cells of rows never computed).
inline constexpr float kSolkatMissingDb = -999.0f;

// _width, _height : geometry, both >= 1; NULL when invalid or too large to hold.
SOLKAT_API solkat_dbstore solkat_dbstore_create(int64_t _width, int64_t _height);
SOLKAT_API void solkat_dbstore_destroy(solkat_dbstore _q);
SOLKAT_API int64_t solkat_dbstore_width(solkat_dbstore _q);
SOLKAT_API int64_t solkat_dbstore_height(solkat_dbstore _q);

// Stores row _row (0 <= _row < height) from _db [size: width].
SOLKAT_API int solkat_dbstore_write_row(solkat_dbstore _q, int64_t _row, const float* _db);
// Row _row to be written in place [size: width], counted as written from now
// on (the caller keeps readers away until it is); NULL when out of range.
SOLKAT_API float* solkat_dbstore_row_for_write(solkat_dbstore _q, int64_t _row);
// Row _row's levels [size: width], or NULL when it was never written.
SOLKAT_API const float* solkat_dbstore_row(solkat_dbstore _q, int64_t _row);

// Copies into the program's layout and counts the histogram.
//  _out          : _rows x _valuesPerRow levels, row-major; cells beyond the
//                  store (or of rows never computed) get kSolkatMissingDb;
//                  when _valuesPerRow differs from the store's width, column c
//                  takes the stored column c * width / _valuesPerRow
//  _counts512    : count k = copied levels in [k - 256, k - 255) dB, missing
//                  cells not counted, levels outside the bins in the end bins
//  returns       : the sum of the counts (0 for invalid sizes, nothing written)
SOLKAT_API int64_t solkat_dbstore_copy(solkat_dbstore _q, float* _out, uint32_t* _counts512, int64_t _valuesPerRow,
                                       int64_t _rows);
