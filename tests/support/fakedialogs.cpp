#include "support/fakedialogs.h"

#include <QEventLoop>
#include <QMutexLocker>

#include <algorithm>

namespace {

template <class T>
T takeFront(std::deque<T>& replies, T fallback)
{
    if (replies.empty())
        return fallback;
    T reply = replies.front();
    replies.pop_front();
    return reply;
}

}

FakeDialogs::FakeDialogs(bool install)
    : installed_(install)
{
    if (install)
        previous_ = Dialogs::install(this);
}

FakeDialogs::~FakeDialogs()
{
    if (installed_)
        Dialogs::install(previous_);
}

QStringList FakeDialogs::messages() const
{
    QMutexLocker lock(&mutex_);
    return messages_;
}

void FakeDialogs::keepMessagesOpen(QTimer* timer, int ticks)
{
    openWhile_ = timer;
    openTicks_ = timer ? ticks : 0;
}

void FakeDialogs::showMessage(const QString& text)
{
    {
        QMutexLocker lock(&mutex_);
        messages_.append(text);
    }
    if (onMessageOpened)
        onMessageOpened(text);
    if (!openWhile_ || openTicks_ <= 0)
        return;
    // Open: the box's own event loop, as QMessageBox::exec runs it.
    QEventLoop box;
    const int ticks = openTicks_;
    int seen = 0;
    int own = 0;
    QObject::connect(openWhile_.data(), &QTimer::timeout, &box, [&] {
        if (++seen >= ticks)
            box.quit();
    });
    QTimer bound;
    bound.setInterval(std::max(1, openWhile_->interval()));
    QObject::connect(&bound, &QTimer::timeout, &box, [&] {
        if (++own >= ticks + 2)
            box.quit();
    });
    bound.start();
    box.exec();  // the connections end with `box`
}

Dialogs::Button FakeDialogs::alert(const Alert& a)
{
    alerts.append(a);
    return takeFront(alertReplies, Button::Action);
}

std::optional<QString> FakeDialogs::chooseFolder()
{
    ++folderRequests;
    return takeFront(folderReplies, std::optional<QString>());
}

QStringList FakeDialogs::openFiles(const QString& prompt)
{
    openFilesPrompts.append(prompt);
    return takeFront(openFilesReplies, QStringList());
}

std::optional<QString> FakeDialogs::saveFile(const QString& proposedName, const QString& filter)
{
    saveFileProposals.append(proposedName);
    (void)filter;
    return takeFront(saveFileReplies, std::optional<QString>());
}

std::optional<QString> FakeDialogs::openFile(const QString& filter)
{
    openFileFilters.append(filter);
    return takeFront(openFileReplies, std::optional<QString>());
}

FakeContextMenuPresenter::FakeContextMenuPresenter(bool install)
    : installed_(install)
{
    if (install)
        previous_ = ContextMenuPresenter::install(this);
}

FakeContextMenuPresenter::~FakeContextMenuPresenter()
{
    if (installed_)
        ContextMenuPresenter::install(previous_);
}

int FakeContextMenuPresenter::choose(const QStringList& items, const QPoint& globalPos)
{
    (void)globalPos;
    if (items.isEmpty())
        return -1;  // an empty menu is not shown
    shownMenus.append(items);
    return takeFront(replies, -1);
}

FakeUrlOpener::FakeUrlOpener(bool install)
    : installed_(install)
{
    if (install)
        previous_ = UrlOpener::install(this);
}

FakeUrlOpener::~FakeUrlOpener()
{
    if (installed_)
        UrlOpener::install(previous_);
}

bool FakeUrlOpener::open(const QUrl& url)
{
    opened.append(url);
    return succeed;
}
