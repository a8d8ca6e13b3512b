#include "platform/gui/kwindow.h"

#include "platform/gui/formcontent.h"
#include "platform/gui/guierrors.h"
#include "platform/gui/guithread.h"
#include "platform/gui/menuitemsearch.h"
#include "platform/gui/windowdesign.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>

#include <algorithm>
#include <climits>

namespace {
int toInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, 0, QWIDGETSIZE_MAX));
}
}  // namespace

KWindow::KWindow(QWidget* parent) : QMainWindow(parent), FormHost(this)
{
    setCentralWidget(content());
}

KWindow::~KWindow() = default;

std::function<QMenuBar*()>& KWindow::menuBarProvider()
{
    static std::function<QMenuBar*()> provider;
    return provider;
}

void KWindow::formOpened()
{
    if (!visibleByDesign_)
        return;
    if (fullScreen_)
        showFullScreen();
    else
        show();
}

bool KWindow::Event_CancelClose(bool)
{
    return false;
}

void KWindow::installSharedMenuBar()
{
    auto& provider = menuBarProvider();
    if (!provider)
        return;
    QMenuBar* bar = provider();
    if (!bar)
        throw FormBuildError("the window's menu bar cannot be had");
    setMenuBar(bar);
}

void KWindow::applyWindowProperties(const std::string& list)
{
    const WindowDesign d = WindowDesign::read(list, designSize());
    if (d.title)
        setWindowTitle(*d.title);
    if (d.menuBarVisible && menuWidget())
        menuWidget()->setVisible(*d.menuBarVisible);
    visibleByDesign_ = d.visible;
    fullScreen_ = d.fullScreen;
    setWindowFlags(d.flags());
    setDesignSize(d.size);
    const int bar = menuBarHeight();
    if (d.resizeable) {
        setMinimumSize(d.minimum.width(), std::min(QWIDGETSIZE_MAX, d.minimum.height() + bar));
        setMaximumSize(d.maximum.width(), std::min(QWIDGETSIZE_MAX, d.maximum.height() + bar));
        setContentSize(d.size.width(), d.size.height());
    } else {
        setFixedSize(d.size.width(), d.size.height() + bar);
    }
}

int KWindow::menuBarHeight() const
{
    const QWidget* bar = menuWidget();
    if (!bar || bar->isHidden())
        return 0;
    return bar->sizeHint().height();
}

int64_t KWindow::contentLeft() const { return geometry().x(); }
int64_t KWindow::contentTop() const { return geometry().y() + menuBarHeight(); }
int64_t KWindow::contentWidth() const { return geometry().width(); }
int64_t KWindow::contentHeight() const { return geometry().height() - menuBarHeight(); }

void KWindow::setContentRect(int64_t left, int64_t top, int64_t width, int64_t height)
{
    const int bar = menuBarHeight();
    setGeometry(static_cast<int>(std::clamp<int64_t>(left, INT_MIN / 2, INT_MAX / 2)),
                static_cast<int>(std::clamp<int64_t>(top - bar, INT_MIN / 2, INT_MAX / 2)), toInt(width),
                toInt(height + bar));
}

void KWindow::setContentSize(int64_t width, int64_t height)
{
    resize(toInt(width), toInt(height + menuBarHeight()));
}

void KWindow::addMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    requireGuiThread("adding a menu handler");
    menuHandlers_[itemName] = std::move(handler);
}

bool KWindow::handleMenuItem(const QString& itemName)
{
    auto it = menuHandlers_.find(itemName);
    if (it == menuHandlers_.end() || !it->second)
        return false;
    return it->second();
}

bool KWindow::hasMenuHandler(const QString& itemName) const
{
    return menuHandlers_.count(itemName) != 0;
}

bool KWindow::closeForQuit()
{
    quitting_ = true;
    const bool closed = close();
    quitting_ = false;
    return closed;
}

void KWindow::closeEvent(QCloseEvent* event)
{
    if (closingQuitsApplication() && !quitting_) {
        event->ignore();
        if (isSignalConnected(QMetaMethod::fromSignal(&KWindow::quitRequested)))
            emit quitRequested();
        else
            QCoreApplication::quit();
        return;
    }
    if (Event_CancelClose(quitting_)) {
        event->ignore();
        return;
    }
    closed_ = true;
    event->accept();
}

void KWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (isOpened())
        Event_Moved();
}

void KWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isOpened())
        Event_Resized();
}

namespace {

bool isSpecialRole(QAction::MenuRole role)
{
    return role == QAction::QuitRole || role == QAction::AboutRole;
}

}  // namespace

QAction& KWindow::namedMenuItem(const char* name, QAction::MenuRole role) const
{
    requireGuiThread(std::string("reading the menu item \"") + name + "\"");
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar)
        throw NilObjectException("the window has no menu bar");
    QAction* item = findMenuItem(bar->actions(), QString::fromLatin1(name));
    if (!item)
        throw NilObjectException(std::string("the menu bar holds no item \"") + name + "\"");
    const bool fits = isSpecialRole(role) ? item->menuRole() == role : !isSpecialRole(item->menuRole());
    if (!fits)
        throw IllegalCastException(std::string("menu item \"") + name + "\" is not of the kind asked for");
    return *item;
}
