#pragma once
// One multi-file waterfall run: the list and geometry as Process saw them
// (Add and Clear during the run change only the window's list), the composed
// picture, the bitmap libsolkat paints one recording into, and that
// recording's feeder. The window's 100 ms timer calls step(): one recording
// at a time, in list order, each recording's rows copied into the composed
// picture once libsolkat reports its run complete.
//
// libsolkat has one bitmap and one FFT worker: start() claims them for the
// run (refused while the main window loads), and the end of the run gives
// them back. A cancelled run gives the bitmap back at once and keeps its
// share of the claim until the worker's report of its feeder's run has been
// taken (see CancelledRuns). All of this runs on the GUI thread; only the
// feeder's thread reads the recording, and it touches nothing else here.
#include "multiwaterfall/imagegeometry.h"
#include "multiwaterfall/listedrecording.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class RecordingFileClass;
namespace dsp {
class WaterfallFeeder;
}

namespace multiwaterfall {

class MultiWaterfallRun {
public:
    struct Settings {
        int32_t fftLength = 8192;
        double minDb = -120, maxDb = -40;
    };

    MultiWaterfallRun(std::vector<ListedRecording> list, const ImageGeometry& geometry, const Settings& settings);
    ~MultiWaterfallRun();
    MultiWaterfallRun(const MultiWaterfallRun&) = delete;
    MultiWaterfallRun& operator=(const MultiWaterfallRun&) = delete;

    // Claims libsolkat's waterfall, makes both pictures (black), draws the
    // frequency band and registers the bitmap; while a cancelled run's
    // feeder may still queue blocks, the bitmap waits for step(). Empty
    // when the run can go on, else the message that says why not (nothing
    // is left claimed).
    QString start();

    // Advances the run: registers the bitmap once no cancelled run's feeder
    // goes on, then places a recording once its feeder is done and the
    // worker's report of that feeder's own run has been taken (by any poll:
    // the window's, the main window's, CancelledRuns'); `completion`, the
    // application's flag that a report came, is cleared then. Returns the
    // window title.
    QString step(bool& completion);
    bool finished() const { return finished_; }

    // Ends the run where it stands, without waiting: the feeder asked to
    // stop, the bitmap unregistered, both pictures released. Until
    // settled(), the run keeps its share of the waterfall claim.
    void cancel();
    // Whether a cancelled run is over: its feeder's thread has ended and
    // the worker's report of its run has been taken, by whoever polled.
    // Then the feeder is joined and the run's share of the claim given back.
    bool settled();
    // Whether the feeder may still hand the worker blocks.
    bool feeding() const;

    QImage& composed() { return composed_; }
    const ImageGeometry& geometry() const { return geometry_; }
    // Recordings that no longer opened or held no samples, in list order.
    const QStringList& skipped() const { return skipped_; }

private:
    bool registerBitmap();
    QString startRecording();
    void placeRecording();
    void unregisterBitmap();
    void dropClaim();

    const std::vector<ListedRecording> list_;
    const ImageGeometry geometry_;
    const Settings settings_;
    QImage composed_;
    QImage bitmap_;
    size_t index_ = 0;
    int64_t rowsToClear_ = 0;  // rows of the bitmap the last recording painted
    std::shared_ptr<RecordingFileClass> recording_;
    std::unique_ptr<dsp::WaterfallFeeder> feeder_;
    uint64_t recordingRows_ = 0;
    bool claimed_ = false;
    bool registered_ = false;
    bool finished_ = false;
    QStringList skipped_;
};

// A black picture of `width` x `height` pixels, its memory zeroed by the
// system (no fill pass); a null picture when it cannot be had.
QImage zeroedPicture(int64_t width, int64_t height);

// The composed picture's frequency band for a recording's band.
void drawFrequencyBand(QImage& composed, int64_t imageWidth, uint64_t centreHz, uint64_t bandwidthHz);

}  // namespace multiwaterfall
