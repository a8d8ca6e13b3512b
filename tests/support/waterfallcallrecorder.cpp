#include "support/waterfallcallrecorder.h"

#include "dsp/solkatlibrary.h"

namespace {
WaterfallCallRecorder* current = nullptr;

void recordColorMode(int64_t colour)
{
    if (current)
        current->colorModes.push_back(colour);
}

void recordReplot(double minDb, double maxDb)
{
    if (current)
        current->replots.push_back({minDb, maxDb});
}

void* address(void (*f)(int64_t)) { return reinterpret_cast<void*>(f); }
void* address(void (*f)(double, double)) { return reinterpret_cast<void*>(f); }
}

WaterfallCallRecorder::WaterfallCallRecorder()
{
    current = this;
    dsp::SolkatLibrary::instance().replaceForTesting("set_color_mode", address(recordColorMode));
    dsp::SolkatLibrary::instance().replaceForTesting("ReplotWaterfallFromData", address(recordReplot));
}

WaterfallCallRecorder::~WaterfallCallRecorder()
{
    dsp::SolkatLibrary::instance().replaceForTesting("set_color_mode", nullptr);
    dsp::SolkatLibrary::instance().replaceForTesting("ReplotWaterfallFromData", nullptr);
    current = nullptr;
}

void WaterfallCallRecorder::clear()
{
    colorModes.clear();
    replots.clear();
}
