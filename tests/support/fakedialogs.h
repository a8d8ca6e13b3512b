#pragma once
// Scripted stand-ins for the dialog services, so tests answer every modal
// dialog without a display. Each records what was asked and answers from a
// queue of replies (or a default when the queue is empty). Installing one
// makes it Dialogs::current() (UrlOpener::current(), ...) until it is
// destroyed. A message box returns at once unless keepMessagesOpen asks it
// to stay open as the real one does, running the event loop.
#include "platform/services/contextmenupresenter.h"
#include "platform/services/dialogs.h"
#include "platform/services/urlopener.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>

class FakeDialogs : public Dialogs {
public:
    explicit FakeDialogs(bool install = true);
    ~FakeDialogs() override;

    // What was shown, in order.
    QStringList messages() const;

    // From now on each message box stays open, as the real one does, with
    // its own event loop running every timer of the program, until `timer`
    // has timed out `ticks` times; then it closes itself. Qt never fires a
    // timer inside its own handler, so a box opened from `timer`'s handler
    // sees none of its timeouts: it closes after as many periods of a timer
    // of its own. A null timer or 0 ticks: boxes return at once again.
    void keepMessagesOpen(QTimer* timer, int ticks);
    // Called as each message box opens, before its event loop runs (the
    // state a box is shown over).
    std::function<void(const QString& text)> onMessageOpened;
    QList<Alert> alerts;
    int folderRequests = 0;
    QStringList openFilesPrompts;
    QStringList saveFileProposals;
    QStringList openFileFilters;

    // Replies, consumed front first.
    std::deque<Button> alertReplies;                  // default: Action
    std::deque<std::optional<QString>> folderReplies;  // default: cancel
    std::deque<QStringList> openFilesReplies;          // default: none
    std::deque<std::optional<QString>> saveFileReplies;
    std::deque<std::optional<QString>> openFileReplies;

    Button alert(const Alert& alert) override;
    std::optional<QString> chooseFolder() override;
    QStringList openFiles(const QString& prompt) override;
    std::optional<QString> saveFile(const QString& proposedName, const QString& filter) override;
    std::optional<QString> openFile(const QString& filter) override;

protected:
    void showMessage(const QString& text) override;

private:
    mutable QMutex mutex_;
    QStringList messages_;
    QPointer<QTimer> openWhile_;
    int openTicks_ = 0;
    Dialogs* previous_ = nullptr;
    bool installed_ = false;
};

class FakeContextMenuPresenter : public ContextMenuPresenter {
public:
    explicit FakeContextMenuPresenter(bool install = true);
    ~FakeContextMenuPresenter() override;

    QList<QStringList> shownMenus;  // the item lists of the menus shown
    std::deque<int> replies;        // default: -1 (nothing chosen)

    int choose(const QStringList& items, const QPoint& globalPos) override;

private:
    ContextMenuPresenter* previous_ = nullptr;
    bool installed_ = false;
};

class FakeUrlOpener : public UrlOpener {
public:
    explicit FakeUrlOpener(bool install = true);
    ~FakeUrlOpener() override;

    QList<QUrl> opened;
    bool succeed = true;

    bool open(const QUrl& url) override;

private:
    UrlOpener* previous_ = nullptr;
    bool installed_ = false;
};
