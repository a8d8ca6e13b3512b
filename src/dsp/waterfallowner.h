#pragma once
// libsolkat keeps one waterfall bitmap and one FFT worker for the whole
// process, so one waterfall run at a time: the main window's load of a
// recording or chain, or a multi-file run. The user that starts a run claims
// the worker first and releases it when its run is handed over or cancelled.
// libsolkat's completion poll (the main window's tick) gives each completion
// to the holder.
#include <atomic>

namespace dsp {

enum class WaterfallUser { None, MainWindowLoad, MultiFileRun };

class WaterfallOwner {
public:
    static WaterfallOwner& instance();

    // True when `user` now holds the worker (it was free, or `user` held it).
    bool claim(WaterfallUser user);
    // Frees the worker if `user` holds it; otherwise nothing changes.
    void release(WaterfallUser user);
    WaterfallUser holder() const { return holder_.load(); }

    // Tests: frees the worker whoever holds it.
    void resetForTesting() { holder_.store(WaterfallUser::None); }

private:
    WaterfallOwner() = default;
    std::atomic<WaterfallUser> holder_{WaterfallUser::None};
};

}
