#pragma once
// libsolkat's entries as the program calls them: same names and arguments as
// solkat/include/solkat.h (see there for each contract), each bound by name
// at run time through SolkatLibrary. A missing library or entry throws
// dsp::FunctionNotFound naming both.
#include <cstdint>

#include "dsp/functionnotfound.h"

namespace dsp {

const char* solkat_version();

// library threads
void CreateOstrelBackgroundThread();
void QuitOstrelThread();
void CreateOstrelFftBackgroundThread();
void QuitOstrelFftThread();

// waterfall
void SetWaterfallBitmap(void* row0, int64_t rowBytes, int64_t pixelBytes, int64_t width, int64_t height,
                        int64_t bandwidthHz, double minDb, double maxDb);
int32_t set_up_display_fft(int32_t fftLength, int32_t sampleRate);
int64_t GetNumBufsWaitingProcessing(int64_t zero);
void ProcessWaterfallData(int32_t fftLength, const void* block, int32_t row, uint32_t bitsPerSample);
int64_t GetFftBackgroundTaskDone();

// The FFT worker reports each run's end once, in the order the runs ended
// (QuitOstrelFftThread), but not whose it is: a cancelled run's report can
// come after the next run has begun. So the program numbers them: the n-th
// QuitOstrelFftThread is run n, and run n has been reported once n reports
// were taken through GetFftBackgroundTaskDone, whoever took them.
// QuitOstrelFftThread counted; returns the run's number (1, 2, ...).
uint64_t endFftRun();
// Whether run `number`'s report has been taken (always for 0: no run).
bool fftRunReported(uint64_t number);
void set_color_mode(int64_t colour);
void ReplotWaterfallFromData(double minDb, double maxDb);
int64_t CopyWaterfallDbBuffer(float* dbValues, uint32_t* counts512, int64_t valuesPerRow, int64_t rows);

// sound output
int64_t BuildSoundDeviceList();
int64_t GetSoundDeviceInfo(int64_t index, void* info1024, char* name1024);
int64_t StartSoundOutput(int64_t outputRow, double volume01);
int64_t StopSoundOutput();
int64_t setSoundOutputVolume(double volume01);

// AGC
int64_t SetAgcParameters(int32_t agcOn, int32_t hangOn, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb,
                         int64_t decayMs);

// playback and file output; outPath "" plays on the sound output
int64_t SetPlaybackFile(const char* inPath, const char* outPath, int64_t bitsPerSample, int64_t dataStart,
                        int64_t startSecond, int64_t endSecond, double lowKHz, double highKHz, double pbtKHz,
                        double centreHz, double sampleRate, int64_t mode);
int64_t SetPlaybackChainFile(const void* chainBlock, const char* outPath, int64_t bitsPerSample, int64_t dataStart,
                             int64_t startSecond, int64_t endSecond, double lowKHz, double highKHz, double pbtKHz,
                             double centreHz, double sampleRate, int64_t mode);
int64_t SetChainFileIdentities(const void* chainBlock, const void* files48, int64_t count);
int64_t GetChangedChainFile(const void* chainBlock, int64_t firstRecord, int64_t endRecord);
void StopPlaybackFile();
int64_t SetPlaybackPause(int64_t paused);
int64_t SetPlaybackTimeIntoFile(int64_t second);
int64_t GetPlaybackOK();
int64_t GetPlaybackReadFailure(char* path, int64_t bytes);
int64_t GetOstrelFileOutputStatus(void* status8);
void StopFileOutput();
int64_t SetFileOutputAppend(int64_t append);
int64_t GetFileOutputFailureText(char* text, int64_t bytes);

// readouts
int64_t GetPlaybackSeconds();
double GetPlaybackCarrierFreq();
double GetPlaybackSmeterAverage();
void GetPlaybackCarrierSpectrumBuf(int64_t bins, double* levels, double* freqTerm1Hz, double* freqTerm2Hz,
                                   double* spanHz);

// encoding of 32-bit samples of the recording being loaded or played: 1 float, 0 integer
void SetSampleEncoding(int64_t floatSamples);

// log
int64_t get_syslog_text(char* block);

}
