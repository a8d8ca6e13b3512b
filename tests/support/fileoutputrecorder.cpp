#include "support/fileoutputrecorder.h"

#include "dsp/solkatlibrary.h"

#include <algorithm>

namespace {
FileOutputRecorder* current = nullptr;
bool appendFlag = false;
int64_t encoding = -1;

void note(const char* entry)
{
    if (current)
        current->calls.emplace_back(entry);
}

void recordStart(FileOutputRecorder::Start s)
{
    if (!current)
        return;
    s.append = !s.outPath.empty() && appendFlag;
    s.floatSamples = encoding;
    if (!s.outPath.empty())
        appendFlag = false;
    current->starts.push_back(s);
    if (!s.outPath.empty() && current->onFileStart)
        current->onFileStart(current->starts.back());
}

int64_t fakeStart(const char* in, const char* out, int64_t bits, int64_t dataStart, int64_t startSecond,
                  int64_t endSecond, double low, double high, double pbt, double centre, double rate, int64_t mode)
{
    note("SetPlaybackFile");
    recordStart({in ? in : "", out ? out : "", bits, dataStart, startSecond, endSecond, low, high, pbt, centre, rate,
                 mode, false, false, -1});
    return 1;
}

int64_t fakeChainStart(const void*, const char* out, int64_t bits, int64_t dataStart, int64_t startSecond,
                       int64_t endSecond, double low, double high, double pbt, double centre, double rate, int64_t mode)
{
    note("SetPlaybackChainFile");
    recordStart({"", out ? out : "", bits, dataStart, startSecond, endSecond, low, high, pbt, centre, rate, mode, true,
                 false, -1});
    return 1;
}

void putU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

int64_t fakeStatus(void* status8)
{
    note("GetOstrelFileOutputStatus");
    FileOutputRecorder::Status s{0, 0, dsp::FileOutcome::Complete};
    if (current && !current->script.empty()) {
        s = current->script.front();
        if (current->script.size() > 1)
            current->script.pop_front();
    }
    if (status8) {
        putU32(static_cast<uint8_t*>(status8), s.total);
        putU32(static_cast<uint8_t*>(status8) + 4, static_cast<uint32_t>(s.outcome));
    }
    return s.left;
}

int64_t fakeFailureText(char* text, int64_t bytes)
{
    // not noted: tests of the call order do not see a message's lookup
    const std::string why = current ? current->failureText : std::string();
    if (text && bytes > 0) {
        const size_t n = std::min(why.size(), static_cast<size_t>(bytes - 1));
        std::copy_n(why.data(), n, text);
        text[n] = '\0';
    }
    return static_cast<int64_t>(why.size());
}

void fakeStopFile()
{
    note("StopFileOutput");
    if (current)
        ++current->fileStops;
}

void fakeStopPlayback()
{
    note("StopPlaybackFile");
    if (current)
        ++current->playbackStops;
}

int64_t fakeAppend(int64_t append)
{
    note("SetFileOutputAppend");
    appendFlag = append != 0;
    return 1;
}

void fakeEncoding(int64_t floatSamples)
{
    note("SetSampleEncoding");
    encoding = floatSamples;
}

int64_t fakeAgc(int32_t agcOn, int32_t hangOn, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb, int64_t decayMs)
{
    note("SetAgcParameters");
    if (current)
        current->agcCalls.push_back({agcOn, hangOn, thresholdDb, manualDb, slopeDb, decayMs});
    return 1;
}

template <typename F>
void* address(F f)
{
    return reinterpret_cast<void*>(f);
}

struct Replacement {
    const char* entry;
    void* address;
};

const Replacement kReplaced[] = {
    {"SetPlaybackFile", address(fakeStart)},
    {"SetPlaybackChainFile", address(fakeChainStart)},
    {"GetOstrelFileOutputStatus", address(fakeStatus)},
    {"StopFileOutput", address(fakeStopFile)},
    {"GetFileOutputFailureText", address(fakeFailureText)},
    {"StopPlaybackFile", address(fakeStopPlayback)},
    {"SetFileOutputAppend", address(fakeAppend)},
    {"SetSampleEncoding", address(fakeEncoding)},
    {"SetAgcParameters", address(fakeAgc)},
};
}

FileOutputRecorder::FileOutputRecorder()
{
    current = this;
    appendFlag = false;
    encoding = -1;
    for (const Replacement& r : kReplaced)
        dsp::SolkatLibrary::instance().replaceForTesting(r.entry, r.address);
}

FileOutputRecorder::~FileOutputRecorder()
{
    for (const Replacement& r : kReplaced)
        dsp::SolkatLibrary::instance().replaceForTesting(r.entry, nullptr);
    current = nullptr;
}

void FileOutputRecorder::finishWith(dsp::FileOutcome outcome, uint32_t total)
{
    script.clear();
    script.push_back({0, total, outcome});
}

void FileOutputRecorder::clear()
{
    starts.clear();
    agcCalls.clear();
    calls.clear();
    fileStops = 0;
    playbackStops = 0;
    script.clear();
}
