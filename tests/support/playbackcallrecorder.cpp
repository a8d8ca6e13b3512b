#include "support/playbackcallrecorder.h"

#include "dsp/solkatlibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
PlaybackCallRecorder* current = nullptr;

std::string number(double v)
{
    char s[64];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

void log(const std::string& line)
{
    if (current)
        current->calls.push_back(line);
}

PlaybackCallRecorder::Start startOf(int64_t bits, int64_t dataStart, int64_t start, int64_t end, double low,
                                    double high, double pbt, double centre, double rate, int64_t mode)
{
    PlaybackCallRecorder::Start s;
    s.bitsPerSample = bits;
    s.dataStart = dataStart;
    s.startSecond = start;
    s.endSecond = end;
    s.lowKHz = low;
    s.highKHz = high;
    s.pbtKHz = pbt;
    s.centreHz = centre;
    s.sampleRate = rate;
    s.mode = mode;
    return s;
}

int64_t setPlaybackFile(const char* in, const char* out, int64_t bits, int64_t dataStart, int64_t start,
                        int64_t end, double low, double high, double pbt, double centre, double rate, int64_t mode)
{
    log("SetPlaybackFile");
    if (!current)
        return 0;
    PlaybackCallRecorder::Start s = startOf(bits, dataStart, start, end, low, high, pbt, centre, rate, mode);
    s.inPath = in ? in : "";
    s.outPath = out ? out : "";
    current->starts.push_back(s);
    current->playbackOk = 1;
    if (s.outPath.empty())
        current->readFailure.clear();  // as libsolkat: a new sound run has no failure yet
    return 1;
}

int64_t setPlaybackChainFile(const void* block, const char* out, int64_t bits, int64_t dataStart, int64_t start,
                             int64_t end, double low, double high, double pbt, double centre, double rate,
                             int64_t mode)
{
    log("SetPlaybackChainFile");
    if (!current)
        return 0;
    PlaybackCallRecorder::Start s = startOf(bits, dataStart, start, end, low, high, pbt, centre, rate, mode);
    s.chain = true;
    s.block = block;
    s.outPath = out ? out : "";
    current->starts.push_back(s);
    current->playbackOk = 1;
    if (s.outPath.empty())
        current->readFailure.clear();  // as libsolkat: a new sound run has no failure yet
    return 1;
}

void stopPlaybackFile()
{
    log("StopPlaybackFile");
    if (current) {
        current->playbackOk = 0;
        current->readFailure.clear();  // a stop forgets the failure
    }
}
int64_t setPlaybackPause(int64_t p)
{
    log("SetPlaybackPause " + std::to_string(p));
    return 1;
}
int64_t setPlaybackTimeIntoFile(int64_t s)
{
    log("SetPlaybackTimeIntoFile " + std::to_string(s));
    return 1;
}
int64_t getPlaybackOk()
{
    log("GetPlaybackOK");
    return current ? current->playbackOk : 0;
}
int64_t getPlaybackReadFailure(char* text, int64_t bytes)
{
    log("GetPlaybackReadFailure");
    const std::string path = current ? current->readFailure : std::string();
    if (text && bytes > 0)
        std::snprintf(text, static_cast<size_t>(bytes), "%s", path.c_str());
    return static_cast<int64_t>(path.size());
}
int64_t getPlaybackSeconds() { return current ? current->playbackSeconds : 0; }
double getPlaybackCarrierFreq() { return current ? current->carrierKHz : 0; }
double getPlaybackSmeterAverage() { return current ? current->smeterDb : -999.0; }

int64_t setAgcParameters(int32_t on, int32_t hang, int64_t threshold, int64_t manual, int64_t slope, int64_t decay)
{
    log("SetAgcParameters");
    if (current)
        current->agc.push_back({on, hang, threshold, manual, slope, decay});
    return 1;
}

int64_t stopSoundOutput()
{
    log("StopSoundOutput");
    return 1;
}
int64_t startSoundOutput(int64_t row, double volume)
{
    log("StartSoundOutput " + std::to_string(row) + " " + number(volume));
    return 1;
}
int64_t setSoundOutputVolume(double volume)
{
    log("setSoundOutputVolume " + number(volume));
    return 1;
}
int64_t buildSoundDeviceList()
{
    log("BuildSoundDeviceList");
    return current ? static_cast<int64_t>(current->devices.size()) : 0;
}
int64_t getSoundDeviceInfo(int64_t index, void* info, char* name)
{
    if (!current || index < 0 || index >= static_cast<int64_t>(current->devices.size()))
        return 0;
    const PlaybackCallRecorder::Device& d = current->devices[static_cast<size_t>(index)];
    const uint32_t fields[6] = {static_cast<uint32_t>(index + 100), d.inputs, d.outputs, 7, 8, 1};
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < 4; ++b)
            static_cast<uint8_t*>(info)[4 * i + b] = static_cast<uint8_t>(fields[i] >> (8 * b));
    std::snprintf(name, 1024, "%s", d.name.c_str());
    return 1;
}
void setSampleEncoding(int64_t floatSamples)
{
    log("SetSampleEncoding " + std::to_string(floatSamples));
    if (current)
        current->encodings.push_back(floatSamples);
}
int64_t getSyslogText(char* block)
{
    if (!current || current->syslog.empty())
        return 0;
    std::memcpy(block, current->syslog.data(), current->syslog.size());
    const auto n = static_cast<int64_t>(current->syslog.size());
    current->syslog.clear();
    log("get_syslog_text " + std::to_string(n));
    return n;
}

struct Replacement {
    const char* entry;
    void* address;
};

template <typename F>
void* address(F* f)
{
    return reinterpret_cast<void*>(f);
}

const Replacement kReplacements[] = {
    {"SetPlaybackFile", address(setPlaybackFile)},
    {"SetPlaybackChainFile", address(setPlaybackChainFile)},
    {"StopPlaybackFile", address(stopPlaybackFile)},
    {"SetPlaybackPause", address(setPlaybackPause)},
    {"SetPlaybackTimeIntoFile", address(setPlaybackTimeIntoFile)},
    {"GetPlaybackOK", address(getPlaybackOk)},
    {"GetPlaybackReadFailure", address(getPlaybackReadFailure)},
    {"GetPlaybackSeconds", address(getPlaybackSeconds)},
    {"GetPlaybackCarrierFreq", address(getPlaybackCarrierFreq)},
    {"GetPlaybackSmeterAverage", address(getPlaybackSmeterAverage)},
    {"SetAgcParameters", address(setAgcParameters)},
    {"StopSoundOutput", address(stopSoundOutput)},
    {"StartSoundOutput", address(startSoundOutput)},
    {"setSoundOutputVolume", address(setSoundOutputVolume)},
    {"BuildSoundDeviceList", address(buildSoundDeviceList)},
    {"GetSoundDeviceInfo", address(getSoundDeviceInfo)},
    {"SetSampleEncoding", address(setSampleEncoding)},
    {"get_syslog_text", address(getSyslogText)},
};

}

PlaybackCallRecorder::PlaybackCallRecorder()
{
    current = this;
    for (const Replacement& r : kReplacements)
        dsp::SolkatLibrary::instance().replaceForTesting(r.entry, r.address);
}

PlaybackCallRecorder::~PlaybackCallRecorder()
{
    for (const Replacement& r : kReplacements)
        dsp::SolkatLibrary::instance().replaceForTesting(r.entry, nullptr);
    current = nullptr;
}

std::vector<std::string> PlaybackCallRecorder::callsOf(const std::string& entry) const
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, entry.size(), entry) == 0)
            out.push_back(c);
    return out;
}

void PlaybackCallRecorder::clear()
{
    calls.clear();
    starts.clear();
    agc.clear();
    encodings.clear();
}
