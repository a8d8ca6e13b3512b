#include "dsp/solkatcalls.h"

#include "dsp/solkatlibrary.h"
#include "solkat.h"

#include <atomic>
#include <mutex>

namespace {

// The entry `name` of the library, typed as solkat.h declares it.
template <typename F>
F entry(const char* name)
{
    return reinterpret_cast<F>(dsp::SolkatLibrary::instance().symbol(name));
}

// The FFT worker's runs ended and reports taken (see endFftRun).
std::mutex fftEndMutex;
std::atomic<uint64_t> fftRunsEnded{0};
std::atomic<uint64_t> fftReportsTaken{0};

}

#define SOLKAT_ENTRY(name) entry<decltype(&::name)>(#name)

namespace dsp {

const char* solkat_version() { return SOLKAT_ENTRY(solkat_version)(); }

void CreateOstrelBackgroundThread() { SOLKAT_ENTRY(CreateOstrelBackgroundThread)(); }
void QuitOstrelThread() { SOLKAT_ENTRY(QuitOstrelThread)(); }
void CreateOstrelFftBackgroundThread() { SOLKAT_ENTRY(CreateOstrelFftBackgroundThread)(); }
void QuitOstrelFftThread() { endFftRun(); }

void SetWaterfallBitmap(void* row0, int64_t rowBytes, int64_t pixelBytes, int64_t width, int64_t height,
                        int64_t bandwidthHz, double minDb, double maxDb)
{
    SOLKAT_ENTRY(SetWaterfallBitmap)(row0, rowBytes, pixelBytes, width, height, bandwidthHz, minDb, maxDb);
}

int32_t set_up_display_fft(int32_t fftLength, int32_t sampleRate)
{
    return SOLKAT_ENTRY(set_up_display_fft)(fftLength, sampleRate);
}

int64_t GetNumBufsWaitingProcessing(int64_t zero) { return SOLKAT_ENTRY(GetNumBufsWaitingProcessing)(zero); }

void ProcessWaterfallData(int32_t fftLength, const void* block, int32_t row, uint32_t bitsPerSample)
{
    SOLKAT_ENTRY(ProcessWaterfallData)(fftLength, block, row, bitsPerSample);
}

int64_t GetFftBackgroundTaskDone()
{
    const int64_t report = SOLKAT_ENTRY(GetFftBackgroundTaskDone)();
    if (report > 0)
        fftReportsTaken.fetch_add(1);
    return report;
}

uint64_t endFftRun()
{
    // Numbered in the order the ends reach the worker, also when two feeders end at once.
    std::lock_guard<std::mutex> lock(fftEndMutex);
    SOLKAT_ENTRY(QuitOstrelFftThread)();
    return fftRunsEnded.fetch_add(1) + 1;
}

bool fftRunReported(uint64_t number) { return fftReportsTaken.load() >= number; }

void set_color_mode(int64_t colour) { SOLKAT_ENTRY(set_color_mode)(colour); }
void ReplotWaterfallFromData(double minDb, double maxDb) { SOLKAT_ENTRY(ReplotWaterfallFromData)(minDb, maxDb); }

int64_t CopyWaterfallDbBuffer(float* dbValues, uint32_t* counts512, int64_t valuesPerRow, int64_t rows)
{
    return SOLKAT_ENTRY(CopyWaterfallDbBuffer)(dbValues, counts512, valuesPerRow, rows);
}

int64_t BuildSoundDeviceList() { return SOLKAT_ENTRY(BuildSoundDeviceList)(); }

int64_t GetSoundDeviceInfo(int64_t index, void* info1024, char* name1024)
{
    return SOLKAT_ENTRY(GetSoundDeviceInfo)(index, info1024, name1024);
}

int64_t StartSoundOutput(int64_t outputRow, double volume01)
{
    return SOLKAT_ENTRY(StartSoundOutput)(outputRow, volume01);
}

int64_t StopSoundOutput() { return SOLKAT_ENTRY(StopSoundOutput)(); }
int64_t setSoundOutputVolume(double volume01) { return SOLKAT_ENTRY(setSoundOutputVolume)(volume01); }

int64_t SetAgcParameters(int32_t agcOn, int32_t hangOn, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb,
                         int64_t decayMs)
{
    return SOLKAT_ENTRY(SetAgcParameters)(agcOn, hangOn, thresholdDb, manualDb, slopeDb, decayMs);
}

int64_t SetPlaybackFile(const char* inPath, const char* outPath, int64_t bitsPerSample, int64_t dataStart,
                        int64_t startSecond, int64_t endSecond, double lowKHz, double highKHz, double pbtKHz,
                        double centreHz, double sampleRate, int64_t mode)
{
    return SOLKAT_ENTRY(SetPlaybackFile)(inPath, outPath, bitsPerSample, dataStart, startSecond, endSecond, lowKHz,
                                         highKHz, pbtKHz, centreHz, sampleRate, mode);
}

int64_t SetPlaybackChainFile(const void* chainBlock, const char* outPath, int64_t bitsPerSample, int64_t dataStart,
                             int64_t startSecond, int64_t endSecond, double lowKHz, double highKHz, double pbtKHz,
                             double centreHz, double sampleRate, int64_t mode)
{
    return SOLKAT_ENTRY(SetPlaybackChainFile)(chainBlock, outPath, bitsPerSample, dataStart, startSecond, endSecond,
                                              lowKHz, highKHz, pbtKHz, centreHz, sampleRate, mode);
}

int64_t SetChainFileIdentities(const void* chainBlock, const void* files48, int64_t count)
{
    return SOLKAT_ENTRY(SetChainFileIdentities)(chainBlock, files48, count);
}

int64_t GetChangedChainFile(const void* chainBlock, int64_t firstRecord, int64_t endRecord)
{
    return SOLKAT_ENTRY(GetChangedChainFile)(chainBlock, firstRecord, endRecord);
}

void StopPlaybackFile() { SOLKAT_ENTRY(StopPlaybackFile)(); }
int64_t SetPlaybackPause(int64_t paused) { return SOLKAT_ENTRY(SetPlaybackPause)(paused); }
int64_t SetPlaybackTimeIntoFile(int64_t second) { return SOLKAT_ENTRY(SetPlaybackTimeIntoFile)(second); }
int64_t GetPlaybackOK() { return SOLKAT_ENTRY(GetPlaybackOK)(); }
int64_t GetPlaybackReadFailure(char* path, int64_t bytes)
{
    return SOLKAT_ENTRY(GetPlaybackReadFailure)(path, bytes);
}
int64_t GetOstrelFileOutputStatus(void* status8) { return SOLKAT_ENTRY(GetOstrelFileOutputStatus)(status8); }
void StopFileOutput() { SOLKAT_ENTRY(StopFileOutput)(); }
int64_t SetFileOutputAppend(int64_t append) { return SOLKAT_ENTRY(SetFileOutputAppend)(append); }
int64_t GetFileOutputFailureText(char* text, int64_t bytes) { return SOLKAT_ENTRY(GetFileOutputFailureText)(text, bytes); }

int64_t GetPlaybackSeconds() { return SOLKAT_ENTRY(GetPlaybackSeconds)(); }
double GetPlaybackCarrierFreq() { return SOLKAT_ENTRY(GetPlaybackCarrierFreq)(); }
double GetPlaybackSmeterAverage() { return SOLKAT_ENTRY(GetPlaybackSmeterAverage)(); }

void GetPlaybackCarrierSpectrumBuf(int64_t bins, double* levels, double* freqTerm1Hz, double* freqTerm2Hz,
                                   double* spanHz)
{
    SOLKAT_ENTRY(GetPlaybackCarrierSpectrumBuf)(bins, levels, freqTerm1Hz, freqTerm2Hz, spanHz);
}

void SetSampleEncoding(int64_t floatSamples) { SOLKAT_ENTRY(SetSampleEncoding)(floatSamples); }

int64_t get_syslog_text(char* block) { return SOLKAT_ENTRY(get_syslog_text)(block); }

}
