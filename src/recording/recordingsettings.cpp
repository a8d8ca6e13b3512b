#include "recording/recordingsettings.h"

#include <iostream>
#include <mutex>

int64_t RecordingSettings::dataOffset(int index) const
{
    if (index < 0 || index >= kDataOffsetCount)
        return 0;
    return prefsDataOffsets_[static_cast<size_t>(index)].load();
}

void RecordingSettings::setDataOffset(int index, int64_t bytes)
{
    if (index < 0 || index >= kDataOffsetCount)
        return;
    prefsDataOffsets_[static_cast<size_t>(index)].store(bytes);
}

void RecordingSettings::reset()
{
    prefsFileType = 0;
    prefsBandwidthPercent = 0.0;
    prefsUtcOffset = 0;
    for (auto& v : prefsDataOffsets_)
        v = 0;
}

RecordingSettings& recordingSettings()
{
    static RecordingSettings settings;
    return settings;
}

namespace {
std::mutex gSinkMutex;
std::function<void(const std::string&)> gSink;
}

void showRecordingMessage(const std::string& text)
{
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(gSinkMutex);
        sink = gSink;
    }
    if (sink)
        sink(text);
    else
        std::cerr << "kavlor: " << text << '\n';
}

void setRecordingMessageSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSink = std::move(sink);
}

void writeDebugMessage(const std::string&)
{
}
