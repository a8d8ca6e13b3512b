#pragma once
// What the last start found when it read a recording file's header again,
// kept by the object that owns the file (the loaded recording, a chain
// member): the file as it was then and the verdict. A start whose file is
// still that one (same device and inode, size, modification and status
// change times) takes the verdict with one status call instead of opening
// and parsing the header again. Touched only by the start check, on the GUI
// thread.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/io/fileidentity.h"
#include "recording/recordingfileclass.h"
#include "recording/samplelayout.h"

struct StartCheckMemo {
    // The question last answered: this file, as it was, against this layout
    // and these settings. An answer stands only for the same question.
    std::filesystem::path file;
    FileIdentity identity;
    SampleLayout loaded;
    RecordingFileClass::HeaderSettings settings;
    bool answered = false;
    // What follows "has changed since ...: "; empty when the header gave the same.
    std::string headerChange;
    // Times the header was read again through this memo (tests and benchmarks count them).
    uint64_t headerReads = 0;

    bool answers(const std::filesystem::path& f, const FileIdentity& now, const SampleLayout& layout,
                 const RecordingFileClass::HeaderSettings& with) const
    {
        return answered && identity == now && file == f && loaded == layout &&
               settings.forcedFormat == with.forcedFormat && settings.dataOffset == with.dataOffset;
    }
};
