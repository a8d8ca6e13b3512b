#include "waterfall/fftworker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <utility>
#include <vector>

#include "common/fftplanner.h"
#include "common/log.h"
#include "common/samples.h"
#include "waterfall/powerbins.h"

namespace {

// The feeder's own rule: it holds back while this much is queued, counting
// 16 bytes per complex sample. Past it, process waits instead of growing.
constexpr uint64_t kQueueLimitBytes = uint64_t(1) << 30;
// And the blocks' own bytes waiting or in flight stay below this: a few
// hundred rows keep every thread busy, while every block more is memory the
// system has to hand over page by page (a feeder reading from the page cache
// would otherwise fill a quarter of a gigabyte with long blocks before the
// threads catch up). Equal to kKeptBytes, so a run reuses its blocks. Where
// blocks are so long that fewer fit than a block per thread and one queued
// (1,048,576 points of 32-bit words are 8 MiB), that many are allowed: see
// heldLimit.
constexpr uint64_t kHeldLimitBytes = uint64_t(32) << 20;
// Free blocks kept for the next run, in bytes (a run of short rows reuses
// them all instead of allocating each again); more are released at a run's end.
constexpr size_t kKeptBytes = size_t(32) << 20;
// Blocks up to this size are short: a run's own thread stages them (see
// Stage), any other feeder copies them under the queue's lock, so a call
// locks once. Longer copies run unlocked, so the threads keep taking meanwhile.
constexpr size_t kCopyLockedBytes = size_t(32) << 10;
// A feeder hands short blocks over this many at a time (or once they hold
// kStageSamples samples), from its stage: see Stage.
constexpr size_t kStageBlocks = 8;
constexpr int64_t kStageSamples = 8192;
// A thread takes several short blocks at a time, up to about this many
// samples, so the queue's lock is paid per batch, not per row.
constexpr int64_t kBatchSamples = 16384;
// While a row is painted, the next block of the batch is fetched, up to this
// many bytes (a longer row takes long enough to fetch its own).
constexpr size_t kPrefetchBytes = size_t(64) << 10;
// An idle thread polls this long for the next block before it sleeps: the
// feeder's blocks come in bursts, and waking a sleeping thread costs the
// feeder a system call, more than a short row.
constexpr auto kSpinTime = std::chrono::microseconds(20);
// Tries at the queue's lock before blocking on it: it is held for well under
// a microsecond, while a blocked taker costs a sleep and a wake.
constexpr int kLockTries = 100;

// A block's bytes, overwritten whole at each use. Long ones are mapped and
// unmapped here: from malloc they would come, once glibc has raised its
// mmap threshold (it does at every long block freed), from arenas that keep
// the pages after a free, so a first long load left hundreds of MB resident.
// Blocks are reused within a run and some kept for the next, so the mapping
// and its first-touch faults are paid once per block, not per row.
constexpr size_t kMappedBlockBytes = size_t(128) << 10;

class Block {
public:
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { release(); }
    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    // At least `bytes` long; the contents are not kept.
    void fit(size_t bytes)
    {
        if (size_ >= bytes)
            return;
        release();
        if (bytes >= kMappedBlockBytes) {
            void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            data_ = static_cast<uint8_t*>(p);
            mapped_ = true;
        } else {
            data_ = new uint8_t[bytes];
            mapped_ = false;
        }
        size_ = bytes;
    }

private:
    void release()
    {
        if (mapped_)
            ::munmap(data_, size_);
        else
            delete[] data_;
        data_ = nullptr;
        size_ = 0;
        mapped_ = false;
    }
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};

// One queue entry: a block to paint, or (no block) the end of a run.
struct Item {
    std::unique_ptr<Block> block;
    int32_t row = 0;
    int32_t n = 0;
    solkat::SampleWord word = solkat::SampleWord::Invalid;
    uint64_t generation = 0;
};

}

// What one thread of the worker owns: its transform and its row of powers.
struct Transform {
    solkat_powerbins bins = nullptr;
    std::vector<float> power;
    ~Transform() { solkat_powerbins_destroy(bins); }
};

// Short blocks on their way into the queue. Taking the queue's lock is a
// locked instruction, which waits until the block just copied has reached
// this core's cache: for every short block, that wait was most of the
// feeder's time. So one feeding thread at a time, the stage's owner (the
// thread that began a run while the stage was free, until that run's end),
// copies short blocks into the stage without the lock and hands them over
// kStageBlocks at a time, in their order; its run's end (and any long block
// it queues) hands over what is left first. Other feeders queue directly.
// Staged blocks count as waiting.
struct Stage {
    std::atomic<std::thread::id> owner{}; // set and cleared under the queue's lock
    // The owner's alone:
    std::vector<Item> items;
    std::vector<std::unique_ptr<Block>> spare; // free blocks to copy into
    int64_t samples = 0;
    uint64_t counted = 0; // the items' bytes as the queue limit counts them
    uint64_t held = 0;    // the items' own bytes
    // items.size(), stored by the owner, read by num_waiting.
    std::atomic<int64_t> count{0};
};

struct solkat_fftworker_s {
    solkat_wfview view = nullptr;
    std::vector<std::thread> threads;
    int threadCount = 1;

    // What a feeder and a taking thread touch, guarded by mutex and kept on
    // the lock's cache lines: the holder owns them already.
    alignas(64) std::mutex mutex;
    bool stop = false;
    bool barrier = false;   // a run's end waits for blocks in flight; nothing is taken meanwhile
    bool published = false; // the value last stored in hasWork
    int inFlight = 0;       // blocks taken by a thread and not yet painted
    // Threads by state, so a wake-up is sent only when no awake thread will
    // take the queued blocks: looking (polling for blocks), asleep on
    // `wake`, and sent a wake-up not yet received; the rest are painting.
    int looking = 0;
    int sleeping = 0;
    int signalled = 0;
    int roomWaiters = 0;
    // Runs begun and not yet over, each counted busy by the planner.
    int openRuns = 0;
    std::vector<Item> ring; // circular queue, grown by the feeders only
    size_t head = 0;
    size_t count = 0;
    uint64_t queuedBytes = 0; // as the program counts them (16 per sample)
    uint64_t heldBytes = 0;   // the same blocks' own bytes
    std::condition_variable wake;    // threads: blocks to take, or stop
    std::condition_variable room;    // feeders: the queue has room again
    std::condition_variable drained; // a run's end: every earlier block is painted

    // Free blocks, in two stacks so that a feeder and the threads do not
    // write the same cache lines for every block: the threads return blocks
    // to `returned`; a feeder takes from `stash`, and swaps the two when its
    // own is empty. Both under mutex; with their byte counts.
    alignas(64) std::vector<std::unique_ptr<Block>> stash;
    size_t stashBytes = 0;
    // Blocks queued (feeders) and painted (threads) since the start, each
    // written by its own side under mutex and read without: their
    // difference is the blocks waiting.
    std::atomic<int64_t> fed{0};
    alignas(64) std::vector<std::unique_ptr<Block>> returned;
    size_t returnedBytes = 0;
    std::atomic<int64_t> painted{0};

    // Whether a block may be taken now, polled without the lock by looking
    // threads: on a line of its own, stored only when it changes, so that
    // their polling does not slow the feeder's every block.
    alignas(64) std::atomic<bool> hasWork{false};
    alignas(64) Stage stage;
    alignas(64) std::atomic<int64_t> completions{0};
};

namespace {

using Lock = std::unique_lock<std::mutex>;

inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

Lock lockQueue(solkat_fftworker_s* q)
{
    Lock lock(q->mutex, std::try_to_lock);
    for (int i = 0; i < kLockTries && !lock.owns_lock(); ++i) {
        cpuRelax();
        lock.try_lock();
    }
    if (!lock.owns_lock())
        lock.lock();
    return lock;
}

void publish(solkat_fftworker_s* q)
{
    const bool now = q->count > 0 && !q->barrier;
    if (now != q->published) {
        q->published = now;
        q->hasWork.store(now, std::memory_order_relaxed);
    }
}

void pushItem(solkat_fftworker_s* q, Item it)
{
    if (q->count == q->ring.size()) {
        std::vector<Item> grown(std::max<size_t>(16, q->ring.size() * 2));
        for (size_t i = 0; i < q->count; ++i)
            grown[i] = std::move(q->ring[(q->head + i) % q->ring.size()]);
        q->ring.swap(grown);
        q->head = 0;
    }
    q->ring[(q->head + q->count) % q->ring.size()] = std::move(it);
    ++q->count;
    publish(q);
}

Item popItem(solkat_fftworker_s* q)
{
    Item it = std::move(q->ring[q->head]);
    q->head = (q->head + 1) % q->ring.size();
    --q->count;
    publish(q);
    return it;
}

// Whether a sleeping thread should be woken for the blocks queued: only when
// more are queued than the threads already looking or on their way can take.
// Claims the wake-up; the caller sends it after unlocking.
bool claimWake(solkat_fftworker_s* q)
{
    if (q->sleeping <= q->signalled || q->barrier)
        return false;
    if (q->count <= static_cast<size_t>(q->looking + q->signalled))
        return false;
    ++q->signalled;
    return true;
}

// Claims a wake-up for every sleeping thread the queued blocks need.
int claimWakes(solkat_fftworker_s* q)
{
    int claimed = 0;
    while (claimWake(q))
        ++claimed;
    return claimed;
}

// Sends the wake-ups claimed (after unlocking: a woken thread takes the lock).
void sendWakes(solkat_fftworker_s* q, int claimed)
{
    for (int i = 0; i < claimed; ++i)
        q->wake.notify_one();
}

// The bytes of an item's samples (its block may be larger).
uint64_t heldBytesOf(const Item& it)
{
    return uint64_t(solkat::complexSampleBytes(it.word)) * static_cast<uint64_t>(it.n);
}

// A block of at least `bytes`: b (a free block, or none) grown as needed.
std::unique_ptr<Block> fitted(std::unique_ptr<Block> b, size_t bytes)
{
    if (!b)
        b = std::make_unique<Block>();
    b->fit(bytes);
    return b;
}

// Drops the free blocks shorter than `bytes`. Where a run's blocks are longer
// than the last run's, the free blocks the threads return are then reused
// at once: taking the stash's short ones first, each made anew, held a new
// long block for every short one kept (hundreds of MB at long lengths).
void dropShortBlocks(solkat_fftworker_s* q, size_t bytes)
{
    for (auto* side : {&q->stash, &q->returned}) {
        size_t& sideBytes = side == &q->stash ? q->stashBytes : q->returnedBytes;
        std::erase_if(*side, [&](const std::unique_ptr<Block>& b) {
            if (b->size() >= bytes)
                return false;
            sideBytes -= b->size();
            return true;
        });
    }
}

std::unique_ptr<Block> takeBlock(solkat_fftworker_s* q, size_t bytes)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (q->stash.empty()) {
            q->stash.swap(q->returned);
            std::swap(q->stashBytes, q->returnedBytes);
        }
        if (q->stash.empty() || q->stash.back()->size() >= bytes)
            break;
        dropShortBlocks(q, bytes); // the rest fit
    }
    std::unique_ptr<Block> b;
    if (!q->stash.empty()) {
        b = std::move(q->stash.back());
        q->stash.pop_back();
        q->stashBytes -= b->size();
    }
    return fitted(std::move(b), bytes);
}

void giveBack(solkat_fftworker_s* q, std::unique_ptr<Block> b)
{
    q->returnedBytes += b->size();
    q->returned.push_back(std::move(b));
}

void releaseSpareBlocks(solkat_fftworker_s* q)
{
    while (q->returnedBytes + q->stashBytes > kKeptBytes) {
        auto& from = q->returned.empty() ? q->stash : q->returned;
        auto& fromBytes = q->returned.empty() ? q->stashBytes : q->returnedBytes;
        fromBytes -= from.back()->size();
        from.pop_back();
    }
}

// The thread's transform, redone only when a block of another length arrives.
bool prepareLength(Transform& t, int n)
{
    if (t.bins && solkat_powerbins_length(t.bins) == n)
        return true;
    solkat_powerbins_destroy(t.bins);
    t.bins = solkat_powerbins_create(n);
    if (!t.bins)
        return false;
    t.power.resize(static_cast<size_t>(n));
    return true;
}

// Tests: microseconds each thread waits before painting a row (see the header).
std::atomic<int> testRowDelayUs{0};
// Tests: rows wait while set (see the header).
std::atomic<bool> testHold{false};

void paint(solkat_fftworker_s* q, Transform& t, const Item& it)
{
    while (testHold.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A block queued for an earlier bitmap is not painted: no transform for
    // it, so a cancelled run's blocks are passed over and its end comes soon.
    if (it.generation != solkat_wfview_generation(q->view))
        return;
    if (const int delayUs = testRowDelayUs.load(std::memory_order_relaxed); delayUs > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    if (!prepareLength(t, it.n)) {
        solkat::logLine("waterfall: no transform of length " + std::to_string(it.n));
        return;
    }
    solkat_powerbins_execute(t.bins, it.word, it.block->data(), t.power.data());
    solkat_wfview_put_row(q->view, it.generation, it.row, t.power.data(), it.n);
}

// Asks for a block's bytes ahead of their use: a feeder's thread wrote them,
// so they sit in another core's cache or in memory.
void prefetchBlock(const Item& it)
{
    const uint8_t* p = it.block->data();
    const size_t bytes = std::min<size_t>(it.block->size(), kPrefetchBytes);
    for (size_t i = 0; i < bytes; i += 64)
        __builtin_prefetch(p + i);
}

void paintBatch(solkat_fftworker_s* q, Transform& t, const std::vector<Item>& batch)
{
    for (size_t i = 0; i < batch.size(); ++i) {
        const Item& it = batch[i];
        if (i + 1 < batch.size())
            prefetchBlock(batch[i + 1]);
        try {
            paint(q, t, it);
        } catch (...) {
            solkat::logLine("waterfall: row " + std::to_string(it.row) + " not painted");
        }
    }
}

// Takes the next blocks for this thread: a fair share of those queued, up to
// a batch of kBatchSamples, never past a run's end marker. Holds the lock.
void takeBatch(solkat_fftworker_s* q, std::vector<Item>& batch)
{
    const size_t share = std::max<size_t>(1, q->count / static_cast<size_t>(q->threadCount));
    while (q->count > 0 && batch.size() < share) {
        const Item& next = q->ring[q->head];
        if (!next.block)
            break;
        if (!batch.empty() && static_cast<int64_t>(batch.size() + 1) * next.n > kBatchSamples)
            break;
        batch.push_back(popItem(q));
    }
    q->inFlight += static_cast<int>(batch.size());
}

// Returns a painted batch's blocks. Holds the lock.
void finishBatch(solkat_fftworker_s* q, std::vector<Item>& batch)
{
    for (Item& it : batch) {
        q->queuedBytes -= uint64_t(16) * static_cast<uint64_t>(it.n);
        q->heldBytes -= heldBytesOf(it);
        giveBack(q, std::move(it.block));
    }
    const int done = static_cast<int>(batch.size());
    batch.clear();
    q->painted.store(q->painted.load(std::memory_order_relaxed) + done, std::memory_order_release);
    q->inFlight -= done;
    if (q->inFlight == 0 && q->barrier)
        q->drained.notify_one();
    if (q->roomWaiters > 0)
        q->room.notify_all();
}

// A run's end: blocks queued before it may still be painted by the other
// threads; its completion counts only once they are done.
void finishRun(solkat_fftworker_s* q, Lock& lock)
{
    q->barrier = true;
    publish(q);
    q->drained.wait(lock, [q] { return q->stop || q->inFlight == 0; });
    q->barrier = false;
    publish(q);
    // No longer busy before the completion is seen.
    if (q->openRuns > 0) {
        --q->openRuns;
        solkat::fftPlanRunBusy(false);
    }
    q->completions.fetch_add(1);
    const bool claimed = claimWake(q);
    lock.unlock();
    sendWakes(q, claimed);
    lock = lockQueue(q);
}

// Polls for a block to take a short while; true when one came.
bool spinForWork(solkat_fftworker_s* q)
{
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (q->hasWork.load(std::memory_order_relaxed))
                return true;
            cpuRelax();
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
    }
}

// Nothing to take: poll a while unlocked, then sleep until woken. Holds the
// lock on entry and return.
void awaitWork(solkat_fftworker_s* q, Lock& lock)
{
    ++q->looking;
    lock.unlock();
    const bool came = spinForWork(q);
    lock = lockQueue(q);
    --q->looking;
    // A feeder that queued just after the last poll saw this thread looking
    // and sent no wake-up: check again before sleeping.
    if (came || q->stop || (q->count > 0 && !q->barrier))
        return;
    ++q->sleeping;
    q->wake.wait(lock);
    --q->sleeping;
    if (q->signalled > 0)
        --q->signalled;
}

void threadMain(solkat_fftworker_s* q)
{
    Transform t;
    std::vector<Item> batch;
    batch.reserve(64);
    Lock lock = lockQueue(q);
    while (!q->stop) {
        if (q->count == 0 || q->barrier) {
            awaitWork(q, lock);
            continue;
        }
        if (!q->ring[q->head].block) {
            popItem(q);
            finishRun(q, lock);
            continue;
        }
        takeBatch(q, batch);
        // Blocks left over while others sleep: wake one; it takes its share.
        const bool claimed = claimWake(q);
        lock.unlock();
        sendWakes(q, claimed);
        paintBatch(q, t, batch);
        lock = lockQueue(q);
        finishBatch(q, batch);
    }
}

int threadCount()
{
    // Rows are independent: a thread for every core but two (the feeder
    // reading the recording keeps one, the GUI and the playback share the
    // other), at least half the cores and at most six. Beyond six, short
    // rows gain little: the feeder's copies are the limit then.
    const unsigned hw = std::thread::hardware_concurrency();
    const unsigned allButTwo = hw > 2 ? hw - 2 : 1u;
    return static_cast<int>(std::clamp(std::max(hw / 2, allButTwo), 1u, 6u));
}

// The blocks' own bytes allowed while blocks of `held` bytes come: enough for
// every thread to paint one while the next waits, so that no thread idles
// for want of a block, however long the blocks.
uint64_t heldLimit(const solkat_fftworker_s* q, uint64_t held)
{
    return std::max(kHeldLimitBytes, uint64_t(q->threadCount + 1) * held);
}

bool hasRoom(const solkat_fftworker_s* q, uint64_t counted, uint64_t held)
{
    return q->stop || q->queuedBytes == 0 ||
           (q->queuedBytes + counted <= kQueueLimitBytes && q->heldBytes + held <= heldLimit(q, held));
}

// A feeder's wait until `counted` more bytes fit in the queue (or the worker
// stops). Holds the lock.
void waitForRoom(solkat_fftworker_s* q, Lock& lock, uint64_t counted, uint64_t held)
{
    if (hasRoom(q, counted, held))
        return;
    ++q->roomWaiters;
    q->room.wait(lock, [&] { return hasRoom(q, counted, held); });
    --q->roomWaiters;
}

bool ownsStage(const solkat_fftworker_s* q)
{
    return q->stage.owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// The owner's staged blocks into the queue, waiting for room as a feeder
// does; then free blocks for the next ones. Holds the lock; returns the
// wake-ups claimed, to be sent after unlocking.
int handOver(solkat_fftworker_s* q, Lock& lock)
{
    Stage& st = q->stage;
    if (st.items.empty())
        return 0;
    waitForRoom(q, lock, st.counted, st.held);
    const auto staged = static_cast<int64_t>(st.items.size());
    if (!q->stop) {
        q->queuedBytes += st.counted;
        q->heldBytes += st.held;
        for (Item& it : st.items)
            pushItem(q, std::move(it));
        // Fed first: num_waiting may count these twice for a moment, never not at all.
        q->fed.store(q->fed.load(std::memory_order_relaxed) + staged, std::memory_order_release);
    }
    st.count.store(0, std::memory_order_release);
    st.items.clear();
    st.samples = 0;
    st.counted = 0;
    st.held = 0;
    while (st.spare.size() < kStageBlocks && (!q->stash.empty() || !q->returned.empty()))
        st.spare.push_back(takeBlock(q, 0));
    return claimWakes(q);
}

// Stages one short block (the caller owns the stage), handing the stage over
// once it is full.
void stageBlock(solkat_fftworker_s* q, Item it, const void* from, size_t bytes, uint64_t counted)
{
    Stage& st = q->stage;
    std::unique_ptr<Block> spare;
    if (!st.spare.empty()) {
        spare = std::move(st.spare.back());
        st.spare.pop_back();
    }
    it.block = fitted(std::move(spare), bytes);
    std::memcpy(it.block->data(), from, bytes);
    st.samples += it.n;
    st.counted += counted;
    st.held += bytes;
    st.items.push_back(std::move(it));
    st.count.store(static_cast<int64_t>(st.items.size()), std::memory_order_release);
    if (st.items.size() < kStageBlocks && st.samples < kStageSamples)
        return;
    Lock lock = lockQueue(q);
    const int claimed = handOver(q, lock);
    lock.unlock();
    sendWakes(q, claimed);
}

}

solkat_fftworker solkat_fftworker_create(solkat_wfview _view, int _threads)
{
    if (!_view)
        return nullptr;
    auto q = new solkat_fftworker_s;
    q->view = _view;
    q->ring.resize(64);
    q->threadCount = _threads > 0 ? std::min(_threads, 16) : threadCount();
    for (int i = 0; i < q->threadCount; ++i)
        q->threads.emplace_back(threadMain, q);
    return q;
}

void solkat_fftworker_destroy(solkat_fftworker _q)
{
    if (!_q)
        return;
    {
        std::lock_guard<std::mutex> lock(_q->mutex);
        _q->stop = true;
    }
    _q->wake.notify_all();
    _q->room.notify_all();
    _q->drained.notify_all();
    for (auto& t : _q->threads)
        t.join();
    // Runs stopped before their end: no longer busy.
    for (; _q->openRuns > 0; --_q->openRuns)
        solkat::fftPlanRunBusy(false);
    delete _q;
}

int solkat_fftworker_run_begin(solkat_fftworker _q)
{
    // The threads live as long as the worker. The calling thread takes the
    // stage when it is free, until its run's end; a begin while another run
    // goes on is otherwise the same as one without.
    if (!_q)
        return -1;
    Lock lock = lockQueue(_q);
    if (_q->stop)
        return 0;
    if (_q->stage.owner.load(std::memory_order_relaxed) == std::thread::id())
        _q->stage.owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // Until its end is painted, no plan is measured beside it.
    ++_q->openRuns;
    solkat::fftPlanRunBusy(true);
    return 0;
}

int solkat_fftworker_run_end(solkat_fftworker _q)
{
    if (!_q)
        return -1;
    Lock lock = lockQueue(_q);
    int claimed = 0;
    if (ownsStage(_q)) {
        // The run's staged blocks go ahead of its end; the stage is free again.
        claimed = handOver(_q, lock);
        _q->stage.owner.store(std::thread::id(), std::memory_order_relaxed);
    }
    pushItem(_q, Item{});
    releaseSpareBlocks(_q);
    claimed += claimWakes(_q);
    lock.unlock();
    sendWakes(_q, claimed);
    return 0;
}

int solkat_fftworker_process(solkat_fftworker _q, int32_t _fftLength, const void* _block, int32_t _row,
                             uint32_t _bits, bool _floatSamples)
{
    if (!_q || !_block || _fftLength < 1 || _fftLength > solkat::kMaxFftLength || _row < 0)
        return -1;
    Item it;
    it.word = solkat::sampleWordFor(_bits, _floatSamples);
    const size_t bytes = solkat::complexSampleBytes(it.word) * static_cast<size_t>(_fftLength);
    if (bytes == 0)
        return -1;
    it.row = _row;
    it.n = _fftLength;
    it.generation = solkat_wfview_generation(_q->view);
    const uint64_t counted = uint64_t(16) * static_cast<uint64_t>(_fftLength);
    if (bytes <= kCopyLockedBytes && ownsStage(_q)) {
        stageBlock(_q, std::move(it), _block, bytes, counted);
        return 0;
    }

    Lock lock = lockQueue(_q);
    // A stage's owner queueing a long block: its staged blocks go first.
    const int handedOver = ownsStage(_q) ? handOver(_q, lock) : 0;
    waitForRoom(_q, lock, counted, bytes);
    if (_q->stop) {
        lock.unlock();
        sendWakes(_q, handedOver);
        return -1;
    }
    it.block = takeBlock(_q, bytes);
    _q->queuedBytes += counted;
    _q->heldBytes += bytes;
    if (bytes > kCopyLockedBytes) {
        lock.unlock();
        std::memcpy(it.block->data(), _block, bytes);
        lock = lockQueue(_q);
    } else {
        std::memcpy(it.block->data(), _block, bytes);
    }
    pushItem(_q, std::move(it));
    _q->fed.store(_q->fed.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    const int claimed = handedOver + (claimWake(_q) ? 1 : 0);
    lock.unlock();
    sendWakes(_q, claimed);
    return 0;
}

int64_t solkat_fftworker_num_waiting(solkat_fftworker _q)
{
    if (!_q)
        return 0;
    // Painted first: fed only grows, so the difference is never below the
    // blocks waiting at the first load.
    const int64_t done = _q->painted.load(std::memory_order_acquire);
    const int64_t staged = _q->stage.count.load(std::memory_order_acquire);
    return _q->fed.load(std::memory_order_acquire) + staged - done;
}

void solkat_fftworker_set_test_row_delay(int _microseconds)
{
    testRowDelayUs.store(std::max(0, _microseconds), std::memory_order_relaxed);
}

void solkat_fftworker_set_test_hold(int _held)
{
    testHold.store(_held != 0, std::memory_order_release);
}

int64_t solkat_fftworker_take_completion(solkat_fftworker _q)
{
    if (!_q)
        return 0;
    int64_t n = _q->completions.load();
    while (n > 0)
        if (_q->completions.compare_exchange_weak(n, n - 1))
            return 1;
    return 0;
}
