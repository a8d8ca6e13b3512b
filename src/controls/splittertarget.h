#pragma once
// A control that a splitter moves or resizes: its place and size in the
// coordinates of its window.
#include <cstdint>

class SplitterTarget {
public:
    virtual ~SplitterTarget() = default;
    virtual int64_t left() const = 0;
    virtual int64_t top() const = 0;
    virtual int64_t width() const = 0;
    virtual int64_t height() const = 0;
    virtual void setLeft(int64_t v) = 0;
    virtual void setTop(int64_t v) = 0;
    virtual void setWidth(int64_t v) = 0;
    virtual void setHeight(int64_t v) = 0;
};
