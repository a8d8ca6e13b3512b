#include "multiwaterfall/multifilewaterfallwindow.h"

#include "app/app.h"
#include "dsp/fftlengthrows.h"
#include "dsp/solkatcalls.h"
#include "dsp/waterfallowner.h"
#include "multiwaterfall/cancelledruns.h"
#include "mainwindow/savedgeometry.h"
#include "multiwaterfall/form/multiwaterfallform.h"
#include "mainwindow/folderitem.h"
#include "mainwindow/mainwindow.h"
#include "multiwaterfall/listnotes.h"
#include "multiwaterfall/multiwaterfallrun.h"
#include "multiwaterfall/timeaxis.h"
#include "multiwaterfall/waterfallpng.h"
#include "platform/gui/documentwindowlist.h"
#include "platform/gui/singlewindow.h"
#include "platform/services/dialogs.h"
#include "platform/services/screenprovider.h"
#include "platform/values/numbers.h"

#include <QFile>
#include <QPalette>

#include <algorithm>
#include <limits>

using namespace multiwaterfall;

namespace {

// The title after a run whose picture could not be saved.
const QString kSaveFailedTitle = QStringLiteral("Processed I/Q files - waterfall.png could not be saved");

int64_t endOf(const ListedRecording& r)
{
    return AddSaturated(r.start, r.seconds);
}

void setTextColour(XLabel& label, const QColor& colour)
{
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, colour);
    label.setPalette(p);
}

}  // namespace

MultiFileWaterfallWindow::MultiFileWaterfallWindow()
{
    addHandlers(*this, handlerTable());
    setAttribute(Qt::WA_DeleteOnClose);
}

MultiFileWaterfallWindow::~MultiFileWaterfallWindow()
{
    if (run_) {
        run_->cancel();
        CancelledRuns::instance().keep(std::move(run_));
    }
    endRun();
}

MultiFileWaterfallWindow* MultiFileWaterfallWindow::instance()
{
    return SingleWindow<MultiFileWaterfallWindow>::get();
}

MultiFileWaterfallWindow* MultiFileWaterfallWindow::existing()
{
    return SingleWindow<MultiFileWaterfallWindow>::existing();
}

std::string MultiFileWaterfallWindow::windowPropertyList()
{
    return documentWindowList("Untitled", 938, 428, true);
}

const HandlerTable<MultiFileWaterfallWindow>& MultiFileWaterfallWindow::handlerTable()
{
    static const HandlerTable<MultiFileWaterfallWindow> table{
        {"PushButtonAddFiles_Action", &MultiFileWaterfallWindow::PushButtonAddFiles_Action},
        {"PushButtonClearFiles_Action", &MultiFileWaterfallWindow::PushButtonClearFiles_Action},
        {"PushButtonProcess_Action", &MultiFileWaterfallWindow::PushButtonProcess_Action},
        {"TextFieldImageWidth_TextChange", &MultiFileWaterfallWindow::TextFieldImageWidth_TextChange},
        {"TextFieldSecondsPerLine_TextChange", &MultiFileWaterfallWindow::TextFieldSecondsPerLine_TextChange},
        {"TimerProcessFiles_Action", &MultiFileWaterfallWindow::TimerProcessFiles_Action},
    };
    return table;
}

void MultiFileWaterfallWindow::Layout()
{
    installSharedMenuBar();
    applyWindowProperties(windowPropertyList());
}

void MultiFileWaterfallWindow::CreateControls()
{
    createGroup(multiwaterfallform::group0());
}

// ---- window events ----

void MultiFileWaterfallWindow::Event_Open()
{
    SetOurPositionFromSaved();
    topHeaderHeight = kTopHeaderHeight;
    rightHeaderWidth = kRightHeaderWidth;
    const App* app = App::instance();
    if (!app)
        return;
    // Only a damaged preferences file holds a row the pop-up lacks.
    const int64_t row = app->multifileWaterfallFftLengthIndex;
    PopupMenuFftLength().setListIndex(dsp::fftRowOrDefault(row, dsp::kMultiFileFftRows));
    TextFieldMinDb().setText(Str(app->multifileWaterfallMinDb));
    TextFieldMaxDb().setText(Str(app->multifileWaterfallMaxDb));
    TextFieldImageWidth().setText(Str(app->multifileWaterfallWidth));
    TextFieldSecondsPerLine().setText(Str(app->multifileWaterfallSecsPerLine));
}

bool MultiFileWaterfallWindow::Event_CancelClose(bool)
{
    cancelRun();
    storeSettings();
    return false;
}

void MultiFileWaterfallWindow::Event_Moved()
{
    if (App* app = App::instance()) {
        app->multifileWaterfallSavedXPos = contentLeft();
        app->multifileWaterfallSavedYPos = contentTop();
    }
}

void MultiFileWaterfallWindow::Event_Resized()
{
    if (App* app = App::instance()) {
        app->multifileWaterfallSavedWidth = contentWidth();
        app->multifileWaterfallSavedHeight = contentHeight();
    }
}

void MultiFileWaterfallWindow::SetOurPositionFromSaved()
{
    const App* app = App::instance();
    if (!app)
        return;
    // All four are read before the window changes: its own move and resize
    // reports then cannot alter what is applied.
    const SavedGeometry::Values saved{app->multifileWaterfallSavedWidth, app->multifileWaterfallSavedHeight,
                                      app->multifileWaterfallSavedXPos, app->multifileWaterfallSavedYPos};
    const SavedGeometry::Placement p = SavedGeometry::placement(saved, ScreenProvider::current().screens());
    if (p.recordCurrent)
        return;  // nothing saved: the window stays where it was made
    setContentRect(p.left.value_or(contentLeft()), p.top.value_or(contentTop()), p.width.value_or(contentWidth()),
                   p.height.value_or(contentHeight()));
}

void MultiFileWaterfallWindow::storeSettings()
{
    App* app = App::instance();
    if (!app)
        return;
    app->multifileWaterfallFftLengthIndex = PopupMenuFftLength().listIndex();
    app->multifileWaterfallMinDb = TruncSaturated(Val(TextFieldMinDb().text()));
    app->multifileWaterfallMaxDb = TruncSaturated(Val(TextFieldMaxDb().text()));
    app->multifileWaterfallWidth = TruncSaturated(Val(TextFieldImageWidth().text()));
    app->multifileWaterfallSecsPerLine = TruncSaturated(Val(TextFieldSecondsPerLine().text()));
}

// ---- the list ----

void MultiFileWaterfallWindow::PushButtonAddFiles_Action()
{
    const QStringList paths = Dialogs::current().openFiles(QStringLiteral("Select I/Q recording file(s)"));
    if (paths.isEmpty())
        return;
    std::vector<ListedRecording> batch;
    for (const QString& path : paths)
        if (auto r = openListed(std::filesystem::path(QFile::encodeName(path).toStdString())))
            batch.push_back(std::move(*r));
    std::stable_sort(batch.begin(), batch.end(),
                     [](const ListedRecording& a, const ListedRecording& b) { return a.start < b.start; });
    recordings.insert(recordings.end(), batch.begin(), batch.end());
    UpdateFileList();
}

void MultiFileWaterfallWindow::PushButtonClearFiles_Action()
{
    recordings.clear();
    UpdateFileList();
}

void MultiFileWaterfallWindow::UpdateFileList()
{
    ListboxFiles().removeAllRows();
    if (recordings.empty()) {
        LabelFreqRange().setText(QString());
        LabelSeconds().setText(QString());
        LabelImageHeight().setText(QString());
        LabelNotes().setText(QString());
        return;
    }
    const ListedRecording& first = recordings.front();
    const double centreKHz = double(first.centreHz) / 1000;
    const double halfBandKHz = double(first.bandwidthHz) * 0.5 / 1000;
    LabelFreqRange().setText(QStringLiteral("Freq Range: ") + Str(centreKHz - halfBandKHz) + QStringLiteral(" - ") +
                             Str(centreKHz + halfBandKHz) + QStringLiteral(" kHz ") + Str(first.bitsPerSample) +
                             QStringLiteral(" bits"));
    XListBox& list = ListboxFiles();
    for (const ListedRecording& r : recordings) {
        list.addRow(displayName(r.file));
        list.setCell(list.lastIndex(), 1, timeText(r.start));
        list.setCell(list.lastIndex(), 2, timeText(endOf(r)));
    }
    const TypedWhole width = typedWhole(TextFieldImageWidth().text(), kFallbackImageWidth);
    if (width.replacementText)
        TextFieldImageWidth().setText(*width.replacementText);
    const TypedWhole secsPerLine = typedWhole(TextFieldSecondsPerLine().text(), kFallbackSecsPerLine);
    if (secsPerLine.replacementText)
        TextFieldSecondsPerLine().setText(*secsPerLine.replacementText);
    geometry = geometryOf(recordings, width.value, secsPerLine.value);
    LabelSeconds().setText(Str(geometry.seconds));
    LabelImageHeight().setText(Str(geometry.imageHeight));

    showNote(noteFor(recordings, geometry));
}

void MultiFileWaterfallWindow::TextFieldImageWidth_TextChange()
{
    showTypedNote();
}

void MultiFileWaterfallWindow::TextFieldSecondsPerLine_TextChange()
{
    showTypedNote();
}

void MultiFileWaterfallWindow::showTypedNote()
{
    // Only a listed run can be refused; the list update corrects the fields.
    if (recordings.empty())
        return;
    const ImageGeometry typed =
        geometryOfTyped(recordings, TextFieldImageWidth().text(), TextFieldSecondsPerLine().text());
    LabelImageHeight().setText(Str(typed.imageHeight));
    showNote(noteFor(recordings, typed));
}

void MultiFileWaterfallWindow::showNote(const ListNote& note)
{
    LabelNotes().setText(note.text);
    if (note.red)
        setTextColour(LabelNotes(), QColor(255, 0, 0));
    else if (note.text.isEmpty())
        setTextColour(LabelNotes(), QColor(0, 0, 0));
    PushButtonProcess().setEnabled(!note.refusesRun);
}

// ---- a run ----

void MultiFileWaterfallWindow::PushButtonProcess_Action()
{
    cancelRun();
    allDone = false;
    storeSettings();
    UpdateFileList();
    // A list the notes refuse would make a wrong picture, or none at all.
    if (recordings.empty() || !PushButtonProcess().isEnabled())
        return;
    App* app = App::instance();
    if (app)
        app->waterFallTaskIsDone = false;
    MultiWaterfallRun::Settings settings;
    settings.fftLength = int32_t(std::clamp<int64_t>(TruncSaturated(Val(PopupMenuFftLength().text())), 1, INT32_MAX));
    settings.minDb = Val(TextFieldMinDb().text());
    settings.maxDb = Val(TextFieldMaxDb().text());
    entireWaterfallPicture = QImage();
    run_ = std::make_unique<MultiWaterfallRun>(recordings, geometry, settings);
    if (const QString refusal = run_->start(); !refusal.isEmpty()) {
        run_.reset();
        Dialogs::current().message(refusal);
        return;
    }
    if (app)
        threadStopperKey_ = app->addThreadStopper([this] { cancelRun(); });
    TimerProcessFiles().setRunMode(2);
}

void MultiFileWaterfallWindow::TimerProcessFiles_Action()
{
    if (!run_) {
        TimerProcessFiles().setRunMode(0);
        return;
    }
    App* app = App::instance();
    bool noApplication = false;
    bool& completion = app ? app->waterFallTaskIsDone : noApplication;
    // While this run holds libsolkat's waterfall every completion report is
    // its own; the main window's poll routes them here too, and whichever
    // reads a report first sets the same flag.
    if (dsp::WaterfallOwner::instance().holder() == dsp::WaterfallUser::MultiFileRun &&
        dsp::GetFftBackgroundTaskDone() > 0)
        completion = true;
    const QString title = run_->step(completion);
    if (!run_->finished()) {
        setWindowTitle(title);
        return;
    }
    entireWaterfallPicture = run_->composed();
    pictureGeometry = run_->geometry();
    const QStringList skipped = run_->skipped();
    endRun();
    setWindowTitle(QStringLiteral("Finished processing I/Q files"));
    allDone = true;
    AllDoneProcessing();
    TimerProcessFiles().setRunMode(0);
    if (!skipped.isEmpty())
        Dialogs::current().message(QStringLiteral("These recordings could not be read and are not in the picture:\n") +
                                   skipped.join(QLatin1Char('\n')));
}

void MultiFileWaterfallWindow::AllDoneProcessing()
{
    DrawTimeAxis();
    const App* app = App::instance();
    const QString folder = saveFolder(app && app->w ? app->w->demodDirectory : FolderItem());
    const SaveResult saved = saveWaterfallPng(entireWaterfallPicture, folder);
    if (!saved.ok()) {
        setWindowTitle(kSaveFailedTitle);
        Dialogs::current().message(saveFailureMessage(saved));
    }
}

void MultiFileWaterfallWindow::DrawTimeAxis()
{
    if (entireWaterfallPicture.isNull())
        return;
    const ImageGeometry& g = pictureGeometry;
    drawTimeAxis(entireWaterfallPicture, timeAxisMarks(g.firstTimestamp, g.secsPerLine, g.imageHeight), g.imageWidth,
                 g.imageHeight);
}

void MultiFileWaterfallWindow::cancelRun()
{
    if (!run_)
        return;
    run_->cancel();
    CancelledRuns::instance().keep(std::move(run_));
    endRun();
    if (App* app = App::instance())
        app->waterFallTaskIsDone = false;
    if (XTimer* timer = control<XTimer>("TimerProcessFiles"))
        timer->setRunMode(0);
}

void MultiFileWaterfallWindow::endRun()
{
    run_.reset();
    if (App* app = App::instance(); app && threadStopperKey_)
        app->removeThreadStopper(threadStopperKey_);
    threadStopperKey_ = 0;
}

// ---- accessors ----

#define CONTROL_ACCESSOR(Kind, Name) \
    Kind& MultiFileWaterfallWindow::Name() const { return requiredControl<Kind>(#Name); }
CONTROL_ACCESSOR(XListBox, ListboxFiles)
CONTROL_ACCESSOR(XPushButton, PushButtonAddFiles)
CONTROL_ACCESSOR(XPushButton, PushButtonClearFiles)
CONTROL_ACCESSOR(XLabel, Label1)
CONTROL_ACCESSOR(XPopupMenu, PopupMenuFftLength)
CONTROL_ACCESSOR(XLabel, Label2)
CONTROL_ACCESSOR(XLabel, Label3)
CONTROL_ACCESSOR(XTextField, TextFieldImageWidth)
CONTROL_ACCESSOR(XTextField, TextFieldSecondsPerLine)
CONTROL_ACCESSOR(XLabel, Label4)
CONTROL_ACCESSOR(XLabel, LabelImageHeight)
CONTROL_ACCESSOR(XPushButton, PushButtonProcess)
CONTROL_ACCESSOR(XLabel, LabelNotes)
CONTROL_ACCESSOR(XLabel, LabelFreqRange)
CONTROL_ACCESSOR(XLabel, Label5)
CONTROL_ACCESSOR(XLabel, LabelSeconds)
CONTROL_ACCESSOR(XTimer, TimerProcessFiles)
CONTROL_ACCESSOR(XLabel, Label6)
CONTROL_ACCESSOR(XLabel, Label7)
CONTROL_ACCESSOR(XTextField, TextFieldMinDb)
CONTROL_ACCESSOR(XTextField, TextFieldMaxDb)
#undef CONTROL_ACCESSOR

#define MENU_ITEM_ACCESSOR(Name, Role) \
    QAction& MultiFileWaterfallWindow::Name() const { return namedMenuItem(#Name, QAction::Role); }
KAVLOR_MENU_ITEMS(MENU_ITEM_ACCESSOR)
#undef MENU_ITEM_ACCESSOR
