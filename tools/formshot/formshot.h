#pragma once
// What the window-picture tools share: letting a shown window settle, and the
// pairs of visible controls whose frames overlap (a container and the
// controls on it do not count).
#include "platform/gui/formhost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <string>
#include <vector>

#include <cstdio>

namespace formshot {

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

}  // namespace formshot
