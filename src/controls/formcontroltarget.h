#pragma once
// A form control as a splitter moves it: its place in window content
// coordinates.
#include "controls/splittertarget.h"
#include "platform/gui/formcontrol.h"

class FormControlTarget : public SplitterTarget {
public:
    explicit FormControlTarget(FormControl& c) : c_(c) {}
    int64_t left() const override { return c_.controlLeft(); }
    int64_t top() const override { return c_.controlTop(); }
    int64_t width() const override { return c_.controlWidth(); }
    int64_t height() const override { return c_.controlHeight(); }
    void setLeft(int64_t v) override { c_.setControlLeft(v); }
    void setTop(int64_t v) override { c_.setControlTop(v); }
    void setWidth(int64_t v) override { c_.setControlWidth(v); }
    void setHeight(int64_t v) override { c_.setControlHeight(v); }

private:
    FormControl& c_;
};
