// Builds the main window as the program shows it (shared menu bar, all 83
// controls at the design size), saves a picture of it as PNG and lists every
// pair of visible controls whose frames overlap.
//   kavlor-mainwindow-shot FILE.png
// tools/screenshot-mainwindow.sh runs it on a virtual X display.
#include "mainwindow/mainwindow.h"
#include "menus/mainmenubar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QThread>

#include <cstdio>

namespace {

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

int reportOverlaps(const MainWindow& w)
{
    std::vector<FormControl*> shown;
    for (FormControl* c : w.controls().inCreationOrder())
        if (c->widget() && c->widget()->isVisible())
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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    KWindow::menuBarProvider() = [] {
        auto* bar = new QMenuBar;
        MainMenuBar::instance()->installOn(bar);
        return bar;
    };
    MainWindow w;
    w.build();
    w.move(0, 0);
    settle(800);
    std::printf("window content %lldx%lld, %d overlapping pair(s)\n", static_cast<long long>(w.contentWidth()),
                static_cast<long long>(w.contentHeight()), reportOverlaps(w));
    if (!w.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("saved %s\n", argv[1]);
    return 0;
}
