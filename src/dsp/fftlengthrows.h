#pragma once
// The FFT lengths the waterfall pop-ups offer, one list for both windows:
// row k stands for 1024 × 2^k. The main window offers rows 0 to 9 (1024 to
// 524288), the multi-file window one more, row 10 (1048576).
#include <QStringList>

#include <cstdint>

namespace dsp {

inline constexpr int64_t kMainWindowFftRows = 10;
inline constexpr int64_t kMultiFileFftRows = 11;
// 8192: the row of a first start, and of a stored row the pop-up lacks (only
// an older or damaged preferences file holds one).
inline constexpr int64_t kDefaultFftRow = 3;

// The length of `row`, 0 <= row < kMultiFileFftRows.
constexpr int64_t fftLengthOfRow(int64_t row)
{
    return int64_t(1024) << row;
}

// `row` when it is one of the first `rows` rows, else kDefaultFftRow.
constexpr int64_t fftRowOrDefault(int64_t row, int64_t rows)
{
    return row >= 0 && row < rows ? row : kDefaultFftRow;
}

// The decimal texts of the first `rows` rows (at most kMultiFileFftRows).
QStringList fftLengthRowTexts(int64_t rows);

}
