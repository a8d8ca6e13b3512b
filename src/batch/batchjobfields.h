#pragma once
// The numbers of one batch job, read from the texts of its low, high and PBT
// fields when the job starts. The entry list and its setup file keep whatever
// a cell holds (a saved list loads back as it was), so this is where a cell
// that cannot be a frequency is caught: each text must be one plain decimal
// number ("7110", "-0.5", "1.2e3", blanks around it allowed), finite and
// within +-kMaxKHz. Anything else ("NaN", "inf", "abc", "7,110", "") would be
// read as 0 or as a part of what was meant, and would give a job over a
// range nobody asked for. The edges may come in either order: libsolkat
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
        QString problem; // "" when all three are usable, else why not ("the Low kHz "NaN" is not a number")
    };

    static Read read(const QString& low, const QString& high, const QString& pbt);
};
