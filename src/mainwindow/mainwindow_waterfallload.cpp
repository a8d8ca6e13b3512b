// Loading a recording or a chain into the waterfall: the window's current
// recording, the picture libsolkat paints (one row per second), the FFT
// set-up, and the feeder thread that queues one block per second.
#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "chain/filechainclass.h"
#include "dsp/fftlengthrows.h"
#include "dsp/solkatcalls.h"
#include "dsp/waterfallowner.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "platform/services/dialogs.h"
#include "platform/sys/boundary.h"
#include "platform/sys/availablememory.h"
#include "platform/values/numbers.h"
#include "recording/recordingfileclass.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr int64_t kPictureWidth = 2048;
constexpr int64_t kFallbackFftSize = dsp::fftLengthOfRow(dsp::kDefaultFftRow);
// Per second of recording: the picture's row, libsolkat's stored levels and
// the window's copy of them.
constexpr uint64_t kBytesPerSecond = 3 * kPictureWidth * 4;

void freeCalloced(void* memory)
{
    std::free(memory);
}

QString mebibytes(uint64_t bytes)
{
    return Str(static_cast<uint64_t>((bytes + (1u << 20) - 1) >> 20));
}

}

// The FFT length of the selected row of the FFT-length pop-up; 8192 when no
// row (or no length) is selected, as after a damaged preferences file.
int64_t MainWindow::selectedFftSize() const
{
    const int64_t n = TruncSaturated(Val(PopupMenuFftLength().text()));
    return n > 0 && n <= std::numeric_limits<int32_t>::max() ? n : kFallbackFftSize;
}

void MainWindow::ShowChainFile()
{
    if (recordingProcessWaterfallThread || !currentRecordingFile || !currentRecordingFile->chain)
        return;
    if (!dsp::WaterfallOwner::instance().claim(dsp::WaterfallUser::MainWindowLoad)) {
        Dialogs::current().message(QStringLiteral(
            "A multi-file waterfall is being made. Show the chain again when it is complete."));
        return;
    }
    if (!startWaterfallLoad(currentRecordingFile))
        dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MainWindowLoad);
}

// The steps both loads share once the recording is ready; false when the
// picture was refused (nothing started, the old picture kept).
bool MainWindow::startWaterfallLoad(const std::shared_ptr<RecordingFileClass>& r)
{
    fftSize = selectedFftSize();
    if (!CreateBitmapPicture(kPictureWidth, static_cast<int64_t>(std::min<uint64_t>(r->numberSeconds, INT64_MAX)),
                             fftSize, static_cast<int64_t>(r->samples_per_sec)))
        return false;
    // A chain's members share its first member's word format.
    dsp::SetSampleEncoding(sampleEncodingOf(*r) ? 1 : 0);
    waterFallTaskIsDone = false;
    // The dB copy that the load's end fills has its pages faulted in
    // meanwhile on a thread of its own: an hour's 29 MB would otherwise cost
    // this thread about a tenth of a second at the hand-over.
    dbBufferAhead.start(static_cast<size_t>(std::min<uint64_t>(r->numberSeconds, SIZE_MAX / 2048)) * 2048);
    recordingProcessWaterfallThread = std::make_shared<ProcessRecordingFileWaterfallThread>(r, fftSize);
    recordingProcessWaterfallThread->start();
    DisablePlaybackControls();
    SetScrollBar();
    CanvasFrequencyAxis().invalidate();
    return true;
}

bool MainWindow::CreateBitmapPicture(int64_t width, int64_t height, int64_t fftLength, int64_t sampleRate)
{
    if (height < 1)
        height = 10;
    const QString refusal = pictureRefusal(height);
    void* pixels = refusal.isEmpty() ? std::calloc(static_cast<size_t>(height), static_cast<size_t>(width) * 4) : nullptr;
    if (!pixels) {
        Dialogs::current().message(refusal.isEmpty() ? pictureRefusalText(height) : refusal);
        return false;
    }
    // Zeroed by the system: the picture starts black at no cost to this thread.
    auto picture = std::make_shared<const QImage>(static_cast<uchar*>(pixels), static_cast<int>(width),
                                                  static_cast<int>(height), static_cast<qsizetype>(width) * 4,
                                                  QImage::Format_RGB32, freeCalloced, pixels);
    // libsolkat learns the new picture before the old one is released.
    dsp::SetWaterfallBitmap(const_cast<uchar*>(picture->constBits()), picture->bytesPerLine(), 4, width, height,
                            static_cast<int64_t>(std::min<uint64_t>(currentRecordingFile->Bandwidth, INT64_MAX)),
                            Val(TextFieldMinDb().text()), Val(TextFieldMaxDb().text()));
    waterfallPicture = std::move(picture);
    dsp::set_up_display_fft(static_cast<int32_t>(fftLength),
                            static_cast<int32_t>(std::clamp<int64_t>(sampleRate, 0, std::numeric_limits<int32_t>::max())));
    return true;
}

// Why a picture of `height` rows cannot be made, or empty when it can.
QString MainWindow::pictureRefusal(int64_t height) const
{
    if (height > std::numeric_limits<int32_t>::max() ||
        static_cast<uint64_t>(height) > availableMemoryBytes() / kBytesPerSecond)
        return pictureRefusalText(height);
    return {};
}

QString MainWindow::pictureRefusalText(int64_t height) const
{
    const QString name = currentRecordingFile && currentRecordingFile->file
                             ? displayName(*currentRecordingFile->file)
                             : QStringLiteral("The recording");
    const unsigned __int128 need = static_cast<unsigned __int128>(height) * kBytesPerSecond;
    const uint64_t needBytes = need > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(need);
    return name + QStringLiteral(" claims ") + Str(height) +
           QStringLiteral(" seconds: its waterfall would need ") + mebibytes(needBytes) +
           QStringLiteral(" MiB of memory, more than is available (") + mebibytes(availableMemoryBytes()) +
           QStringLiteral(" MiB). The header may be damaged.");
}

// Whether libsolkat reads this load's 32-bit words as floats: a chain's first
// member decides for the whole chain.
bool MainWindow::sampleEncodingOf(const RecordingFileClass& r) const
{
    if (!r.chain || r.chain->files.empty() || !r.chain->files.front() || !r.chain->files.front()->file)
        return r.floatSamples();
    RecordingFileClass first;
    first.silent = true;
    first.OpenFile(r.chain->files.front()->file);
    return first.floatSamples();
}

// Close and quit during a load: the feeder stops and is joined, libsolkat
// forgets the picture, then the picture is freed.
void MainWindow::endWaterfallLoad()
{
    if (recordingProcessWaterfallThread) {
        recordingProcessWaterfallThread->stopAndJoin();
        recordingProcessWaterfallThread.reset();
        dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MainWindowLoad);
    }
    dbBufferAhead.cancel();
    if (waterfallPicture) {
        boundary::guarded("closing the waterfall",
                          [] { dsp::SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0); });
        waterfallPicture.reset();
    }
}
