#pragma once
// Builds a chain from recordings the user chose: no window, no dialog. Each
// file is opened once, silently, into a recording of its own; files that
// are no readable recording are left out and named in one message. The
// rest are ordered by start time and joined, from the earliest on, while
// each starts within one second of the previous one's end and has the
// earliest file's sample rate, word size, sample encoding and I/Q channel
// count, and while the descriptor block can hold it. The result is the
// chain recording (header fields of the earliest file, the chain's span and
// length, the members and their block), the texts of the Chain Files
// window's rows and labels, and the messages to show, in order. Nothing
// outside the result is changed.
#include "chain/chaintexts.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <vector>

class RecordingFileClass;

class ChainBuilder {
public:
    struct Result {
        // The chain recording; null when no chain could be made (the
        // messages say why) and nothing is to change.
        std::shared_ptr<RecordingFileClass> recording;
        std::vector<QStringList> rows;  // one per member, in chain order
        chaintexts::Labels labels;
        QStringList messages;
    };

    // The gap message, shown when the chain ends at a gap or overlap.
    static const QString kGapMessage;

    // `paths` in any order, as the file system names them.
    static Result build(const std::vector<std::filesystem::path>& paths);
};
