#pragma once
// Where the main window opens: the place and size saved at the last quit,
// when that place still lies within the bounds of the screens attached now
// (give or take 100 pixels); each value is applied under its own threshold.
// With no saved size the window keeps its place and records it instead.
#include "platform/services/screenprovider.h"

#include <cstdint>
#include <optional>

class KWindow;

class SavedGeometry {
public:
    static constexpr int64_t kScreenMargin = 100;
    static constexpr int64_t kOffScreen = -99999;
    static constexpr int64_t kLowestTop = 40;
    static constexpr int64_t kSmallestSize = 101;

    struct Values {
        int64_t width = 0, height = 0, left = 0, top = 0;
    };
    // What to do with the window: record its current geometry as the saved
    // one, or set the values present (absent ones keep the design value).
    struct Placement {
        bool recordCurrent = false;
        std::optional<int64_t> left, top, width, height;
    };

    // Where the saved values live (the application's four values).
    struct Store {
        int64_t& width;
        int64_t& height;
        int64_t& left;
        int64_t& top;
    };

    static Placement placement(const Values& saved, const QList<ScreenBounds>& screens);

    // Applies the placement to the window's content area, or records the
    // window's geometry into `saved` when nothing is saved.
    static void restore(KWindow& w, Store saved, const QList<ScreenBounds>& screens);
    // The window's content geometry into `saved`.
    static void record(const KWindow& w, Store saved);
    // The rectangle around all screens and the point 0, 0.
    static ScreenBounds bounds(const QList<ScreenBounds>& screens);
};
