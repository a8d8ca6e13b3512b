#pragma once
// The modal window in front of the main window while libsolkat writes a
// demodulated span to a WAV file: every 200 ms it asks libsolkat how much is
// left, shows the share and the megabytes written, and closes itself once
// nothing is left. Its close box is the user's cancel: the output is stopped
// (libsolkat then removes its temporary file and leaves the final name as it
// was). It never starts an output; its owner starts one, then runs it with
// exec().
#include "demodprogress/demodprogress.h"
#include "mainwindow/folderitem.h"
#include "platform/gui/kdialog.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xprogressbar.h"
#include "platform/gui/xtimer.h"

#include <string>

class WindowDemodulatingToFile : public KDialog {
    Q_OBJECT
public:
    WindowDemodulatingToFile();
    ~WindowDemodulatingToFile() override;

    // The open instance, or a new one (built, its timer running).
    static WindowDemodulatingToFile* instance();
    // The open instance, or null.
    static WindowDemodulatingToFile* existing();

    static std::string windowPropertyList();
    static const HandlerTable<WindowDemodulatingToFile>& handlerTable();

    // The output file; its name goes into the title. None: nothing changes.
    void SetFile(const FolderItem& f);
    void SetIPCMsg(const QString& message);

    XLabel& Label1() const;
    XTimer& Timer1() const;
    XProgressBar& ProgressBar1() const;

    // The status poll.
    void Timer1_Action();

    // Whether the user closed the window before the output ended.
    bool cancelled() const { return cancelled_; }

    FolderItem file;
    QString ipcMsg;

protected:
    void Layout() override;
    void CreateControls() override;
    void _CreateControls0();
    void reject() override;

private:
    DemodProgress progress_;
    bool finished_ = false;
    bool cancelled_ = false;
};
