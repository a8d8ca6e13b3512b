// The batch window's form, opening, recording tree, entry list, parameter
// controls and setup-file commands. The run itself is in
// windowdemodfiles_run.cpp.
#include "batch/windowdemodfiles.h"

#include "app/app.h"
#include "batch/batchsetupfile.h"
#include "batch/form/windowdemodfilesform.h"
#include "controls/agcpanel.h"
#include "controls/controlkinds.h"
#include "dsp/fileoutputclaim.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/folderlisting.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/wheelpolarity.h"
#include "mainwindow/mainwindowdata.h"
#include "mainwindow/recordingfolderlist.h"
#include "platform/gui/documentwindowlist.h"
#include "platform/gui/guierrors.h"
#include "platform/gui/inputmodifiers.h"
#include "platform/gui/singlewindow.h"
#include "platform/services/dialogs.h"
#include "platform/values/numbers.h"
#include "recording/recordingfileclass.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <array>
#include <filesystem>
#include <system_error>

namespace {

const std::array<const char*, 8> kEntryModes{"AM", "SAM", "NFM", "WFM", "USB", "LSB", "CWU", "CWL"};
constexpr int64_t kModeColumn = 2;
constexpr int64_t kAddEntry = 1;
constexpr int64_t kDeleteEntry = 2;
constexpr int64_t kFirstModeItem = 10;
const char* const kItemCode = "itemCode";

QAction* menuItem(QMenu& menu, const QString& caption, int64_t code, int64_t row)
{
    QAction* a = menu.addAction(caption);
    a->setProperty(kItemCode, qlonglong(code));
    a->setData(qlonglong(row));
    return a;
}

QString fileTypeFilter()
{
    const App* app = App::instance();
    return app && app->textType ? app->textType->name : QStringLiteral("Text File (*.txt)");
}

}

WindowDemodFiles::WindowDemodFiles()
    : treeData_(std::make_unique<MainWindowData>())
{
    registerProgramControlKinds();
    addHandlers(*this, handlerTable());
    setAttribute(Qt::WA_DeleteOnClose);
}

// A window deleted without a close still ends its job: the claim names this
// address, which a later window may be given.
WindowDemodFiles::~WindowDemodFiles()
{
    if (!dsp::FileOutputClaim::heldBy(this))
        return;
    dsp::StopFileOutput();
    std::error_code ec;
    if (outputWaveFile)
        std::filesystem::remove(*outputWaveFile, ec);
    dsp::FileOutputClaim::release(this);
}

WindowDemodFiles* WindowDemodFiles::instance()
{
    return SingleWindow<WindowDemodFiles>::get();
}

WindowDemodFiles* WindowDemodFiles::existing()
{
    return SingleWindow<WindowDemodFiles>::existing();
}

std::string WindowDemodFiles::windowPropertyList()
{
    return documentWindowList("Demodulate Multiple Files", 1200, 900, true);
}

const HandlerTable<WindowDemodFiles>& WindowDemodFiles::handlerTable()
{
    using W = WindowDemodFiles;
    static const HandlerTable<W> table{
        {"ListboxFileList_ExpandRow", &W::ListboxFileList_ExpandRow},
        {"ListboxFileList_CollapseRow", &W::ListboxFileList_CollapseRow},
        {"ListboxFileList_Change", &W::ListboxFileList_Change},
        {"ListboxFileList_CellClick", &W::ListboxFileList_CellClick},
        {"TextFieldDemodStart_TextChange", &W::TextFieldDemodStart_TextChange},
        {"TextFieldDemodStart_MouseWheel", &W::TextFieldDemodStart_MouseWheel},
        {"TextFieldDemodEnd_TextChange", &W::TextFieldDemodEnd_TextChange},
        {"TextFieldDemodEnd_MouseWheel", &W::TextFieldDemodEnd_MouseWheel},
        {"SliderAgcThreshold_ValueChanged", &W::SliderAgcThreshold_ValueChanged},
        {"SliderAgcThreshold_MouseWheel", &W::SliderAgcThreshold_MouseWheel},
        {"SliderAgcSlope_ValueChanged", &W::SliderAgcSlope_ValueChanged},
        {"SliderAgcSlope_MouseWheel", &W::SliderAgcSlope_MouseWheel},
        {"SliderAgcManual_ValueChanged", &W::SliderAgcManual_ValueChanged},
        {"SliderAgcManual_MouseWheel", &W::SliderAgcManual_MouseWheel},
        {"SliderAgcDecay_ValueChanged", &W::SliderAgcDecay_ValueChanged},
        {"SliderAgcDecay_MouseWheel", &W::SliderAgcDecay_MouseWheel},
        {"CheckboxAgcHang_Action", &W::CheckboxAgcHang_Action},
        {"CheckBoxAgc_Action", &W::CheckBoxAgc_Action},
        {"PushButton1_Action", &W::PushButton1_Action},
        {"PushButton2_Action", &W::PushButton2_Action},
        {"PushButton3_Action", &W::PushButton3_Action},
        {"PushButton4_Action", &W::PushButton4_Action},
        {"Timer1_Action", &W::Timer1_Action},
        {"Timer2_Action", &W::Timer2_Action},
        {"Timer3_Action", &W::Timer3_Action},
        {"Listbox2_ConstructContextualMenu", &W::Listbox2_ConstructContextualMenu},
        {"Listbox2_ContextualMenuAction", &W::Listbox2_ContextualMenuAction},
    };
    return table;
}

void WindowDemodFiles::Layout()
{
    installSharedMenuBar();
    applyWindowProperties(windowPropertyList());
    setMinimumSize(900, 500);
}

void WindowDemodFiles::CreateControls()
{
    createGroup(windowdemodfilesform::group0());
}

void WindowDemodFiles::AddMenuHandlers()
{
    addMenuHandler("SetupRefreshFileList", [this] { return _SetupRefreshFileList_Action(); });
    addMenuHandler("FileSaveDemodMultipleFilesSetup", [this] { return _FileSaveDemodMultipleFilesSetup_Action(); });
    addMenuHandler("FileLoadDemodMultipleFilesSetup", [this] { return _FileLoadDemodMultipleFilesSetup_Action(); });
}

// ---- accessors ----

XListBox& WindowDemodFiles::ListboxFileList() const { return requiredControl<XListBox>("ListboxFileList"); }
XTextField& WindowDemodFiles::TextFieldPBT() const { return requiredControl<XTextField>("TextFieldPBT"); }
XTextField& WindowDemodFiles::TextFieldDemodStart() const { return requiredControl<XTextField>("TextFieldDemodStart"); }
XTextField& WindowDemodFiles::TextFieldDemodEnd() const { return requiredControl<XTextField>("TextFieldDemodEnd"); }
XPopupMenu& WindowDemodFiles::PopupMenuMode() const { return requiredControl<XPopupMenu>("PopupMenuMode"); }
XCheckBox& WindowDemodFiles::CheckBoxAgc() const { return requiredControl<XCheckBox>("CheckBoxAgc"); }
XCheckBox& WindowDemodFiles::CheckboxAgcHang() const { return requiredControl<XCheckBox>("CheckboxAgcHang"); }
XSlider& WindowDemodFiles::SliderAgcDecay() const { return requiredControl<XSlider>("SliderAgcDecay"); }
XSlider& WindowDemodFiles::SliderAgcThreshold() const { return requiredControl<XSlider>("SliderAgcThreshold"); }
XSlider& WindowDemodFiles::SliderAgcSlope() const { return requiredControl<XSlider>("SliderAgcSlope"); }
XSlider& WindowDemodFiles::SliderAgcManual() const { return requiredControl<XSlider>("SliderAgcManual"); }
XLabel& WindowDemodFiles::LabelAgcDecay() const { return requiredControl<XLabel>("LabelAgcDecay"); }
XLabel& WindowDemodFiles::LabelAgcThreshold() const { return requiredControl<XLabel>("LabelAgcThreshold"); }
XLabel& WindowDemodFiles::LabelAgcSlope() const { return requiredControl<XLabel>("LabelAgcSlope"); }
XLabel& WindowDemodFiles::LabelAgcManual() const { return requiredControl<XLabel>("LabelAgcManual"); }
XPushButton& WindowDemodFiles::PushButton1() const { return requiredControl<XPushButton>("PushButton1"); }
XPushButton& WindowDemodFiles::PushButton2() const { return requiredControl<XPushButton>("PushButton2"); }
XPushButton& WindowDemodFiles::PushButton3() const { return requiredControl<XPushButton>("PushButton3"); }
XPushButton& WindowDemodFiles::PushButton4() const { return requiredControl<XPushButton>("PushButton4"); }
XProgressBar& WindowDemodFiles::ProgressBar1() const { return requiredControl<XProgressBar>("ProgressBar1"); }
XLabel& WindowDemodFiles::Label1() const { return requiredControl<XLabel>("Label1"); }
XLabel& WindowDemodFiles::Label2() const { return requiredControl<XLabel>("Label2"); }
XLabel& WindowDemodFiles::Label9() const { return requiredControl<XLabel>("Label9"); }
XLabel& WindowDemodFiles::Label10() const { return requiredControl<XLabel>("Label10"); }
XListBox& WindowDemodFiles::Listbox2() const { return requiredControl<XListBox>("Listbox2"); }
XTimer& WindowDemodFiles::Timer1() const { return requiredControl<XTimer>("Timer1"); }
XTimer& WindowDemodFiles::Timer2() const { return requiredControl<XTimer>("Timer2"); }
XTimer& WindowDemodFiles::Timer3() const { return requiredControl<XTimer>("Timer3"); }

// ---- opening ----

// Takes the main window's recording folder and ten of its settings, once.
// Each assignment runs this window's handler as a user's change would.
void WindowDemodFiles::Event_Open()
{
    Listbox2_Open();
    const App* app = App::instance();
    const MainWindow* w = app ? app->w : nullptr;
    if (!w || !w->baseDirectory)
        return;
    baseDirectory = w->baseDirectory;
    treeData_->baseDirectory = baseDirectory;
    auto root = std::make_shared<ItemClass>();
    root->f = baseDirectory;
    root->isDirectory = true;
    items.push_back(root);
    PopulateListBox();
    CheckBoxAgc().setValue(w->CheckBoxAgc().value());
    CheckboxAgcHang().setValue(w->CheckboxAgcHang().value());
    SliderAgcDecay().setValue64(w->SliderAgcDecay().value64());
    SliderAgcManual().setValue64(w->SliderAgcManual().value64());
    SliderAgcSlope().setValue64(w->SliderAgcSlope().value64());
    SliderAgcThreshold().setValue64(w->SliderAgcThreshold().value64());
    PopupMenuMode().setListIndex(w->PopupMenuMode().listIndex());
    TextFieldDemodStart().setText(w->TextFieldDemodStart().text());
    TextFieldDemodEnd().setText(w->TextFieldDemodEnd().text());
    TextFieldPBT().setText(w->TextFieldPBT().text());
}

bool WindowDemodFiles::Event_CancelClose(bool)
{
    // A job being written is stopped: closing leaves no ".tmp" behind.
    abortRun(QString());
    return false;
}

bool WindowDemodFiles::_SetupRefreshFileList_Action()
{
    PopulateListBox();
    return true;
}

// ---- recording tree: the main window's listing rules, names only ----

RecordingFolderList& WindowDemodFiles::tree()
{
    if (!tree_)
        tree_ = std::make_unique<RecordingFolderList>(ListboxFileList(), *treeData_, nullptr, [] { return false; });
    return *tree_;
}

const std::vector<FolderItem>& WindowDemodFiles::openDirectories() const
{
    return treeData_->openDirectories;
}

void WindowDemodFiles::PopulateListBox()
{
    tree().PopulateListBox();
}

void WindowDemodFiles::ListboxFileList_ExpandRow(int64_t row)
{
    tree().ListboxFileList_ExpandRow(row);
}

void WindowDemodFiles::ListboxFileList_CollapseRow(int64_t row)
{
    tree().ListboxFileList_CollapseRow(row);
}

void WindowDemodFiles::ListboxFileList_Change()
{
    treeData_->dontLoadFile = false; // the queue follows every selection, the rebuild's too
    GetSelectedFiles();
}

bool WindowDemodFiles::ListboxFileList_CellClick(int64_t row, int64_t column, int64_t x, int64_t y)
{
    return tree().ListboxFileList_CellClick(row, column, x, y);
}

// The queue in row order, and a summary of its first recording.
void WindowDemodFiles::GetSelectedFiles()
{
    selectedRows.clear();
    selectedFiles.clear();
    XListBox& list = ListboxFileList();
    for (int64_t i = 0; i < list.listCount(); ++i) {
        if (!list.selected(i))
            continue;
        const ItemRef tag = tree().tagOf(i);
        if (!tag || tag->isDirectory || !tag->f || FolderListing::isFolder(*tag->f))
            continue;
        selectedRows.push_back(i);
        selectedFiles.push_back(tag->f);
    }
    if (selectedFiles.empty())
        return;
    RecordingFileClass r;
    r.OpenFile(selectedFiles.front());
    const double centre = double(r.CenterFreq), half = double(r.Bandwidth) / 2.0;
    minFreq = (centre - half) / 1000.0;
    maxFreq = (centre + half) / 1000.0;
    const QString mask = QStringLiteral("#####.000");
    const PlatformDate start = PlatformDate::fromUnixTimestamp(r.startTimestamp);
    Label10().setText(QStringLiteral("Center freq: ") + Format(double(r.CenterFreq) / 1000.0, mask) + u'\n'
                      + QStringLiteral("Sample rate: ") + Format(double(r.samples_per_sec) / 1000.0, mask) + u'\n'
                      + QStringLiteral("Bandwidth: ") + Format(double(r.Bandwidth) / 1000.0, mask) + u'\n'
                      + QStringLiteral("Starting: ") + start.shortDate() + u' ' + Format(start.hour(), "00") + u':'
                      + Format(start.minute(), "00") + u':' + Format(start.second(), "00") + u'\n'
                      + QStringLiteral("Seconds: ") + Str(r.numberSeconds));
}

// ---- demodulation fields and AGC ----

bool WindowDemodFiles::TextFieldDemodStart_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    const Modifiers keys = InputModifiers::current();
    const double change = double(lowEdgeWheelStep(deltaY, keys.option, keys.command));
    TextFieldDemodStart().setText(Str(Val(TextFieldDemodStart().text()) + change));
    if (keys.control)
        TextFieldDemodEnd().setText(Str(Val(TextFieldDemodEnd().text()) + change));
    return false;
}

bool WindowDemodFiles::TextFieldDemodEnd_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    const double change = double(signedWheelStep(deltaY));
    TextFieldDemodEnd().setText(Str(Val(TextFieldDemodEnd().text()) + change));
    return false;
}

bool WindowDemodFiles::SliderAgcThreshold_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return agcpanel::moveSliderByWheel(SliderAgcThreshold(), deltaY);
}

bool WindowDemodFiles::SliderAgcSlope_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return agcpanel::moveSliderByWheel(SliderAgcSlope(), deltaY);
}

bool WindowDemodFiles::SliderAgcManual_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return agcpanel::moveSliderByWheel(SliderAgcManual(), deltaY);
}

bool WindowDemodFiles::SliderAgcDecay_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return agcpanel::moveSliderByWheel(SliderAgcDecay(), deltaY);
}

void WindowDemodFiles::SetAgcFromControls()
{
    const agcpanel::Controls c{CheckBoxAgc(),    CheckboxAgcHang(), SliderAgcThreshold(), SliderAgcManual(),
                               SliderAgcSlope(), SliderAgcDecay(),  LabelAgcThreshold(),  LabelAgcManual(),
                               LabelAgcSlope(),  LabelAgcDecay()};
    agcpanel::apply(c);
}

void WindowDemodFiles::SetAgc(bool agcOn, bool hangOn, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb,
                              int64_t decayMs)
{
    dsp::SetAgcParameters(agcOn ? 1 : 0, hangOn ? 1 : 0, thresholdDb, manualDb, slopeDb, decayMs);
}

// ---- entry list ----

void WindowDemodFiles::Listbox2_Open()
{
    XListBox& list = Listbox2();
    const char* headings[] = {"Low kHz", "High kHz", "Mode", "PBT kHz"};
    for (int64_t c = 0; c < 4; ++c)
        list.setHeading(c, QString::fromLatin1(headings[c]));
    for (int64_t c : {0, 1, 3})
        list.setColumnEditable(c, true);
}

bool WindowDemodFiles::Listbox2_ConstructContextualMenu(XListBox& list, QMenu& base, int64_t x, int64_t y)
{
    const int64_t row = list.rowFromXY(x, y);
    const int64_t column = list.columnFromXY(x, y);
    if (column != kModeColumn)
        menuItem(base, QStringLiteral("Add  Entry"), kAddEntry, -1);
    if (row < 0 || row >= list.listCount())
        return true;
    if (column != kModeColumn) {
        menuItem(base, QStringLiteral("Delete  Entry"), kDeleteEntry, row);
        return true;
    }
    for (size_t i = 0; i < kEntryModes.size(); ++i)
        menuItem(base, QString::fromLatin1(kEntryModes[i]), kFirstModeItem + int64_t(i), row);
    return true;
}

bool WindowDemodFiles::Listbox2_ContextualMenuAction(QAction* hitItem)
{
    if (!hitItem)
        return true;
    XListBox& list = Listbox2();
    const int64_t code = hitItem->property(kItemCode).toLongLong();
    const int64_t row = hitItem->data().toLongLong();
    if (code == kAddEntry) {
        list.addRow(QStringList{"0", "0", "AM", "0"});
    } else if (code == kDeleteEntry) {
        if (row >= 0 && row < list.listCount())
            list.removeRow(row);
    } else if (code >= kFirstModeItem && code < kFirstModeItem + int64_t(kEntryModes.size())) {
        // the row was inside the list when the menu was made; it may be gone since
        if (row >= 0 && row < list.listCount())
            list.setCell(row, kModeColumn, QString::fromLatin1(kEntryModes[size_t(code - kFirstModeItem)]));
    }
    return true;
}

void WindowDemodFiles::PushButton4_Action()
{
    Listbox2().removeAllRows();
}

// ---- setup file ----

bool WindowDemodFiles::_FileSaveDemodMultipleFilesSetup_Action()
{
    // A menu takes no focus from the cell being typed: its text is saved too.
    Listbox2().commitEdit();
    const std::optional<QString> path = Dialogs::current().saveFile(QStringLiteral("UntitledList.txt"), fileTypeFilter());
    if (!path)
        return true;
    std::vector<BatchSetupFile::Entry> entries;
    XListBox& list = Listbox2();
    for (int64_t r = 0; r < list.listCount(); ++r)
        entries.push_back({list.cell(r, 0), list.cell(r, 1), list.cell(r, 2), list.cell(r, 3)});
    const QString why = BatchSetupFile::write(*path, entries);
    if (!why.isEmpty())
        Dialogs::current().message(why);
    return true;
}

bool WindowDemodFiles::_FileLoadDemodMultipleFilesSetup_Action()
{
    const std::optional<QString> path = Dialogs::current().openFile(fileTypeFilter());
    if (!path)
        return true;
    const BatchSetupFile::ReadResult r = BatchSetupFile::read(*path);
    if (!r.ok) {
        Dialogs::current().message(r.error);
        return true;
    }
    XListBox& list = Listbox2();
    list.removeAllRows();
    for (const BatchSetupFile::Entry& e : r.entries)
        list.addRow(QStringList{e[0], e[1], e[2], e[3]});
    const QString skipped = BatchSetupFile::skippedMessage(r.skippedLines, QFileInfo(*path).fileName());
    if (!skipped.isEmpty())
        Dialogs::current().message(skipped);
    return true;
}
