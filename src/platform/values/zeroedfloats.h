#pragma once
// A block of floats that starts all zero, taken zeroed from the system
// (calloc) so a large block costs no fill loop; empty when the memory could
// not be had. Move-only.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>

class ZeroedFloats {
public:
    ZeroedFloats() = default;
    explicit ZeroedFloats(size_t count)
        : values_(count > 0 ? static_cast<float*>(std::calloc(count, sizeof(float))) : nullptr),
          size_(values_ ? count : 0)
    {
    }
    ZeroedFloats(ZeroedFloats&& other) noexcept
        : values_(std::move(other.values_)), size_(std::exchange(other.size_, 0))
    {
    }
    ZeroedFloats& operator=(ZeroedFloats&& other) noexcept
    {
        values_ = std::move(other.values_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    float* data() { return values_.get(); }
    const float* data() const { return values_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    float& operator[](size_t i) { return values_.get()[i]; }
    const float& operator[](size_t i) const { return values_.get()[i]; }
    const float* begin() const { return data(); }
    const float* end() const { return data() + size_; }
    operator std::span<const float>() const { return {data(), size_}; }

private:
    struct Free {
        void operator()(float* p) const { std::free(p); }
    };
    std::unique_ptr<float, Free> values_;
    size_t size_ = 0;
};
