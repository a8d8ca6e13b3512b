#pragma once
// What the window-picture tools share: letting a shown window settle, and the
// pairs of visible controls whose frames overlap (a container and the
// controls on it do not count).
#include "platform/gui/formhost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include <string>
#include <vector>

#include <cstdio>

namespace formshot {

// Saves a picture of `window` as FOLDER/NAME (PNG) and says so; false, with
// a message, when it cannot be written.
inline bool save(QWidget& window, const QDir& folder, const char* name)
{
    const QString file = folder.filePath(QString::fromLatin1(name));
    if (!window.grab().save(file, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", file.toLocal8Bit().constData());
        return false;
    }
    std::printf("saved %s\n", file.toLocal8Bit().constData());
    return true;
}

inline void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// Prints each overlapping pair; returns their number. `container` names a
// control the others stand on ("" for none).
inline int reportOverlaps(const FormHost& w, const std::string& container = {})
{
    std::vector<FormControl*> shown;
    for (FormControl* c : w.controls().inCreationOrder())
        if (c->widget() && c->widget()->isVisible() && c->controlName() != container)
            shown.push_back(c);
    int overlaps = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->widget()->geometry().intersects(shown[j]->widget()->geometry())) {
                std::printf("overlap: %s and %s\n", shown[i]->controlName().c_str(),
                            shown[j]->controlName().c_str());
                ++overlaps;
            }
    return overlaps;
}

// Each visible caption (label, check box, radio button, push button) wider
// than its control in the font it is drawn in, described in a line.
inline std::vector<std::string> clippedCaptions(const FormHost& w)
{
    std::vector<std::string> clipped;
    for (FormControl* c : w.controls().inCreationOrder()) {
        QWidget* widget = c->widget();
        if (!widget || !widget->isVisible())
            continue;
        QString text;
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            needed = label->sizeHint().width();
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            text = static_cast<QAbstractButton*>(widget)->text();
            needed = widget->sizeHint().width();
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
            needed = button->fontMetrics().horizontalAdvance(text) +
                     2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        }
        if (text.isEmpty() || needed <= widget->width())
            continue;
        clipped.push_back(c->controlName() + " \"" + text.toStdString() + "\" needs " + std::to_string(needed) +
                          " px, has " + std::to_string(widget->width()));
    }
    return clipped;
}

// Prints each caption wider than its control; returns their number.
inline int reportClippedCaptions(const FormHost& w)
{
    const std::vector<std::string> clipped = clippedCaptions(w);
    for (const std::string& line : clipped)
        std::printf("caption does not fit: %s\n", line.c_str());
    return static_cast<int>(clipped.size());
}

}  // namespace formshot
