#include "audio/soundoutput.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "common/log.h"

namespace solkat {

namespace {

constexpr size_t kRingSamples = 1 << 16; // 1.4 s at 48 kHz, 0.34 s at 192 kHz
constexpr int kNullRate = 48000;
constexpr auto kNullTick = std::chrono::milliseconds(10);

int paCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
               PaStreamCallbackFlags, void* user)
{
    static_cast<SoundOutput*>(user)->fill(static_cast<float*>(output), frames);
    return paContinue;
}

// Volume law: amplitude grows with the square of the slider, close to how
// loud it sounds, and 0 is silent.
float gainFor(double volume01)
{
    if (!(volume01 > 0.0))
        return 0.0f;
    const double v = std::min(volume01, 1.0);
    return static_cast<float>(v * v);
}

}

SoundOutput::SoundOutput()
    : ring_(kRingSamples)
    , nullScratch_(kNullRate)
{
    startNull();
}

SoundOutput::~SoundOutput()
{
    std::lock_guard<std::mutex> lock(controlMutex_);
    closeStream();
    stopNull();
}

void SoundOutput::fill(float* out, unsigned long frames)
{
    const size_t got = ring_.read(out, frames);
    const float g = gain_.load(std::memory_order_relaxed);
    for (size_t i = 0; i < got; ++i)
        out[i] *= g;
    for (size_t i = got; i < frames; ++i)
        out[i] = 0.0f;
    if (got < frames && producerActive_.load(std::memory_order_relaxed))
        underruns_.fetch_add(1, std::memory_order_relaxed);
    consumed_.fetch_add(frames, std::memory_order_relaxed);
}

void SoundOutput::start(const SoundDevices& devices, int64_t outputRow, double volume01)
{
    setVolume(volume01);
    std::lock_guard<std::mutex> lock(controlMutex_);
    closeStream();
    SoundDevice dev;
    if (!portAudioReady() || !devices.outputAt(outputRow, dev)) {
        logLine("Sound: no output device at row " + std::to_string(outputRow) + ", using the null output");
        startNull();
        return;
    }
    PaStreamParameters p{};
    p.device = dev.paIndex;
    p.channelCount = 1;
    p.sampleFormat = paFloat32;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(dev.paIndex);
    p.suggestedLatency = info ? info->defaultHighOutputLatency : 0.1;
    const double rate = dev.defaultRate > 0 ? dev.defaultRate : 48000.0;
    PaStream* s = nullptr;
    PaError e = Pa_OpenStream(&s, nullptr, &p, rate, paFramesPerBufferUnspecified, paNoFlag, paCallback, this);
    if (e == paNoError) {
        stopNull();
        rate_.store(static_cast<int>(std::lround(rate)));
        e = Pa_StartStream(s);
        if (e != paNoError)
            Pa_CloseStream(s);
    }
    if (e != paNoError) {
        logLine("Sound: cannot open \"" + dev.name + "\": " + Pa_GetErrorText(e) + ", using the null output");
        startNull();
        return;
    }
    stream_ = s;
    logLine("Sound: output on \"" + dev.name + "\" at " + std::to_string(rate_.load()) + " Hz");
}

void SoundOutput::stop()
{
    std::lock_guard<std::mutex> lock(controlMutex_);
    closeStream();
    startNull();
}

void SoundOutput::setVolume(double volume01)
{
    gain_.store(gainFor(volume01));
}

void SoundOutput::closeStream()
{
    if (!stream_)
        return;
    PaStream* s = static_cast<PaStream*>(stream_);
    Pa_StopStream(s);
    Pa_CloseStream(s);
    stream_ = nullptr;
}

void SoundOutput::startNull()
{
    if (nullThread_.joinable())
        return;
    rate_.store(kNullRate);
    nullStop_.store(false);
    nullThread_ = std::thread([this] { nullLoop(); });
}

void SoundOutput::stopNull()
{
    if (!nullThread_.joinable())
        return;
    nullStop_.store(true);
    nullThread_.join();
}

void SoundOutput::nullLoop()
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    uint64_t taken = 0;
    auto next = t0;
    while (!nullStop_.load()) {
        next += kNullTick;
        std::this_thread::sleep_until(next);
        const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
        const uint64_t due = static_cast<uint64_t>(elapsed * kNullRate);
        while (taken < due) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(due - taken, nullScratch_.size()));
            if (capturing_.load()) {
                // taken and kept under one lock: a test that has seen the
                // ring emptied (its run ended) then takes all it gave
                std::lock_guard<std::mutex> lock(captureMutex_);
                fill(nullScratch_.data(), n);
                capture_.insert(capture_.end(), nullScratch_.begin(), nullScratch_.begin() + static_cast<long>(n));
            } else {
                fill(nullScratch_.data(), n);
            }
            taken += n;
        }
    }
}

void SoundOutput::setCapture(bool on)
{
    std::lock_guard<std::mutex> lock(captureMutex_);
    capture_.clear();
    capturing_.store(on);
}

std::vector<float> SoundOutput::takeCapture()
{
    std::lock_guard<std::mutex> lock(captureMutex_);
    std::vector<float> out;
    out.swap(capture_);
    return out;
}

void SoundOutput::setQueuedCapture(bool on)
{
    std::lock_guard<std::mutex> lock(captureMutex_);
    queued_.clear();
    capturingQueued_.store(on);
}

std::vector<std::vector<float>> SoundOutput::queuedCapture()
{
    std::lock_guard<std::mutex> lock(captureMutex_);
    return queued_;
}

void SoundOutput::noteSoundStart()
{
    if (!capturingQueued_.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(captureMutex_);
    queued_.emplace_back();
}

void SoundOutput::noteQueued(const float* x, size_t n)
{
    if (n == 0 || !capturingQueued_.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(captureMutex_);
    if (queued_.empty())
        queued_.emplace_back();
    queued_.back().insert(queued_.back().end(), x, x + n);
}

}
