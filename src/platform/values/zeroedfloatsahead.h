#pragma once
// A ZeroedFloats block made ready ahead of its use on a thread of its own:
// taken from the system and every page written once, so that the thread
// that later fills it (the GUI thread, at the end of a waterfall load)
// pays neither the allocation nor a page fault per 4 KiB.
#include "platform/values/zeroedfloats.h"

#include <atomic>
#include <cstddef>
#include <thread>

class ZeroedFloatsAhead {
public:
    ZeroedFloatsAhead() = default;
    ~ZeroedFloatsAhead() { cancel(); }
    ZeroedFloatsAhead(const ZeroedFloatsAhead&) = delete;
    ZeroedFloatsAhead& operator=(const ZeroedFloatsAhead&) = delete;

    // Starts making a block of `count` floats; one made or being made before
    // is dropped.
    void start(size_t count);
    // The block of `count` floats: the one made ahead when it has that size
    // (its making ended where it stands), else a fresh one. Empty when the
    // memory cannot be had.
    ZeroedFloats take(size_t count);
    // Stops the making and drops the block.
    void cancel();

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    ZeroedFloats block_;  // the thread's until it is joined
    size_t count_ = 0;
};
