#pragma once
// Single-producer single-consumer ring of audio samples: the playback worker
// writes, the sound callback (or the null output) reads. Neither side locks or
// allocates; the storage is sized once at construction.
#include <atomic>
#include <cstddef>
#include <vector>

namespace solkat {

class AudioRing {
public:
    // capacity : samples the ring holds, capacity > 0
    explicit AudioRing(size_t capacity) : buf_(capacity + 1) {}

    size_t capacity() const { return buf_.size() - 1; }

    size_t readable() const
    {
        if (discardPending())
            return 0;
        const size_t w = write_.load(std::memory_order_acquire);
        const size_t r = read_.load(std::memory_order_relaxed);
        return w >= r ? w - r : w + buf_.size() - r;
    }

    size_t writable() const
    {
        if (discardPending())
            return 0;
        const size_t w = write_.load(std::memory_order_relaxed);
        const size_t r = read_.load(std::memory_order_acquire);
        const size_t used = w >= r ? w - r : w + buf_.size() - r;
        return capacity() - used;
    }

    // Producer side: writes up to n samples, returns how many were taken.
    size_t write(const float* x, size_t n)
    {
        if (discardPending())
            return 0;
        size_t w = write_.load(std::memory_order_relaxed);
        const size_t r = read_.load(std::memory_order_acquire);
        const size_t used = w >= r ? w - r : w + buf_.size() - r;
        const size_t room = capacity() - used;
        if (n > room)
            n = room;
        for (size_t i = 0; i < n; ++i) {
            buf_[w] = x[i];
            if (++w == buf_.size())
                w = 0;
        }
        write_.store(w, std::memory_order_release);
        return n;
    }

    // Consumer side: reads up to n samples, returns how many were read.
    size_t read(float* y, size_t n)
    {
        size_t r = read_.load(std::memory_order_relaxed);
        const size_t w = write_.load(std::memory_order_acquire);
        if (discard_.exchange(false, std::memory_order_acq_rel))
            r = w;
        const size_t avail = w >= r ? w - r : w + buf_.size() - r;
        if (n > avail)
            n = avail;
        for (size_t i = 0; i < n; ++i) {
            y[i] = buf_[r];
            if (++r == buf_.size())
                r = 0;
        }
        read_.store(r, std::memory_order_release);
        return n;
    }

    // Either side: asks the consumer to drop everything queued at its next
    // read (a new run, a seek, a pause), so old audio is not heard late.
    void requestDiscard() { discard_.store(true, std::memory_order_release); }
    bool discardPending() const { return discard_.load(std::memory_order_acquire); }

private:
    std::vector<float> buf_;
    std::atomic<size_t> write_{0};
    std::atomic<size_t> read_{0};
    std::atomic<bool> discard_{false};
};

}
