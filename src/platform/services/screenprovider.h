#pragma once
// The screens of the desktop, each with its full bounds (not the area left
// free by panels), in desktop coordinates. Injectable, so the placement of
// windows can be tested against any arrangement of screens.
#include <QList>
#include <cstdint>

struct ScreenBounds {
    int64_t left = 0;
    int64_t top = 0;
    int64_t width = 0;
    int64_t height = 0;
};

class ScreenProvider {
public:
    virtual ~ScreenProvider() = default;
    virtual QList<ScreenBounds> screens() const = 0;

    static ScreenProvider& current();
    static ScreenProvider* install(ScreenProvider* provider);
};
