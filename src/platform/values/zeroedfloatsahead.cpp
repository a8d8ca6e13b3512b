#include "platform/values/zeroedfloatsahead.h"

#include <system_error>
#include <utility>

namespace {

constexpr size_t kPageBytes = 4096;

// Writes a zero into every page of the block (it is zero already), so the
// system maps each page now; ends early when asked to stop.
void faultIn(ZeroedFloats& block, const std::atomic<bool>& stop)
{
    auto* bytes = reinterpret_cast<volatile unsigned char*>(block.data());
    const size_t size = block.size() * sizeof(float);
    for (size_t at = 0; at < size; at += kPageBytes) {
        if ((at & ((size_t(1) << 20) - 1)) == 0 && stop.load(std::memory_order_relaxed))
            return;
        bytes[at] = 0;
    }
}

}

void ZeroedFloatsAhead::start(size_t count)
{
    cancel();
    stop_.store(false);
    count_ = count;
    try {
        thread_ = std::thread([this, count] {
            block_ = ZeroedFloats(count);
            faultIn(block_, stop_);
        });
    } catch (const std::system_error&) {
        count_ = 0;  // no thread to be had: take() allocates as it would have
    }
}

ZeroedFloats ZeroedFloatsAhead::take(size_t count)
{
    // Pages not faulted in yet are left to the caller's first writes:
    // waiting for them here would cost the same.
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
    ZeroedFloats block = std::move(block_);
    const bool fits = count_ == count && block.size() == count;
    count_ = 0;
    return fits ? std::move(block) : ZeroedFloats(count);
}

void ZeroedFloatsAhead::cancel()
{
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
    block_ = ZeroedFloats();
    count_ = 0;
}
