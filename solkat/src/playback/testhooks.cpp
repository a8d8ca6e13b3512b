#include "playback/testhooks.h"

#include <atomic>
#include <mutex>

#include "audio/soundoutput.h"
#include "playback/engine.h"

namespace solkat::testing {

namespace {

// A hook tests set and runs call on their own threads.
template <typename... Args> class Hook {
public:
    void set(std::function<void(Args...)> f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_.store(static_cast<bool>(f));
        f_ = std::move(f);
    }
    void call(Args... args)
    {
        if (!set_.load(std::memory_order_relaxed))
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (f_)
            f_(args...);
    }

private:
    std::mutex mutex_;
    std::function<void(Args...)> f_; // guarded by mutex_
    std::atomic<bool> set_{false};   // so a run without one takes no lock
};

Hook<unsigned long long> readHook;
Hook<ReadStep, unsigned long long> readStepHook;

}

void captureSound(bool on)
{
    PlaybackEngine::instance().withSound([on](SoundOutput& s) { s.setCapture(on); });
}

std::vector<float> takeSoundCapture()
{
    std::vector<float> out;
    PlaybackEngine::instance().withSound([&out](SoundOutput& s) { out = s.takeCapture(); });
    return out;
}

void captureQueuedSound(bool on)
{
    PlaybackEngine::instance().withSound([on](SoundOutput& s) { s.setQueuedCapture(on); });
}

std::vector<std::vector<float>> queuedSound()
{
    std::vector<std::vector<float>> out;
    PlaybackEngine::instance().withSound([&out](SoundOutput& s) { out = s.queuedCapture(); });
    return out;
}

int soundRate()
{
    int r = 0;
    PlaybackEngine::instance().withSound([&r](SoundOutput& s) { r = s.rate(); });
    return r;
}

unsigned long long soundUnderruns()
{
    unsigned long long u = 0;
    PlaybackEngine::instance().withSound([&u](SoundOutput& s) { u = s.underruns(); });
    return u;
}

unsigned long long samplesRead(bool fileOutput)
{
    unsigned long long n = 0;
    PlaybackEngine::instance().withRuns([&n, fileOutput](PlaybackRun* play, PlaybackRun* file) {
        const PlaybackRun* run = fileOutput ? file : play;
        n = run ? run->samplesRead() : 0;
    });
    return n;
}

bool playbackWaitsOnPause()
{
    bool waits = false;
    PlaybackEngine::instance().withRuns(
        [&waits](PlaybackRun* play, PlaybackRun*) { waits = play && play->active() && play->waitsOnPause(); });
    return waits;
}

void beforeEachRead(std::function<void(unsigned long long sample)> hook)
{
    readHook.set(std::move(hook));
}

void noteRead(uint64_t sample)
{
    readHook.call(sample);
}

void atReadStep(std::function<void(ReadStep step, unsigned long long sample)> hook)
{
    readStepHook.set(std::move(hook));
}

void noteReadStep(ReadStep step, uint64_t sample)
{
    readStepHook.call(step, sample);
}

std::string playbackReadFailureCause()
{
    std::string cause;
    PlaybackEngine::instance().withRuns([&cause](PlaybackRun* play, PlaybackRun*) {
        cause = play ? play->unreadableCause() : std::string();
    });
    return cause;
}

}
