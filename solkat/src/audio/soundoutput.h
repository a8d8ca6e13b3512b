#pragma once
// The library's one sound output: a PortAudio stream on a chosen output
// device, or the null output (no device, or KAVLOR_SOUND=null), which takes
// samples from the ring at the real-time rate so that playback keeps its pace
// and its clock without a sound card. The playback worker feeds the ring.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/audioring.h"
#include "audio/sounddevices.h"

namespace solkat {

class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Starts output on the output device at `outputRow` (position among the
    // devices with output channels); falls back to the null output when the
    // row or the device cannot be used. volume01 : 0 silent .. 1 full.
    void start(const SoundDevices& devices, int64_t outputRow, double volume01);
    // Stops the device; the null output keeps the pace until the next start.
    void stop();
    void setVolume(double volume01);

    AudioRing& ring() { return ring_; }
    // Sample rate the consumer takes samples at [Hz].
    int rate() const { return rate_.load(); }
    // Samples taken by the consumer since construction (silence included).
    uint64_t samplesConsumed() const { return consumed_.load(); }
    // Times the consumer found too little audio while a producer was active.
    uint64_t underruns() const { return underruns_.load(); }
    // The producer says whether it means to keep the ring filled; only then
    // does a short ring count as an underrun.
    void setProducerActive(bool on) { producerActive_.store(on); }

    // Null output only: keep what it would have played (tests). Once a run
    // has seen the ring emptied, takeCapture holds all the ring gave.
    void setCapture(bool on);
    std::vector<float> takeCapture();
    // Tests: keep every sample sound runs put into the ring, one list per
    // start of a run's sound (its start or a seek's), taken in time or not.
    void setQueuedCapture(bool on);
    std::vector<std::vector<float>> queuedCapture();
    // The producer: its sound starts (a run's span, or a seek's); n samples
    // of x were put into the ring.
    void noteSoundStart();
    void noteQueued(const float* x, size_t n);

    // PortAudio callback body: no lock, no allocation, no log, no file.
    void fill(float* out, unsigned long frames);

private:
    void startNull();
    void stopNull();
    void nullLoop();
    void closeStream();

    AudioRing ring_;
    std::atomic<int> rate_{48000};
    std::atomic<float> gain_{0.0f};
    std::atomic<uint64_t> consumed_{0};
    std::atomic<uint64_t> underruns_{0};
    std::atomic<bool> producerActive_{false};

    std::mutex controlMutex_; // start/stop/capture from the GUI thread
    void* stream_ = nullptr;  // PaStream*
    std::thread nullThread_;
    std::atomic<bool> nullStop_{false};
    std::vector<float> nullScratch_;

    std::mutex captureMutex_;
    std::atomic<bool> capturing_{false};
    std::vector<float> capture_;
    std::atomic<bool> capturingQueued_{false};
    std::vector<std::vector<float>> queued_; // under captureMutex_
};

}
