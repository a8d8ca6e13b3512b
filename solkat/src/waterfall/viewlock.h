#pragma once
// ViewLock: the waterfall view's reader-writer lock. The FFT worker's
// threads paint rows under the shared side, all at once; the GUI thread's
// calls that change or read the whole view (bitmap, range, replot, copy)
// take the exclusive side. A waiting writer stops new readers, so a replot
// during a long load waits for the rows in flight only, not for the load.
// Meets the standard's SharedMutex requirements (std::shared_lock works).
#include <pthread.h>

class ViewLock {
public:
    ViewLock()
    {
        pthread_rwlockattr_t attr;
        pthread_rwlockattr_init(&attr);
#ifdef __GLIBC__
        pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
#endif
        pthread_rwlock_init(&lock_, &attr);
        pthread_rwlockattr_destroy(&attr);
    }
    ~ViewLock() { pthread_rwlock_destroy(&lock_); }
    ViewLock(const ViewLock&) = delete;
    ViewLock& operator=(const ViewLock&) = delete;

    void lock() { pthread_rwlock_wrlock(&lock_); }
    void unlock() { pthread_rwlock_unlock(&lock_); }
    void lock_shared() { pthread_rwlock_rdlock(&lock_); }
    void unlock_shared() { pthread_rwlock_unlock(&lock_); }

private:
    pthread_rwlock_t lock_;
};
