#pragma once
// A window's own design-time values, read from its property list: content
// size and limits, title, title-bar buttons, resizing, visibility. Names with
// no meaning on this platform (Type 0, Composite, MacProcID, DefaultLocation,
// LiveResize, the full-screen button, the background colour) are read and
// ignored.
#include <QSize>
#include <QWidget>
#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>
#include <string>

struct WindowDesign {
    QSize size{640, 480};  // content area
    QSize minimum{0, 0};
    QSize maximum{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    std::optional<QString> title;
    int64_t type = 0;  // 0 document, 1 movable modal
    bool hasCloseButton = true;
    bool hasMinimizeButton = true;
    bool hasMaximizeButton = true;
    bool resizeable = true;
    bool visible = true;
    bool fullScreen = false;
    std::optional<bool> menuBarVisible;

    // Throws FormBuildError when the list cannot be read; nothing is applied then.
    static WindowDesign read(const std::string& list, QSize currentSize);

    Qt::WindowFlags flags() const;
};
