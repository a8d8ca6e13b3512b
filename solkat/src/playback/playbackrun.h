#pragma once
// One run: a recording (or chain) span read, demodulated, AGC'd and sent to
// the sound output or to a WAV file, on a worker thread of its own. The
// run's state is complete when create returns: it counts as going (and a file
// output has its total) before the caller polls it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "agc/agc.h"
#include "demod/demodchain.h"
#include "playback/source.h"
#include "wav/fileoutcome.h"

namespace solkat {

class SoundOutput;
class CarrierTap;

// What the runs share with the entries: AGC settings, pause, readouts.
struct RunShared {
    std::atomic<uint64_t> agcGeneration{0};
    std::atomic<bool> paused{false};
    std::atomic<int64_t> positionSeconds{0};
    std::atomic<double> smeterDbm{-999.0};
    std::atomic<double> carrierKHz{0.0};
    AgcParams agcParams() const;
    void setAgc(const AgcParams& p);

private:
    mutable std::mutex agcMutex_;
    AgcParams agc_;
};

struct RunRequest {
    std::vector<SourceFile> files;
    int64_t bitsPerSample = 0;
    bool floatSamples = false;
    int64_t startSecond = 0;
    int64_t endSecond = 0; // exclusive
    double centreHz = 0.0;
    double sampleRate = 0.0;
    double lowKHz = 0.0, highKHz = 0.0, pbtKHz = 0.0;
    int64_t mode = 0;
    std::string outPath; // "" = sound output
    bool append = false;  // file output: add to an existing file's samples
};

// Audio rate of file outputs [Hz].
inline constexpr int kFileAudioRate = 48000;

class PlaybackRun {
public:
    // Sound run: `sound` and `tap` must outlive the run.
    PlaybackRun(const RunRequest& r, RunShared& shared, SoundOutput* sound, CarrierTap* tap);
    ~PlaybackRun(); // stops and joins; an unfinished file output ends "stopped"
    PlaybackRun(const PlaybackRun&) = delete;
    PlaybackRun& operator=(const PlaybackRun&) = delete;

    // Going: started and neither at its end nor stopped (pause included).
    bool active() const { return active_.load(); }
    void stop();
    // Stops and joins; an unfinished file output ends with `why` (its
    // temporary removed, the final name left as it was).
    void halt(FileOutcome why);
    // Moves the sound playback to `second` (from the recording's start).
    void seek(int64_t second);
    // File output: bytes of the whole file and bytes still to be written.
    uint64_t totalBytes() const { return total_.load(); }
    int64_t remainingBytes() const { return remaining_.load(); }
    // How the file output ended; meaningful once remainingBytes() <= 0.
    FileOutcome outcome() const { return static_cast<FileOutcome>(outcome_.load()); }
    // Why a file output failed, the reason alone ("" while going, when
    // complete or stopped); meaningful once remainingBytes() <= 0.
    std::string failureText() const;
    // The recording file whose samples could not be read where the run
    // needed them, or that was no longer the file its chain was built from
    // (the run then ended); "" while none failed.
    std::string unreadablePath() const;
    // Why that file failed, the words that follow its quoted path; "" while none failed.
    std::string unreadableCause() const;
    // Recording samples read so far (lead-ins, mirror references included).
    uint64_t samplesRead() const { return samplesRead_.load(); }
    // Sound run: it is going and waits on its pause, having read nothing
    // since the pause was seen.
    bool waitsOnPause() const { return waitsOnPause_.load(); }

private:
    bool open(const RunRequest& r);
    bool openFileOutput(const RunRequest& r, uint64_t first);
    // File output: true (the failure set, naming the file) when the span's
    // last second lies wholly past the `length` samples the source holds.
    bool endsPastSource(const RunRequest& r, uint64_t length);
    void loop();
    FileOutcome fileLoop();
    void soundLoop();
    void takeAgcSettings();
    uint64_t framesOf(uint64_t samples) const;
    bool startSpan(uint64_t first);
    bool startChain(uint64_t first);
    bool feed(size_t n, bool& more);
    void showClock();
    bool readWords(size_t n, const uint8_t** words, size_t& got);
    bool mirror(uint64_t centre, uint64_t lo, uint64_t hi);
    bool pump(size_t n);
    bool pumpSilence(size_t n);
    void executeAgc(float* audio, const float* levels, size_t n);
    bool levelAndDeliver(float* audio, const float* levels, size_t n);
    bool releaseHeld();
    bool deliver(const float* audio, size_t n);
    void finish(FileOutcome how);
    bool mayWaitForFile() const;

    RunShared& shared_;
    SoundOutput* sound_ = nullptr;
    CarrierTap* tap_ = nullptr;
    bool toFile_ = false;
    double rate_ = 0.0;
    DemodConfig demodCfg_;
    int audioRate_ = 0;

    solkat_source source_ = nullptr;
    solkat_demod demod_ = nullptr;
    solkat_agc agc_ = nullptr;
    struct solkat_wav_s* wav_ = nullptr;
    uint64_t agcSeen_ = 0;
    AgcParams agcParams_;     // as last taken from shared_ (the worker's after open)
    uint64_t endSample_ = 0;
    uint64_t spanFrames_ = 0; // file output: audio samples of the span
    // The worker's, from each start (or seek) on: the audio samples of the
    // span not yet delivered; after the span, the recording samples its last
    // output needs; where the recording ends for the run (its end, or a
    // member after the span it may not read) and up to where it is read,
    // then whether its end has been mirrored and how many zeros followed.
    uint64_t framesLeft_ = 0;
    uint64_t tailSamples_ = 0;
    uint64_t edgeEnd_ = 0;
    uint64_t readEnd_ = 0;
    bool mirroredEnd_ = false;
    uint64_t zeros_ = 0;
    // Sound, the worker's: the sample the run (or its last seek) started at,
    // the audio samples put into the ring since, the clock it last showed.
    uint64_t clockFrom_ = 0;
    uint64_t framesOut_ = 0;
    int64_t clockShown_ = 0;
    uint64_t skipFrames_ = 0; // the lead-in and the AGC's delay, not yet dropped (the worker's)
    uint64_t agcStartIn_ = 0; // outputs until the AGC starts on settled audio (the worker's)
    bool agcStartDue_ = false;
    // From the AGC's start on, until the audio its cut settles on is there
    // (solkat_agc_cut_ahead): the audio and its carrier's levels, held back
    // (the worker's).
    bool holding_ = false;
    std::vector<float> held_, heldLevels_;
    double smeterPower_ = -1.0;
    std::vector<float> audio_;
    std::string outPath_;
    FileOutcome failure_ = FileOutcome::Complete; // why pump() or open() said no
    std::string failureWhy_;                      // the system's text for failure_
    mutable std::mutex failureTextMutex_;         // finish() writes on the run's thread
    std::string failureText_;
    bool finished_ = false;
    mutable std::mutex unreadableMutex_; // the worker writes, the entries read
    std::string unreadable_;
    std::string unreadableCause_;

    std::atomic<bool> stop_{false};
    std::atomic<bool> active_{false};
    std::atomic<int64_t> seekTo_{-1};
    std::atomic<uint64_t> samplesRead_{0};
    std::atomic<bool> waitsOnPause_{false};
    std::atomic<uint64_t> total_{0};
    std::atomic<int64_t> remaining_{0};
    std::atomic<uint32_t> outcome_{0};
    std::atomic<uint32_t> stopOutcome_{static_cast<uint32_t>(FileOutcome::Stopped)};
    std::thread thread_;
};

}
