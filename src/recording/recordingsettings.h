#pragma once
// The settings the recording layer reads: the forced format, the per-format
// data offsets, the bandwidth percentage and the UTC offset. The application
// object keeps its `prefs...` values here so that the readers, which also run
// on the waterfall feeder thread, see them without touching GUI objects.
// Every value is atomic: the GUI thread writes them while a feeder may read.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class RecordingSettings {
public:
    static constexpr int kDataOffsetCount = 101;  // indices 0..100

    // Forced format: 0 Auto, 1 Gqrx, 2 Perseus, 3 RF Space, 4 SDR Console,
    // 5 SDR Console RF64, 6 SDR#, 7 SDR# Baseband Recorder, 8 Studio1,
    // 9 Studio1 Format 2, 10 WinRadio, 11 Elad, 12 Linrad.
    std::atomic<int64_t> prefsFileType{0};
    // Percentage of the sample rate shown as bandwidth; 0 keeps the reader's.
    std::atomic<double> prefsBandwidthPercent{0.0};
    // Whole hours added by the readers that take a UTC offset.
    std::atomic<int64_t> prefsUtcOffset{0};

    int64_t dataOffset(int index) const;
    void setDataOffset(int index, int64_t bytes);

    void reset();

private:
    std::array<std::atomic<int64_t>, kDataOffsetCount> prefsDataOffsets_{};
};

// Index of each format in the data-offset table.
enum DataOffsetIndex : int {
    kOffsetElad = 0,
    kOffsetKiwiFileBrowser = 1,
    kOffsetKiwiRecorder = 2,
    kOffsetPerseus = 3,
    kOffsetRfSpace = 4,
    kOffsetSdrConsole = 5,
    kOffsetSdrSharp = 6,
    kOffsetSdrSharpBaseband = 7,
    kOffsetStudio1 = 8,
    kOffsetStudio1Format2 = 9,
    kOffsetLinrad = 10,
    kOffsetSdrpp = 11,
    kOffsetSdrConnect = 12,
};

// The one settings object of the process.
RecordingSettings& recordingSettings();

// Messages the recording layer wants a person to see (modal message box in
// the GUI). The GUI installs a sink that posts to its own thread; the
// default writes to stderr. Callers check `silent` before calling.
void showRecordingMessage(const std::string& text);
void setRecordingMessageSink(std::function<void(const std::string&)> sink);

// The debug sink: takes a trace line and discards it.
void writeDebugMessage(const std::string& text);
