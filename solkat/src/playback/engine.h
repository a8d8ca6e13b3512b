#pragma once
// The library's playback side as the entries see it: one sound playback and
// one file output, each its own run, so neither ever cuts the other; the
// sound output and device list; the AGC settings every later run (and the
// runs going) use; and the readouts of the sound playback.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/sounddevices.h"
#include "playback/playbackrun.h"

namespace solkat {

class SoundOutput;
class CarrierTap;

class PlaybackEngine {
public:
    PlaybackEngine();
    ~PlaybackEngine();

    // The one instance the entries use (never destroyed: library threads
    // may still run while the process exits).
    static PlaybackEngine& instance();

    void startThreads();
    // Stops both runs and the sound output; a file being written ends
    // "stopped" (nothing under its name).
    void quit();

    int64_t buildDeviceList();
    bool deviceInfo(int64_t index, SoundDevice& out) const;
    void startSound(int64_t outputRow, double volume01);
    void stopSound();
    void setVolume(double volume01);

    void setAgc(const AgcParams& p);
    // Starts a run: sound when r.outPath is empty, else a file output (which
    // ends one being written as "replaced" and takes the append flag).
    void start(const RunRequest& r);
    // The next file output appends to an existing file (read at its start).
    void setFileAppend(bool append);
    // Ends the file output being written as "stopped"; nothing when none is.
    void stopFile();
    void stopPlayback();
    void setPause(bool paused);
    void seek(int64_t second);
    bool playbackGoing();
    // The file the last sound run could not read, which ended it; "" when
    // that run is going, was stopped, ended normally, or there is none.
    std::string playbackReadFailure();
    // Bytes left of the file output (<= 0: ended), its total and, once
    // ended, how.
    int64_t fileStatus(uint64_t& total, FileOutcome& outcome);
    // Why the last file output that ended failed (the reason alone, the
    // caller knows the path); "" while one is going, after a complete,
    // stopped or replaced one, or none.
    std::string fileFailureText();

    int64_t playbackSeconds() const;
    double carrierKHz();
    double smeterDbm();
    void carrierSpectrum(int64_t bins, double* levels, double* term1, double* term2, double* span);

    // Runs f on the sound output under the engine's lock (tests).
    template <typename F> void withSound(F f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        f(sound());
    }
    // Runs f on the sound playback's run and the file output's, each NULL
    // when there is none, under the engine's lock (tests).
    template <typename F> void withRuns(F f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        f(playRun_.get(), fileRun_.get());
    }

private:
    SoundOutput& sound();
    std::mutex mutex_; // runs, sound output, device list: entry against entry
    RunShared shared_;
    SoundDevices devices_;
    std::unique_ptr<SoundOutput> sound_;
    std::unique_ptr<CarrierTap> tap_;
    std::unique_ptr<PlaybackRun> playRun_;
    std::unique_ptr<PlaybackRun> fileRun_;
    FileOutcome lastFileOutcome_ = FileOutcome::Complete; // of the output quit ended
    std::string lastFileFailureText_;                     // of the output quit ended
    bool appendNext_ = false;
};

}
