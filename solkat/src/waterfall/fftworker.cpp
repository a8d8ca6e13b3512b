#include "waterfall/fftworker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/fftplanner.h"
#include "common/log.h"
#include "common/samples.h"
#include "waterfall/powerbins.h"

namespace {

// The feeder's own rule: it holds back while this much is queued, counting
// 16 bytes per complex sample. Past it, process waits instead of growing.
constexpr uint64_t kQueueLimitBytes = uint64_t(1) << 30;
// Blocks kept for reuse when a run ends; more are released.
constexpr size_t kKeptBlocks = 8;
// A thread takes several short blocks at a time, up to about this many
// samples, so the queue's lock and the hand-over are paid per batch, not per
// row (a 1024-point row takes about as long as one hand-over).
constexpr int64_t kBatchSamples = 16384;
// An idle thread polls this long for the next block before it sleeps: the
// feeder's blocks come in bursts, and waking a sleeping thread costs more
// than a short row.
constexpr auto kSpinTime = std::chrono::microseconds(20);

struct Block {
    std::vector<uint8_t> bytes;
};

// One queue entry: a block to paint, or (block == nullptr) the end of a run.
struct Item {
    Block* block = nullptr;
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

struct solkat_fftworker_s {
    solkat_wfview view = nullptr;
    std::vector<std::thread> threads;

    std::mutex mutex;
    std::condition_variable wake; // the thread: an item is queued, or stop
    std::condition_variable room; // feeders: the queue has room again
    std::condition_variable drained; // the run's end marker: every earlier block is painted
    bool stop = false;               // guarded by mutex
    bool barrier = false;            // a run's end waits for blocks in flight; nothing is taken meanwhile
    int inFlight = 0;                // blocks taken by a thread and not yet painted
    std::vector<Item> ring;       // circular queue, grown by the feeders only
    size_t head = 0;
    size_t count = 0;
    std::atomic<size_t> pending{0}; // count, readable without the lock (idle threads poll it)
    uint64_t queuedBytes = 0; // as the program counts them (16 per sample)
    std::vector<std::unique_ptr<Block>> blocks;
    std::vector<Block*> freeBlocks;

    std::atomic<int64_t> waiting{0};
    std::atomic<int64_t> completions{0};
    int threadCount = 1;
};

namespace {

void pushItem(solkat_fftworker_s* q, const Item& it)
{
    if (q->count == q->ring.size()) {
        std::vector<Item> grown(std::max<size_t>(16, q->ring.size() * 2));
        for (size_t i = 0; i < q->count; ++i)
            grown[i] = q->ring[(q->head + i) % q->ring.size()];
        q->ring.swap(grown);
        q->head = 0;
    }
    q->ring[(q->head + q->count) % q->ring.size()] = it;
    ++q->count;
    q->pending.store(q->count, std::memory_order_relaxed);
}

Item popItem(solkat_fftworker_s* q)
{
    Item it = q->ring[q->head];
    q->head = (q->head + 1) % q->ring.size();
    --q->count;
    q->pending.store(q->count, std::memory_order_relaxed);
    return it;
}

Block* takeBlock(solkat_fftworker_s* q, size_t bytes)
{
    Block* b = nullptr;
    if (!q->freeBlocks.empty()) {
        b = q->freeBlocks.back();
        q->freeBlocks.pop_back();
    } else {
        q->blocks.push_back(std::make_unique<Block>());
        b = q->blocks.back().get();
    }
    if (b->bytes.size() < bytes)
        b->bytes.resize(bytes);
    return b;
}

void releaseSpareBlocks(solkat_fftworker_s* q)
{
    while (q->freeBlocks.size() > kKeptBlocks) {
        Block* b = q->freeBlocks.back();
        q->freeBlocks.pop_back();
        q->blocks.erase(std::find_if(q->blocks.begin(), q->blocks.end(), [b](const auto& p) { return p.get() == b; }));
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

void paint(solkat_fftworker_s* q, Transform& t, const Item& it)
{
    if (!prepareLength(t, it.n)) {
        solkat::logLine("waterfall: no transform of length " + std::to_string(it.n));
        return;
    }
    solkat_powerbins_execute(t.bins, it.word, it.block->bytes.data(), t.power.data());
    solkat_wfview_put_row(q->view, it.generation, it.row, t.power.data(), it.n);
}

void finishBatch(solkat_fftworker_s* q, const std::vector<Item>& batch)
{
    std::lock_guard<std::mutex> lock(q->mutex);
    for (const Item& it : batch) {
        q->freeBlocks.push_back(it.block);
        q->queuedBytes -= uint64_t(16) * static_cast<uint64_t>(it.n);
    }
    const int done = static_cast<int>(batch.size());
    q->waiting.fetch_sub(done);
    q->inFlight -= done;
    if (q->inFlight == 0)
        q->drained.notify_all();
    q->room.notify_all();
}

// A run's end: blocks queued before it may still be painted by the other
// threads; its completion counts only once they are done.
void finishRun(solkat_fftworker_s* q, std::unique_lock<std::mutex>& lock)
{
    q->barrier = true;
    q->drained.wait(lock, [q] { return q->stop || q->inFlight == 0; });
    q->barrier = false;
    q->completions.fetch_add(1);
    q->wake.notify_all();
}

inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Polls for a queued item a short while; true when one (or stop) came.
bool spinForWork(solkat_fftworker_s* q)
{
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (q->pending.load(std::memory_order_relaxed) > 0)
                return true;
            cpuRelax();
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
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

void threadMain(solkat_fftworker_s* q)
{
    Transform t;
    std::vector<Item> batch;
    batch.reserve(64);
    for (;;) {
        if (q->pending.load(std::memory_order_relaxed) == 0)
            spinForWork(q);
        batch.clear();
        {
            std::unique_lock<std::mutex> lock(q->mutex);
            q->wake.wait(lock, [q] { return q->stop || (q->count > 0 && !q->barrier); });
            if (q->stop)
                return;
            if (!q->ring[q->head].block) {
                popItem(q);
                finishRun(q, lock);
                continue;
            }
            takeBatch(q, batch);
        }
        for (const Item& it : batch) {
            try {
                paint(q, t, it);
            } catch (...) {
                solkat::logLine("waterfall: row " + std::to_string(it.row) + " not painted");
            }
        }
        finishBatch(q, batch);
    }
}

int threadCount()
{
    // Rows are independent; a few threads keep a load ahead of a single
    // transform without taking the whole machine from the playback.
    const unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw / 2, 1u, 4u));
}

}

solkat_fftworker solkat_fftworker_create(solkat_wfview _view, int _threads)
{
    if (!_view)
        return nullptr;
    auto q = new solkat_fftworker_s;
    q->view = _view;
    q->ring.resize(64);
    q->freeBlocks.reserve(64);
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
    delete _q;
}

int solkat_fftworker_run_begin(solkat_fftworker _q)
{
    // Nothing to start: the thread lives as long as the worker. A begin while
    // another run goes on is the same as one without.
    return _q ? 0 : -1;
}

int solkat_fftworker_run_end(solkat_fftworker _q)
{
    if (!_q)
        return -1;
    {
        std::lock_guard<std::mutex> lock(_q->mutex);
        pushItem(_q, Item{});
        releaseSpareBlocks(_q);
    }
    _q->wake.notify_one();
    return 0;
}

int solkat_fftworker_process(solkat_fftworker _q, int32_t _fftLength, const void* _block, int32_t _row,
                             uint32_t _bits, bool _floatSamples)
{
    if (!_q || !_block || _fftLength < 1 || _fftLength > solkat::kMaxFftLength || _row < 0)
        return -1;
    const solkat::SampleWord word = solkat::sampleWordFor(_bits, _floatSamples);
    const size_t bytes = solkat::complexSampleBytes(word) * static_cast<size_t>(_fftLength);
    if (bytes == 0)
        return -1;
    const uint64_t counted = uint64_t(16) * static_cast<uint64_t>(_fftLength);
    Block* b = nullptr;
    {
        std::unique_lock<std::mutex> lock(_q->mutex);
        _q->room.wait(lock, [&] { return _q->stop || _q->queuedBytes == 0 || _q->queuedBytes + counted <= kQueueLimitBytes; });
        if (_q->stop)
            return -1;
        b = takeBlock(_q, bytes);
        _q->queuedBytes += counted;
    }
    // The copy runs unlocked so the thread keeps painting meanwhile.
    std::memcpy(b->bytes.data(), _block, bytes);
    Item it;
    it.block = b;
    it.row = _row;
    it.n = _fftLength;
    it.word = word;
    it.generation = solkat_wfview_generation(_q->view);
    {
        std::lock_guard<std::mutex> lock(_q->mutex);
        pushItem(_q, it);
        _q->waiting.fetch_add(1);
    }
    _q->wake.notify_one();
    return 0;
}

int64_t solkat_fftworker_num_waiting(solkat_fftworker _q)
{
    return _q ? _q->waiting.load() : 0;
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
