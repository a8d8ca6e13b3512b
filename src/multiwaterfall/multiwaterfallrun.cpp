#include "multiwaterfall/multiwaterfallrun.h"

#include "dsp/plainrecordingblocks.h"
#include "dsp/solkatcalls.h"
#include "dsp/waterfallfeeder.h"
#include "dsp/waterfallowner.h"
#include "mainwindow/folderitem.h"
#include "mainwindow/frequencyaxisticks.h"
#include "mainwindow/waterfalltitles.h"
#include "multiwaterfall/cancelledruns.h"
#include "multiwaterfall/frequencyaxis.h"
#include "multiwaterfall/listnotes.h"
#include "recording/recordingfileclass.h"

#include <QPainter>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace multiwaterfall {

namespace {

// Multi-file runs holding the waterfall claim: the running one and the
// cancelled ones still kept. The last to go gives the claim back.
std::atomic<int> claimShares{0};

bool takeClaimShare()
{
    if (!dsp::WaterfallOwner::instance().claim(dsp::WaterfallUser::MultiFileRun))
        return false;
    claimShares.fetch_add(1);
    return true;
}

void dropClaimShare()
{
    if (claimShares.fetch_sub(1) == 1)
        dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MultiFileRun);
}

}  // namespace

QImage zeroedPicture(int64_t width, int64_t height)
{
    uint64_t bytes = 0;
    if (width < 1 || height < 1 || width > kWidestImage || height > INT32_MAX ||
        __builtin_mul_overflow(uint64_t(width) * 4, uint64_t(height), &bytes))
        return {};
    void* memory = std::calloc(bytes, 1);
    if (!memory)
        return {};
    // Not shared and never detached: libsolkat keeps the row-0 address.
    return QImage(static_cast<uchar*>(memory), int(width), int(height), qsizetype(width) * 4, QImage::Format_RGB32,
                  [](void* m) { std::free(m); }, memory);
}

void drawFrequencyBand(QImage& composed, int64_t imageWidth, uint64_t centreHz, uint64_t bandwidthHz)
{
    const double width = double(imageWidth);
    const double spanKHz = double(bandwidthHz) / 1000;
    const double lowKHz = (double(centreHz) - double(bandwidthHz) * 0.5) / 1000;
    std::vector<FrequencyTick> ticks;
    for (int64_t kHz : FrequencyAxisTicks::ticksForAxis(width, centreHz, bandwidthHz)) {
        const double x = (double(kHz) - lowKHz) * (width / spanKHz);
        if (x >= 2 && x <= width - 8)
            ticks.push_back({kHz, x});
    }
    drawFrequencyAxis(composed, imageWidth, ticks);
}

MultiWaterfallRun::MultiWaterfallRun(std::vector<ListedRecording> list, const ImageGeometry& geometry,
                                     const Settings& settings)
    : list_(std::move(list)), geometry_(geometry), settings_(settings)
{
}

MultiWaterfallRun::~MultiWaterfallRun()
{
    cancel();
    feeder_.reset();  // joins
    dropClaim();
}

QString MultiWaterfallRun::start()
{
    if (list_.empty()) {
        finished_ = true;
        return {};
    }
    if (!takeClaimShare())
        return QStringLiteral("A waterfall is being made in the main window. Try again when it is complete.");
    claimed_ = true;
    composed_ = zeroedPicture(geometry_.composedWidth(), geometry_.composedHeight());
    bitmap_ = zeroedPicture(geometry_.imageWidth, geometry_.recordingRows());
    if (composed_.isNull() || bitmap_.isNull()) {
        bitmap_ = QImage();
        composed_ = QImage();
        dropClaim();
        return QStringLiteral("There is not enough memory for a waterfall picture of ") + QString::number(geometry_.composedWidth()) +
               QStringLiteral(" x ") + QString::number(geometry_.composedHeight()) +
               QStringLiteral(" pixels. Reduce the image width or raise the seconds per line.");
    }
    const ListedRecording& first = list_.front();
    drawFrequencyBand(composed_, geometry_.imageWidth, first.centreHz, first.bandwidthHz);
    registerBitmap();
    return {};
}

// Hands libsolkat the bitmap, unless a cancelled run's feeder may still
// queue a block: the worker would paint it into this bitmap, with that
// run's row numbers.
bool MultiWaterfallRun::registerBitmap()
{
    if (registered_ || CancelledRuns::instance().feeding())
        return registered_;
    const ListedRecording& first = list_.front();
    dsp::SetWaterfallBitmap(bitmap_.bits(), bitmap_.bytesPerLine(), 4, geometry_.imageWidth, bitmap_.height(),
                            int64_t(first.bandwidthHz), settings_.minDb, settings_.maxDb);
    dsp::set_up_display_fft(settings_.fftLength, int32_t(first.sampleRate));
    registered_ = true;
    return true;
}

QString MultiWaterfallRun::step(bool& completion)
{
    if (!finished_ && !registerBitmap())
        return QStringLiteral("Waiting for the cancelled run to stop");
    while (!finished_ && !feeder_) {
        const QString title = startRecording();
        if (!title.isEmpty())
            return title;
    }
    if (finished_)
        return QStringLiteral("Finished processing I/Q files");
    const QString name = displayName(list_[index_].file);
    // Only this recording's own report says its rows are all painted: a
    // report taken meanwhile can be a cancelled run's, which comes later
    // than the cancel and would have the rows copied half painted.
    if (!feeder_->done.load() || !dsp::fftRunReported(feeder_->runNumber.load()))
        return WaterfallTitles::chainLoading(index_, list_.size(), name, feeder_->rowNumber.load(), recordingRows_);
    completion = false;
    placeRecording();
    return QStringLiteral("File ") + QString::number(index_) + QStringLiteral(" of ") +
           QString::number(list_.size()) + QStringLiteral(" placed");
}

// Opens the recording at index_ and starts its feeder; the title, or empty
// when the recording was skipped (index_ then names the next one).
QString MultiWaterfallRun::startRecording()
{
    if (index_ >= list_.size()) {
        finished_ = true;
        unregisterBitmap();
        dropClaim();
        return {};
    }
    const ListedRecording& listed = list_[index_];
    auto rec = std::make_shared<RecordingFileClass>();
    rec->silent = true;
    rec->OpenFile(listed.file);
    rec->PrintFileInfo();
    if (!rec->ReadStream || rec->numberSeconds == 0 || rec->avg_bytes_per_sec == 0) {
        skipped_ << displayName(listed.file);
        ++index_;
        return {};
    }
    // An unfed row must not show the previous recording's line.
    if (rowsToClear_ > 0)
        std::memset(bitmap_.bits(), 0, size_t(bitmap_.bytesPerLine()) * size_t(std::min<int64_t>(rowsToClear_, bitmap_.height())));
    dsp::SetSampleEncoding(rec->floatSamples() ? 1 : 0);
    recording_ = rec;
    recordingRows_ = (rec->numberSeconds + uint64_t(geometry_.secsPerLine) - 1) / uint64_t(geometry_.secsPerLine);
    feeder_ = std::make_unique<dsp::WaterfallFeeder>(std::make_unique<dsp::PlainRecordingBlocks>(rec),
                                                     uint64_t(settings_.fftLength), uint64_t(geometry_.secsPerLine));
    feeder_->start();
    return QStringLiteral("Starting file ") + displayName(listed.file);
}

// Copies the finished recording's rows into the composed picture, clipped
// to the waterfall area; a later recording overwrites an earlier one.
void MultiWaterfallRun::placeRecording()
{
    feeder_->stopAndJoin();
    const int64_t lines = int64_t(feeder_->rowNumber.load());
    feeder_.reset();
    recording_.reset();
    const ListedRecording& listed = list_[index_];
    const RowCopy copy = clipRows(firstRowOf(double(listed.start), geometry_.firstTimestamp, geometry_.secsPerLine),
                                  lines, bitmap_.height(), geometry_.imageHeight);
    const size_t rowBytes = size_t(geometry_.imageWidth) * 4;
    for (int64_t r = 0; r < copy.rows; ++r)
        std::memcpy(composed_.scanLine(int(copy.destRow + r)), bitmap_.constScanLine(int(copy.sourceRow + r)), rowBytes);
    rowsToClear_ = std::min<int64_t>(lines, bitmap_.height());
    ++index_;
}

void MultiWaterfallRun::cancel()
{
    // The worker passes over the queued rows of an unregistered bitmap, so
    // the report of the feeder's run comes soon unless the worker is stuck.
    if (feeder_)
        feeder_->requestStop();
    unregisterBitmap();
    composed_ = QImage();
    recording_.reset();
    if (!feeder_)
        dropClaim();
}

bool MultiWaterfallRun::settled()
{
    if (feeder_) {
        // The run's number is set before done.
        if (!feeder_->done.load() || !dsp::fftRunReported(feeder_->runNumber.load()))
            return false;
        feeder_->stopAndJoin();
        feeder_.reset();
    }
    dropClaim();
    return true;
}

bool MultiWaterfallRun::feeding() const
{
    return feeder_ && !feeder_->done.load();
}

void MultiWaterfallRun::unregisterBitmap()
{
    // libsolkat keeps the bitmap's address until it is told otherwise.
    if (registered_)
        dsp::SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, settings_.minDb, settings_.maxDb);
    registered_ = false;
    bitmap_ = QImage();
}

void MultiWaterfallRun::dropClaim()
{
    if (claimed_)
        dropClaimShare();
    claimed_ = false;
}

}  // namespace multiwaterfall
