#include "playback/testhooks.h"

#include <atomic>
#include <mutex>

#include "audio/soundoutput.h"
#include "playback/engine.h"

namespace solkat::testing {

namespace {
std::mutex readHookMutex;
std::function<void(unsigned long long)> readHook; // guarded by readHookMutex
std::atomic<bool> readHookSet{false};             // so a run without one takes no lock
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
    std::lock_guard<std::mutex> lock(readHookMutex);
    readHookSet.store(static_cast<bool>(hook));
    readHook = std::move(hook);
}

void noteRead(uint64_t sample)
{
    if (!readHookSet.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(readHookMutex);
    if (readHook)
        readHook(sample);
}

}
