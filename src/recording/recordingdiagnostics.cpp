// The bandwidth override and the diagnostic dumps of a recording.
#include <cstdio>

#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

void RecordingFileClass::AdjustBandwidthIfNeeded()
{
    std::atomic<double>& setting = recordingSettings().prefsBandwidthPercent;
    double percent = setting.load();
    if (percent < 0) {
        percent = 0;
        setting = percent;
    } else if (percent > 100) {
        percent = 100;
        setting = percent;
    }
    if (!(percent >= 1))
        return;
    Bandwidth = headerbytes::truncToU64(static_cast<double>(samples_per_sec) * (percent * 0.01));
}

namespace {
std::string dateLine(const PlatformDate& d)
{
    return d.sqlDate() + " " + d.sqlTime();
}
}

void RecordingFileClass::PrintFileInfo()
{
    if (!ReadStream)
        return;
    dataStartPositon = ReadStream->position();

    char khz[64];
    std::snprintf(khz, sizeof khz, "%.3f", static_cast<double>(CenterFreq) / 1000.0);
    const std::pair<const char*, std::string> lines[] = {
        {"Bandwidth: ", std::to_string(Bandwidth)},
        {"samples_per_sec: ", std::to_string(samples_per_sec)},
        {"avg_bytes_per_sec: ", std::to_string(avg_bytes_per_sec)},
        {"bits_per_sample: ", std::to_string(bits_per_sample)},
        {"CenterFreq: ", khz},
        {"data_len: ", std::to_string(data_len)},
        {"startTimestamp: ", std::to_string(startTimestamp)},
        {"endTimestsamp: ", std::to_string(endTimestsamp)},
        {"numberSeconds: ", std::to_string(numberSeconds)},
        {"filelength: ", std::to_string(filelength)},
        {"dataStartPositon: ", std::to_string(dataStartPositon)},
        {"start: ", dateLine(dt1)},
        {"end: ", dateLine(dt2)},
    };
    for (const auto& [label, value] : lines)
        writeDebugMessage(label + value);
}

void RecordingFileClass::SetTitleInfo(const std::string&)
{
}

void RecordingFileClass::DumpTestInfo(const Block& block)
{
    filelength = readLE32(block, 4);
    samples_per_sec = readLE32(block, 24);
    avg_bytes_per_sec = readLE32(block, 28);
    bits_per_sample = readLE16(block, 34);
    data_len = readLE32(block, 40);
    writeDebugMessage("filelength: " + std::to_string(filelength));
    writeDebugMessage("samples_per_sec: " + std::to_string(samples_per_sec));
    writeDebugMessage("avg_bytes_per_sec: " + std::to_string(avg_bytes_per_sec));
    writeDebugMessage("bits_per_sample: " + std::to_string(bits_per_sample));
    writeDebugMessage("data_len: " + std::to_string(data_len));
    writeDebugMessage(readText(block, 0, 200));
}
