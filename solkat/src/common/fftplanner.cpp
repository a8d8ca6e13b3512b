#include "common/fftplanner.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "common/log.h"

namespace {

using solkat::FftPlanState;

// Every plan of the library should come from here, but a plan made elsewhere
// (another lock, or none) must not corrupt the planner either: FFTW then
// serialises planning itself. Runs when the library is loaded, before any
// entry can plan.
struct PlannerGuard {
    PlannerGuard() { fftwf_make_planner_thread_safe(); }
} gPlannerGuard;

// A measurement longer than this costs more than the measured plan saves
// (1,048,576 points measure in about 4 s); FFTW then keeps its estimate.
constexpr double kMeasureLimitSeconds = 30.0;
// The lengths the program offers. A measurement holds the planner for
// seconds, so these are planned (estimated) before one starts: a load at
// another of them meanwhile finds its plan made and does not wait.
constexpr int kOfferedFrom = 1 << 10;
constexpr int kOfferedTo = 1 << 20;

struct Slot {
    solkat::FftPlanSlot plan{nullptr};
    // The estimate the measured plan replaced: a worker may still be running
    // it, so it is kept (a few kB) as long as the slot.
    fftwf_plan replaced = nullptr;
    FftPlanState state = FftPlanState::Estimated;
    bool measureAsked = false; // a measurement was queued once; never again in this run
};

struct Planner {
    // Every FFTW planner and wisdom call, also a whole measurement. Taken
    // before `mutex` where both are held, never after it.
    std::mutex fftw;
    bool wisdomRead = false; // under fftw

    // The slots, their states and the measurements queued; held briefly.
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, std::unique_ptr<Slot>> slots;
    // Lengths a caller is planning now: others asking for them wait for that
    // plan, not for the planner (which a measurement could take meanwhile);
    // and a measurement starts only once none is being planned.
    std::set<int> planning;
    std::deque<int> queued;
    bool measurerRunning = false;
    bool measuring = false; // a measurement is under way
    bool hold = false;
    // Waterfall runs begun and not yet over: a measurement takes a core and
    // much memory bandwidth for seconds, so it starts only while none is.
    int busyRuns = 0;
};

Planner& planner()
{
    static auto* p = new Planner; // never destroyed: the measurer and workers may outlive static teardown
    return *p;
}

Slot* findSlot(Planner& p, int n)
{
    const auto it = p.slots.find(n);
    return it == p.slots.end() ? nullptr : it->second.get();
}

// Measured plans are kept across runs as FFTW wisdom in the user's cache
// folder. A damaged or unreadable file is ignored (and replaced at the next
// measurement); the file is written whole under a temporary name and renamed.
std::filesystem::path wisdomFile()
{
    namespace fs = std::filesystem;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return fs::path(cache) / "kavlor" / "fftw-wisdom";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".cache" / "kavlor" / "fftw-wisdom";
    return {};
}

// Holds p.fftw.
void readWisdom()
{
    const std::filesystem::path file = wisdomFile();
    if (!file.empty())
        fftwf_import_wisdom_from_filename(file.c_str()); // 0 (ignored) when missing or damaged
}

void writeWisdom(const std::string& text)
{
    namespace fs = std::filesystem;
    const fs::path file = wisdomFile();
    if (file.empty())
        return;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.parent_path() / (".fftw-wisdom." + std::to_string(::getpid()));
    bool written = false;
    if (std::FILE* f = std::fopen(temporary.c_str(), "w")) {
        written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        written = std::fclose(f) == 0 && written;
    }
    if (written)
        fs::rename(temporary, file, ec);
    std::error_code gone;
    if (fs::exists(temporary, gone))
        fs::remove(temporary, gone);
}

// A plan's arrays, mapped and unmapped here rather than malloc'd: glibc
// raises its mmap threshold to every mmapped block it frees, and the 8 MiB
// arrays planned ahead for the longest lengths would raise it so far that the
// long blocks of every later load came from arenas that keep their pages.
// Page-aligned, so aligned as FFTW's own; an estimate never touches them.
fftwf_complex* mappedArray(size_t n)
{
    void* p = ::mmap(nullptr, n * sizeof(fftwf_complex), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<fftwf_complex*>(p);
}

struct Arrays {
    size_t n;
    fftwf_complex* in;
    fftwf_complex* out;
    explicit Arrays(int count)
        : n(static_cast<size_t>(count)), in(mappedArray(n)), out(mappedArray(n))
    {
    }
    ~Arrays()
    {
        if (in)
            ::munmap(in, n * sizeof(fftwf_complex));
        if (out)
            ::munmap(out, n * sizeof(fftwf_complex));
    }
    Arrays(const Arrays&) = delete;
    Arrays& operator=(const Arrays&) = delete;
    bool ok() const { return in && out; }
};

// n's slot, made when missing: the measured plan when wisdom holds n, else an
// estimated one. Holds p.fftw.
Slot* prepareLocked(Planner& p, int n)
{
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (Slot* s = findSlot(p, n))
            return s;
    }
    if (!p.wisdomRead) {
        p.wisdomRead = true;
        readWisdom();
    }
    const Arrays a(n);
    if (!a.ok())
        return nullptr;
    fftwf_plan plan = fftwf_plan_dft_1d(n, a.in, a.out, FFTW_FORWARD, FFTW_MEASURE | FFTW_WISDOM_ONLY);
    const bool measured = plan != nullptr;
    if (!plan)
        plan = fftwf_plan_dft_1d(n, a.in, a.out, FFTW_FORWARD, FFTW_ESTIMATE);
    if (!plan)
        return nullptr;
    auto slot = std::make_unique<Slot>();
    slot->plan.store(plan, std::memory_order_release);
    slot->state = measured ? FftPlanState::Measured : FftPlanState::Estimated;
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.slots.emplace(n, std::move(slot)).first->second.get();
}

struct Measurement {
    fftwf_plan plan = nullptr; // null: the estimate stays
    std::string wisdom;        // the wisdom to keep, with n's measurement
};

// The planner for a measurement: taken when no caller is planning, and the
// offered lengths planned first, so no load waits for the measurement.
std::unique_lock<std::mutex> plannerForMeasurement(Planner& p)
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(p.mutex);
            p.changed.wait(lock, [&p] { return p.planning.empty(); });
        }
        std::unique_lock<std::mutex> fftwLock(p.fftw);
        for (int m = kOfferedFrom; m <= kOfferedTo; m *= 2)
            prepareLocked(p, m);
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.planning.empty())
            return fftwLock;
    }
}

Measurement measure(Planner& p, int n)
{
    const std::unique_lock<std::mutex> lock = plannerForMeasurement(p);
    Measurement result;
    const Arrays a(n);
    if (!a.ok())
        return result;
    fftwf_set_timelimit(kMeasureLimitSeconds);
    fftwf_plan plan = fftwf_plan_dft_1d(n, a.in, a.out, FFTW_FORWARD, FFTW_MEASURE);
    fftwf_set_timelimit(FFTW_NO_TIMELIMIT);
    // Out of time, FFTW returns its estimate and keeps no wisdom for n: only
    // the wisdom tells the two apart.
    if (fftwf_plan check = fftwf_plan_dft_1d(n, a.in, a.out, FFTW_FORWARD, FFTW_MEASURE | FFTW_WISDOM_ONLY)) {
        fftwf_destroy_plan(check);
        result.plan = plan;
    } else if (plan) {
        fftwf_destroy_plan(plan);
    }
    if (!result.plan)
        return result;
    // Another run of the program may have kept measurements meanwhile: the
    // file's wisdom joins ours before it is rewritten.
    readWisdom();
    if (char* text = fftwf_export_wisdom_to_string()) {
        result.wisdom = text;
        std::free(text);
    }
    return result;
}

// The measurer: measures the queued lengths one at a time, then ends.
void measurerMain()
{
    Planner& p = planner();
    std::unique_lock<std::mutex> lock(p.mutex);
    for (;;) {
        p.changed.wait(lock, [&p] { return p.queued.empty() || (!p.hold && p.busyRuns == 0); });
        if (p.queued.empty()) {
            p.measurerRunning = false;
            return;
        }
        const int n = p.queued.front();
        p.queued.pop_front();
        Slot* slot = findSlot(p, n);
        slot->state = FftPlanState::Measuring;
        p.measuring = true;
        p.changed.notify_all();
        lock.unlock();
        Measurement m;
        try {
            m = measure(p, n);
            if (!m.wisdom.empty())
                writeWisdom(m.wisdom);
        } catch (...) {
            solkat::logLine("fft: the plan of length " + std::to_string(n) + " was not measured");
        }
        lock.lock();
        if (m.plan)
            slot->replaced = slot->plan.exchange(m.plan, std::memory_order_acq_rel);
        slot->state = m.plan ? FftPlanState::Measured : FftPlanState::Estimated;
        p.measuring = false;
        p.changed.notify_all();
    }
}

// Queues n's measurement when its plan is estimated and none was asked for
// yet, starting the measurer when it is not running. Holds p.mutex.
void askMeasurement(Planner& p, Slot& s, int n)
{
    if (s.state != FftPlanState::Estimated || s.measureAsked)
        return;
    s.measureAsked = true;
    if (!p.measurerRunning) {
        try {
            std::thread(measurerMain).detach();
        } catch (const std::system_error&) {
            solkat::logLine("fft: no thread to measure plans; estimated plans stay");
            return;
        }
        p.measurerRunning = true;
    }
    s.state = FftPlanState::Pending;
    p.queued.push_back(n);
    p.changed.notify_all();
}

}

namespace solkat {

const FftPlanSlot* fftPlanSlotForward(int n)
{
    if (n < 1 || n > kMaxFftLength)
        return nullptr;
    Planner& p = planner();
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        p.changed.wait(lock, [&] { return p.planning.count(n) == 0; });
        if (Slot* s = findSlot(p, n)) {
            askMeasurement(p, *s, n);
            return &s->plan;
        }
        p.planning.insert(n);
    }
    Slot* s = nullptr;
    try {
        std::lock_guard<std::mutex> fftwLock(p.fftw);
        s = prepareLocked(p, n);
    } catch (...) {
        s = nullptr;
    }
    std::lock_guard<std::mutex> lock(p.mutex);
    p.planning.erase(n);
    p.changed.notify_all();
    if (!s)
        return nullptr;
    askMeasurement(p, *s, n);
    return &s->plan;
}

fftwf_plan fftPlanForward(int n)
{
    const FftPlanSlot* slot = fftPlanSlotForward(n);
    return slot ? slot->load(std::memory_order_acquire) : nullptr;
}

FftPlanState fftPlanState(int n)
{
    Planner& p = planner();
    std::lock_guard<std::mutex> lock(p.mutex);
    const Slot* s = findSlot(p, n);
    return s ? s->state : FftPlanState::None;
}

FftPlanState fftPlanAwaitMeasurement(int n)
{
    Planner& p = planner();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.changed.wait(lock, [&] {
        const Slot* s = findSlot(p, n);
        return !s || (s->state != FftPlanState::Pending && s->state != FftPlanState::Measuring);
    });
    const Slot* s = findSlot(p, n);
    return s ? s->state : FftPlanState::None;
}

void fftPlanRunBusy(bool busy)
{
    Planner& p = planner();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.busyRuns += busy ? 1 : (p.busyRuns > 0 ? -1 : 0);
    if (p.busyRuns == 0)
        p.changed.notify_all();
}

int fftPlanBusyRuns()
{
    Planner& p = planner();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.busyRuns;
}

void fftPlanAwaitIdle()
{
    Planner& p = planner();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.changed.wait(lock, [&] { return p.queued.empty() && !p.measuring; });
}

void fftPlanHoldMeasurements(bool hold)
{
    Planner& p = planner();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.hold = hold;
    p.changed.notify_all();
}

void fftPlanForgetWisdom()
{
    Planner& p = planner();
    std::lock_guard<std::mutex> lock(p.fftw);
    fftwf_forget_wisdom();
    p.wisdomRead = false;
}

}
