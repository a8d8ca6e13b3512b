#pragma once
// FFTW's planner as the plan tests need it, while an FftwHooks lives:
// - serialised, as fftwf_make_planner_thread_safe leaves it;
// - with no time limit: a measurement ends measured however long it takes.
//   Under AddressSanitizer FFTW's planner, which allocates at every step,
//   runs about seven times slower (5.4 s against 0.8 s for 20,480 points),
//   and on a loaded machine that reaches libsolkat's limit, after which the
//   estimate stays: the tests would then depend on the machine's pace;
// - while closed, holding every planner call made by another thread than
//   the one that closed it, so a test can keep a measurement under way (its
//   thread inside FFTW, holding libsolkat's planner) as long as it needs.
//   A call held longer than `patience` opens the gate and is counted: a test
//   whose code under test waits for the measurement fails instead of hanging.
// The hooks are installed over libsolkat's (FFTW's own thread-safe ones) and
// those are put back at the end; only create one while nothing plans.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fftw3.h>

// Exported by libfftw3f (3.3.5 on) for its threads library's
// fftwf_make_planner_thread_safe, but not declared in fftw3.h. FFTW calls
// `before` ahead of each planner call, before the call's time limit starts.
extern "C" void fftwf_set_planner_hooks(void (*before)(void), void (*after)(void));

namespace wftest {

class FftwHooks {
public:
    explicit FftwHooks(std::chrono::milliseconds patience = std::chrono::minutes(3))
        : patience_(patience)
    {
        current().store(this);
        fftwf_set_planner_hooks(&FftwHooks::before, &FftwHooks::after);
    }
    ~FftwHooks()
    {
        open();
        fftwf_make_planner_thread_safe();
        current().store(nullptr);
    }
    FftwHooks(const FftwHooks&) = delete;
    FftwHooks& operator=(const FftwHooks&) = delete;

    // From now on, other threads' planner calls wait until open().
    void close()
    {
        std::lock_guard<std::mutex> lock(gateMutex_);
        closer_ = std::this_thread::get_id();
        closed_ = true;
        held_ = 0;
    }
    // Waits until a call is held (true), or gives up after `patience`.
    bool awaitHeldCall()
    {
        std::unique_lock<std::mutex> lock(gateMutex_);
        return changed_.wait_for(lock, patience_, [this] { return held_ > 0; });
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(gateMutex_);
            closed_ = false;
        }
        changed_.notify_all();
    }
    // Held calls that opened the gate, closed past `patience`.
    int callsLetThroughByPatience() const
    {
        std::lock_guard<std::mutex> lock(gateMutex_);
        return letThrough_;
    }

private:
    static std::atomic<FftwHooks*>& current()
    {
        static std::atomic<FftwHooks*> hooks{nullptr};
        return hooks;
    }
    // Set while this thread holds the planner: `after` unlocks only a lock
    // `before` took, should the hooks change during a call.
    static bool& holdsPlanner()
    {
        thread_local bool holds = false;
        return holds;
    }

    static void before()
    {
        FftwHooks* self = current().load();
        if (!self)
            return;
        self->waitAtGate();
        self->planner_.lock();
        holdsPlanner() = true;
        fftwf_set_timelimit(FFTW_NO_TIMELIMIT);
    }
    static void after()
    {
        FftwHooks* self = current().load();
        if (self && holdsPlanner()) {
            holdsPlanner() = false;
            self->planner_.unlock();
        }
    }
    void waitAtGate()
    {
        std::unique_lock<std::mutex> lock(gateMutex_);
        if (!closed_ || std::this_thread::get_id() == closer_)
            return;
        ++held_;
        changed_.notify_all();
        if (!changed_.wait_for(lock, patience_, [this] { return !closed_; })) {
            ++letThrough_;
            closed_ = false; // the rest goes on at once
            changed_.notify_all();
        }
    }

    const std::chrono::milliseconds patience_;
    std::mutex planner_;
    mutable std::mutex gateMutex_;
    std::condition_variable changed_;
    bool closed_ = false;         // guarded by gateMutex_
    std::thread::id closer_;      // guarded by gateMutex_
    int held_ = 0;                // guarded by gateMutex_
    int letThrough_ = 0;          // guarded by gateMutex_
};

}  // namespace wftest
