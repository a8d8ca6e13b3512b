#pragma once
// The numbers of one batch job, read from the texts of its low, high and PBT
// fields when the job starts. The entry list and its setup file keep whatever
// a cell holds (a saved list loads back as it was); here each text is read as
// the main window reads its fields, through Val: its leading decimal number,
// 0 when it begins with none ("abc" and "" are 0, "7,110" is 7, "7110 kHz" is
// 7110). Only a value no receiver has is refused: one that is not finite
// ("1e400") or lies beyond +-kMaxKHz, a typing slip that would otherwise go
// to libsolkat as a frequency. The edges may come in either order: libsolkat
// orders them.
#include <QString>

class BatchJobFields {
public:
    // No receiver's frequency comes near this [kHz]; a larger one is a typing slip.
    static constexpr double kMaxKHz = 1e9;

    struct Read {
        double lowKHz = 0;
        double highKHz = 0;
        double pbtKHz = 0;
        QString problem; // "" when all three are usable, else why not ("the Low kHz "1e400" is too large ...")
    };

    static Read read(const QString& low, const QString& high, const QString& pbt);
};
