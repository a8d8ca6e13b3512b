// Builds the main window as the program shows it (shared menu bar, all 83
// controls at the design size), saves a picture of it as PNG and lists every
// pair of visible controls whose frames overlap and every caption wider than
// its control.
//   kavlor-mainwindow-shot FILE.png
// tools/screenshot-mainwindow.sh runs it on a virtual X display.
#include "dsp/fftlengthrows.h"
#include "formshot/formshot.h"
#include "mainwindow/mainwindow.h"
#include "menus/mainmenubar.h"

#include <QApplication>
#include <QMenuBar>

#include <cstdio>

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
    // The window opens with no FFT length chosen; a first start's preferences choose 8192.
    w.PopupMenuFftLength().setListIndex(dsp::kDefaultFftRow);
    w.move(0, 0);
    formshot::settle(800);
    std::printf("window content %lldx%lld, %d overlapping pair(s)\n", static_cast<long long>(w.contentWidth()),
                static_cast<long long>(w.contentHeight()), formshot::reportOverlaps(w));
    std::printf("%d caption(s) wider than their control\n", formshot::reportClippedCaptions(w));
    if (!w.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("saved %s\n", argv[1]);
    return 0;
}
