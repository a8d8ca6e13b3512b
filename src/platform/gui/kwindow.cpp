#include "platform/gui/kwindow.h"

#include "platform/gui/formbuilder.h"
#include "platform/gui/formcontent.h"
#include "platform/gui/guithread.h"
#include "platform/gui/propertylistreader.h"

#include <QCloseEvent>
#include <QCoreApplication>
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

void KWindow::build()
{
    requireGuiThread("building a window");
    if (built_)
        throw FormBuildError("the window is already built");
    built_ = true;
    Layout();
    CreateControls();
    AddMenuHandlers();
    orderFocusChain();
    raiseControlOpenEvents();
    Event_Open();
    opened_ = true;
    if (visibleByDesign_) {
        if (fullScreen_)
            showFullScreen();
        else
            show();
    }
}

void KWindow::Layout() {}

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

void KWindow::createGroup(const CreationGroup& group)
{
    FormBuilder(*this).createGroup(group);
}

void KWindow::applyWindowProperties(const std::string& list)
{
    PropertyListResult read = PropertyListReader::read(list, PropertyTypes::framework());
    if (!read.ok())
        throw FormBuildError("window property list not applied: " + read.error);
    QSize size = designSize().isValid() ? designSize() : QSize(640, 480);
    for (const PropertyEntry& e : read.entries) {
        const std::string& n = e.name;
        if (n == "Width") size.setWidth(toInt(e.integer));
        else if (n == "Height") size.setHeight(toInt(e.integer));
        else if (n == "MinimumWidth") minimumContent_.setWidth(toInt(e.integer));
        else if (n == "MinimumHeight") minimumContent_.setHeight(toInt(e.integer));
        else if (n == "MaximumWidth") maximumContent_.setWidth(toInt(e.integer));
        else if (n == "MaximumHeight") maximumContent_.setHeight(toInt(e.integer));
        else if (n == "Title") setWindowTitle(QString::fromStdString(e.text));
        else if (n == "HasCloseButton") hasCloseButton_ = e.asBool();
        else if (n == "HasMinimizeButton") hasMinimizeButton_ = e.asBool();
        else if (n == "HasMaximizeButton") hasMaximizeButton_ = e.asBool();
        else if (n == "Resizeable") resizeable_ = e.asBool();
        else if (n == "Visible") visibleByDesign_ = e.asBool();
        else if (n == "FullScreen") fullScreen_ = e.asBool();
        else if (n == "MenuBarVisible" && menuWidget()) menuWidget()->setVisible(e.asBool());
        // Type 0, Composite, MacProcID, DefaultLocation, LiveResize, the
        // full-screen button and the background colour select nothing here.
    }
    applyWindowFlags();
    setDesignSize(size);
    const int bar = menuBarHeight();
    if (resizeable_) {
        setMinimumSize(minimumContent_.width(), std::min(QWIDGETSIZE_MAX, minimumContent_.height() + bar));
        setMaximumSize(maximumContent_.width(), std::min(QWIDGETSIZE_MAX, maximumContent_.height() + bar));
    }
    setContentSize(size.width(), size.height());
    if (!resizeable_)
        setFixedSize(size.width(), size.height() + bar);
}

void KWindow::applyWindowFlags()
{
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (hasCloseButton_)
        f |= Qt::WindowCloseButtonHint;
    if (hasMinimizeButton_)
        f |= Qt::WindowMinimizeButtonHint;
    if (hasMaximizeButton_ && resizeable_)
        f |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(f);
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
    if (opened_)
        Event_Moved();
}

void KWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (opened_)
        Event_Resized();
}
