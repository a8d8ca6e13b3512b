#pragma once
// ViewLock: the waterfall view's reader-writer lock. The FFT worker's
// threads paint rows under the shared side, all at once; the GUI thread's
// calls that change or read the whole view (bitmap, range, replot, copy)
// take the exclusive side. A waiting writer stops new readers, so a replot
// during a long load waits for the rows in flight only, not for the load.
// Meets the standard's SharedMutex requirements (std::shared_lock works).
//
// Readers take one of several locks, chosen by thread, each on a cache line
// of its own: a row costs a few microseconds, and one lock taken by every
// row of every thread would bounce between their cores. A writer takes all.
#include <pthread.h>

#include <array>
#include <atomic>
#include <cstddef>

class ViewLock {
public:
    ViewLock()
    {
        pthread_rwlockattr_t attr;
        pthread_rwlockattr_init(&attr);
#ifdef __GLIBC__
        pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
#endif
        for (Shard& s : shards_)
            pthread_rwlock_init(&s.lock, &attr);
        pthread_rwlockattr_destroy(&attr);
    }
    ~ViewLock()
    {
        for (Shard& s : shards_)
            pthread_rwlock_destroy(&s.lock);
    }
    ViewLock(const ViewLock&) = delete;
    ViewLock& operator=(const ViewLock&) = delete;

    // In shard order, as every writer does, so two writers cannot deadlock.
    void lock()
    {
        for (Shard& s : shards_)
            pthread_rwlock_wrlock(&s.lock);
    }
    void unlock()
    {
        for (Shard& s : shards_)
            pthread_rwlock_unlock(&s.lock);
    }
    void lock_shared() { pthread_rwlock_rdlock(&shards_[threadShard()].lock); }
    void unlock_shared() { pthread_rwlock_unlock(&shards_[threadShard()].lock); }

private:
    static constexpr size_t kShards = 8;
    struct alignas(64) Shard {
        pthread_rwlock_t lock;
    };

    // The calling thread's shard, the same for all its calls.
    static size_t threadShard()
    {
        static std::atomic<size_t> next{0};
        thread_local const size_t shard = next.fetch_add(1, std::memory_order_relaxed) % kShards;
        return shard;
    }

    std::array<Shard, kShards> shards_;
};
