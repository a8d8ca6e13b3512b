#pragma once
// One recording chosen for a multi-file waterfall, as it was when it was
// added: its file, its start and length, and the header facts a run and the
// window's notes need, so the list is shown and judged without opening
// every file again.
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

class RecordingFileClass;

namespace multiwaterfall {

struct ListedRecording {
    std::filesystem::path file;
    int64_t start = 0;    // Unix seconds
    int64_t seconds = 0;  // whole seconds
    uint64_t sampleRate = 0;     // complex samples per second
    uint64_t centreHz = 0;
    uint64_t bandwidthHz = 0;
    uint64_t bitsPerSample = 0;
    int64_t iqChannels = 0;  // as the header says; 0 when it says nothing
};

// The length in whole seconds of an opened recording: its stream's bytes over
// its byte rate when both are known, else its own count of seconds.
int64_t lengthInSeconds(const RecordingFileClass& rec);

// The facts of an opened recording.
ListedRecording describe(const RecordingFileClass& rec, const std::filesystem::path& file);

// Opens `file` (the recording layer shows its own messages) and describes
// it; nothing when it gives no stream of samples.
std::optional<ListedRecording> openListed(const std::filesystem::path& file);

// "<short date> hh:mm:ss   ", the list's text of a recording time.
QString timeText(int64_t unixSeconds);

}  // namespace multiwaterfall
