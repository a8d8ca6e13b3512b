#pragma once
// solkat_wfview: the one waterfall target of the library: the caller's bitmap
// and its geometry, the display FFT set-up, the stored levels and the colour
// map. Rows computed by the FFT worker arrive here as bin powers; the view
// turns them into one level per column, stores them and paints the row.
// Every function locks the view, so the GUI thread (replot, copy) and the
// worker (rows) may call at once; rows from several threads are painted in
// parallel.
//
// Geometry: the `width` columns span the central `bandwidthHz` of the
// sample-rate span, column 0 at the lowest frequency; a column shows the
// strongest of the bins centred in it (or the bin under its middle when bins
// are wider than columns), see columnmap.h. Row r is bitmap row r; rows
// outside the bitmap are dropped.
#include <cstdint>

#include "solkat.h"

typedef struct solkat_wfview_s* solkat_wfview;

SOLKAT_API solkat_wfview solkat_wfview_create(void);
SOLKAT_API void solkat_wfview_destroy(solkat_wfview _q);

// Registers the bitmap the view paints into, kept (borrowed) until the next
// call; a NULL _row0 or a non-positive size registers none. Resets the stored
// levels and starts a new generation: rows queued before this call are not
// painted.
//  _row0        : first pixel of row 0
//  _rowBytes    : bytes from one row to the next (may be negative)
//  _pixelBytes  : bytes per pixel (4 for RGB32)
//  _width, _height : pixels per row, rows
//  _bandwidthHz : span of the columns; <= 0 or above the sample rate: the whole rate
//  _minDb, _maxDb : colour range of rows painted from now on
SOLKAT_API int solkat_wfview_set_bitmap(solkat_wfview _q, void* _row0, int64_t _rowBytes, int64_t _pixelBytes,
                                        int64_t _width, int64_t _height, int64_t _bandwidthHz, double _minDb,
                                        double _maxDb);
// _fftLength : display FFT length; _sampleRate : complex samples per second
// (<= 0: the columns span the whole transform)
SOLKAT_API int solkat_wfview_set_display(solkat_wfview _q, int32_t _fftLength, int32_t _sampleRate);
SOLKAT_API int solkat_wfview_set_color_mode(solkat_wfview _q, int64_t _mode);
// Recolours every stored row with the new range; no bitmap: nothing.
SOLKAT_API int solkat_wfview_replot(solkat_wfview _q, double _minDb, double _maxDb);
SOLKAT_API int solkat_wfview_has_bitmap(solkat_wfview _q);
// Current generation (changes with each set_bitmap).
SOLKAT_API uint64_t solkat_wfview_generation(solkat_wfview _q);

// One computed row.
//  _generation : the generation the row's block was queued under; stale rows are dropped
//  _row        : bitmap row
//  _power      : bin powers relative to full scale in frequency order [size: _n]
SOLKAT_API int solkat_wfview_put_row(solkat_wfview _q, uint64_t _generation, int64_t _row, const float* _power,
                                     int _n);

// The program's copy (see solkat_dbstore_copy); no bitmap: nothing, 0.
SOLKAT_API int64_t solkat_wfview_copy_db(solkat_wfview _q, float* _out, uint32_t* _counts512, int64_t _valuesPerRow,
                                         int64_t _rows);
