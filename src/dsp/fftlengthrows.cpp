#include "dsp/fftlengthrows.h"

#include <algorithm>

namespace dsp {

QStringList fftLengthRowTexts(int64_t rows)
{
    QStringList texts;
    for (int64_t row = 0; row < std::min(rows, kMultiFileFftRows); ++row)
        texts << QString::number(fftLengthOfRow(row));
    return texts;
}

}
