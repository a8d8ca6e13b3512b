#include "playback/engine.h"

#include "audio/soundoutput.h"
#include "common/log.h"
#include "playback/carriertap.h"

namespace solkat {

PlaybackEngine::PlaybackEngine()
    : tap_(std::make_unique<CarrierTap>())
{
}

PlaybackEngine::~PlaybackEngine()
{
    quit();
}

PlaybackEngine& PlaybackEngine::instance()
{
    static PlaybackEngine* engine = new PlaybackEngine;
    return *engine;
}

SoundOutput& PlaybackEngine::sound()
{
    // under mutex_
    if (!sound_)
        sound_ = std::make_unique<SoundOutput>();
    return *sound_;
}

void PlaybackEngine::startThreads()
{
    std::lock_guard<std::mutex> lock(mutex_);
    sound();
}

void PlaybackEngine::quit()
{
    std::lock_guard<std::mutex> lock(mutex_);
    playRun_.reset();
    if (fileRun_) {
        const bool going = fileRun_->active();
        fileRun_->halt(FileOutcome::Stopped);
        lastFileOutcome_ = fileRun_->outcome();
        lastFileFailureText_ = fileRun_->failureText();
        fileRun_.reset();
        if (going)
            logLine("File output: stopped at quit");
    }
    sound_.reset();
    shared_.smeterDbm.store(-999.0);
}

int64_t PlaybackEngine::buildDeviceList()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return devices_.build();
}

bool PlaybackEngine::deviceInfo(int64_t index, SoundDevice& out) const
{
    return devices_.at(index, out);
}

void PlaybackEngine::startSound(int64_t outputRow, double volume01)
{
    std::lock_guard<std::mutex> lock(mutex_);
    sound().start(devices_, outputRow, volume01);
}

void PlaybackEngine::stopSound()
{
    std::lock_guard<std::mutex> lock(mutex_);
    sound().stop();
}

void PlaybackEngine::setVolume(double volume01)
{
    std::lock_guard<std::mutex> lock(mutex_);
    sound().setVolume(volume01);
}

void PlaybackEngine::setAgc(const AgcParams& p)
{
    shared_.setAgc(p);
}

void PlaybackEngine::start(const RunRequest& r)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (r.outPath.empty()) {
        playRun_.reset();
        SoundOutput& out = sound();
        out.ring().requestDiscard();
        playRun_ = std::make_unique<PlaybackRun>(r, shared_, &out, tap_.get());
        if (!playRun_->active())
            shared_.smeterDbm.store(-999.0);
        return;
    }
    if (fileRun_ && fileRun_->active())
        logLine("File output: a new output replaces the one being written");
    if (fileRun_)
        fileRun_->halt(FileOutcome::Replaced);
    fileRun_.reset();
    RunRequest fileRequest = r;
    fileRequest.append = appendNext_;
    appendNext_ = false;
    fileRun_ = std::make_unique<PlaybackRun>(fileRequest, shared_, nullptr, nullptr);
}

void PlaybackEngine::setFileAppend(bool append)
{
    std::lock_guard<std::mutex> lock(mutex_);
    appendNext_ = append;
}

void PlaybackEngine::stopFile()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (fileRun_)
        fileRun_->halt(FileOutcome::Stopped);
}

void PlaybackEngine::stopPlayback()
{
    std::lock_guard<std::mutex> lock(mutex_);
    playRun_.reset();
    if (sound_)
        sound_->ring().requestDiscard();
    shared_.paused.store(false);
    shared_.smeterDbm.store(-999.0);
    tap_->clear();
}

void PlaybackEngine::setPause(bool paused)
{
    shared_.paused.store(paused);
}

void PlaybackEngine::seek(int64_t second)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (playRun_ && playRun_->active())
        playRun_->seek(second);
}

bool PlaybackEngine::playbackGoing()
{
    std::lock_guard<std::mutex> lock(mutex_);
    const bool going = playRun_ && playRun_->active();
    if (!going)
        shared_.smeterDbm.store(-999.0);
    return going;
}

std::string PlaybackEngine::playbackReadFailure()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return playRun_ && !playRun_->active() ? playRun_->unreadablePath() : std::string();
}

int64_t PlaybackEngine::fileStatus(uint64_t& total, FileOutcome& outcome)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fileRun_) {
        total = 0;
        outcome = lastFileOutcome_;
        return 0;
    }
    total = fileRun_->totalBytes();
    const int64_t left = fileRun_->remainingBytes();
    outcome = left <= 0 ? fileRun_->outcome() : FileOutcome::Complete;
    return left;
}

std::string PlaybackEngine::fileFailureText()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fileRun_)
        return lastFileFailureText_;
    return fileRun_->remainingBytes() <= 0 ? fileRun_->failureText() : std::string();
}

int64_t PlaybackEngine::playbackSeconds() const
{
    return shared_.positionSeconds.load();
}

double PlaybackEngine::carrierKHz()
{
    return shared_.carrierKHz.load();
}

double PlaybackEngine::smeterDbm()
{
    playbackGoing();
    return shared_.smeterDbm.load();
}

void PlaybackEngine::carrierSpectrum(int64_t bins, double* levels, double* term1, double* term2, double* span)
{
    tap_->spectrum(bins, levels, term1, term2, span);
}

}
