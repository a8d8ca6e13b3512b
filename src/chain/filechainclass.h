#pragma once
// The two records of a chain of recordings that follow one another in time:
// FileChainClass, one chain (its members in playing order and the descriptor
// block handed to libsolkat), and ChainFilesClass, one member. Data only; the
// chain builder fills them, and a built chain is never changed afterwards.
//
// A recording with no chain (RecordingFileClass::chain null) is a single
// file. Any chain object, even an empty one, makes the recording a chain for
// waterfall loading; playback starts only for a chain whose `mb` is set.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/io/fileidentity.h"
#include "recording/recordingfileclass.h"
#include "recording/samplelayout.h"

class ChainFilesClass {
public:
    std::optional<std::filesystem::path> file;  // nullopt: nil
    int64_t startTimestamp = 0;                  // Unix seconds
    int64_t endTimeStamp = 0;                    // Unix seconds
    int64_t seconds = 0;                         // whole seconds, as the member's reader counted them
    double floatSeconds = 0.0;                   // from the file size, at the first member's rate and word size
    int64_t dataStartPositon = 0;                // bytes
    uint64_t dataBytes = 0;                      // bytes from the data start to the file's end, when built
    // Its header as the chain was built with it (layout.dataStart is
    // dataStartPositon), and the settings it was read with.
    SampleLayout layout;
    RecordingFileClass::HeaderSettings headerSettings;
    // Its file as the chain was built: the status of the descriptor its
    // header was read through, taken at the open, and handed to libsolkat
    // beside the block (chain/chainfileidentities.h). Unset: not known.
    std::optional<FileIdentity> identity;
    // What the last start check found of the file; null until a start read it.
    mutable std::shared_ptr<StartCheckMemo> startCheckMemo;
};

class FileChainClass {
public:
    using Block = std::vector<uint8_t>;

    std::vector<std::shared_ptr<ChainFilesClass>> files;  // members, in playing order
    // The descriptor block (1,000,000 bytes in a built chain), null until the
    // builder makes it. Its address stays put while the chain lives.
    std::shared_ptr<Block> mb;
};
