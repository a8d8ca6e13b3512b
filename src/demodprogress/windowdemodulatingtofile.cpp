#include "demodprogress/windowdemodulatingtofile.h"

#include "dsp/fileoutputstatus.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/form/formrows.h"

#include <QPointer>

namespace {

QPointer<WindowDemodulatingToFile>& openInstance()
{
    static QPointer<WindowDemodulatingToFile> w;
    return w;
}

}  // namespace

WindowDemodulatingToFile::WindowDemodulatingToFile()
{
    setAttribute(Qt::WA_DeleteOnClose);
    addHandlers(*this, handlerTable());
}

WindowDemodulatingToFile::~WindowDemodulatingToFile() = default;

WindowDemodulatingToFile* WindowDemodulatingToFile::instance()
{
    if (WindowDemodulatingToFile* w = existing())
        return w;
    auto* w = new WindowDemodulatingToFile;
    try {
        w->build();
    } catch (...) {
        delete w;
        throw;
    }
    openInstance() = w;
    return w;
}

WindowDemodulatingToFile* WindowDemodulatingToFile::existing()
{
    WindowDemodulatingToFile* w = openInstance().data();
    return w && !w->finished_ && !w->cancelled_ ? w : nullptr;
}

std::string WindowDemodulatingToFile::windowPropertyList()
{
    return PropertyListWriter()
        .integer("Width", 668)
        .integer("Height", 106)
        .integer("MinimumWidth", 64)
        .integer("MinimumHeight", 64)
        .integer("MaximumWidth", 32000)
        .integer("MaximumHeight", 32000)
        .integer("Type", 1)
        .string("Title", "Demodulating to File")
        .boolean("HasCloseButton", true)
        .boolean("HasMinimizeButton", true)
        .boolean("HasMaximizeButton", false)
        .boolean("Resizeable", false)
        .boolean("FullScreen", false)
        .boolean("MenuBarVisible", true)
        .bytes();
}

const HandlerTable<WindowDemodulatingToFile>& WindowDemodulatingToFile::handlerTable()
{
    static const HandlerTable<WindowDemodulatingToFile> table{
        {"Timer1_Action", &WindowDemodulatingToFile::Timer1_Action},
    };
    return table;
}

void WindowDemodulatingToFile::Layout()
{
    applyWindowProperties(windowPropertyList());
}

void WindowDemodulatingToFile::CreateControls()
{
    _CreateControls0();
}

void WindowDemodulatingToFile::_CreateControls0()
{
    using namespace mainform;
    createGroup({
        row("Label", "Label1", labelProperties("Label1", {20, 52, 544, 20}, kLockLeftTop, 0, "Untitled", false)),
        row("Timer", "Timer1", timerProperties(200), {"Action"}),
        row("ProgressBar", "ProgressBar1", progressBarProperties("ProgressBar1", {20, 20, 590, 20}, kLockLeftTop, 1, 100)),
    });
}

XLabel& WindowDemodulatingToFile::Label1() const
{
    return requiredControl<XLabel>("Label1");
}

XTimer& WindowDemodulatingToFile::Timer1() const
{
    return requiredControl<XTimer>("Timer1");
}

XProgressBar& WindowDemodulatingToFile::ProgressBar1() const
{
    return requiredControl<XProgressBar>("ProgressBar1");
}

void WindowDemodulatingToFile::SetFile(const FolderItem& f)
{
    if (!f)
        return;
    file = f;
    setWindowTitle(QStringLiteral("Demodulating to File ") + displayName(*f));
}

void WindowDemodulatingToFile::SetIPCMsg(const QString& message)
{
    ipcMsg = message;
}

void WindowDemodulatingToFile::Timer1_Action()
{
    if (finished_ || cancelled_)
        return;
    const dsp::FileOutputStatus s = dsp::readFileOutputStatus();
    const DemodProgress::Reading r = progress_.update(s.left, s.total);
    Label1().setText(r.label);
    ProgressBar1().setValue64(r.percent);
    if (s.ended()) {
        finished_ = true;
        Timer1().setRunMode(0);
        accept();
    }
}

void WindowDemodulatingToFile::reject()
{
    // The close box: the user's cancel, unless the output has just ended.
    if (!finished_) {
        cancelled_ = true;
        Timer1().setRunMode(0);
        dsp::StopFileOutput();
    }
    KDialog::reject();
}
