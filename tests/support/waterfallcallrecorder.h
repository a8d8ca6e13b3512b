#pragma once
// Records the waterfall colouring calls the program makes into libsolkat
// (set_color_mode, ReplotWaterfallFromData) instead of making them, while
// one recorder lives. One at a time, GUI thread only.
#include <cstdint>
#include <vector>

class WaterfallCallRecorder {
public:
    struct Replot {
        double minDb;
        double maxDb;
    };

    WaterfallCallRecorder();
    ~WaterfallCallRecorder();
    WaterfallCallRecorder(const WaterfallCallRecorder&) = delete;
    WaterfallCallRecorder& operator=(const WaterfallCallRecorder&) = delete;

    std::vector<int64_t> colorModes;
    std::vector<Replot> replots;

    void clear();
};
