// Pictures of a chain of recordings: three consecutive recordings cut from
// one AM signal are chosen with "Select I/Q Files" (the file dialog answered
// by this program), the Chain Files window is saved with its rows and labels
// (chain-window.png), then "Waterfall" loads the chain and the main window
// is saved with its waterfall (chain-waterfall.png). The carrier must light
// the same column on every second of the chain's waterfall, across both
// member boundaries; lists overlapping controls of the Chain Files window.
//   kavlor-chain-shot FOLDER
// tools/screenshot-chain.sh runs it on a virtual X display.
#include "app/app.h"
#include "app/mainwindowfactory.h"
#include "chain/filechainwindow.h"
#include "formshot/formshot.h"
#include "mainwindow/mainwindow.h"
#include "platform/services/qtdialogs.h"
#include "testgen/recordingrun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kRateHz = 48000, kOffsetHz = 10000;  // the carrier above the centre

// The Qt dialogs, with the file dialog answered by the generated recordings
// and no folder chosen at start.
class ChosenFiles : public QtDialogs {
public:
    QStringList files;
    QStringList openFiles(const QString&) override { return files; }
    std::optional<QString> chooseFolder() override { return std::nullopt; }
};

QStringList writeChain(const QString& folder)
{
    testgen::RecordingParams p;
    p.format = "elad";
    p.sampleRate = static_cast<uint32_t>(kRateHz);
    p.startUnix = 1700000000;
    p.signal.modulation = testgen::Modulation::AM;
    p.signal.offsetHz = kOffsetHz;
    p.signal.amplitude = 0.4;
    p.signal.noiseRms = 0.01;
    p.fileName = "night.wav";
    QStringList files;
    for (const testgen::GeneratedRecording& g :
         testgen::writeRecordingRun(p, {20.5, 15.5, 24.0}, folder.toLocal8Bit().toStdString()))
        files << QString::fromLocal8Bit(g.path.c_str());
    return files;
}

// The carrier's column: the brightest of each row of the waterfall's
// picture. Returns the number of rows whose brightest column lies more than
// one column away from the first row's.
int rowsOffTheCarrier(const QImage& picture, int& column)
{
    column = -1;
    int off = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int best = 0, bestLevel = -1;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            const int level = qRed(c) + qGreen(c) + qBlue(c);
            if (level > bestLevel) {
                bestLevel = level;
                best = x;
            }
        }
        if (column < 0)
            column = best;
        else if (std::abs(best - column) > 1)
            ++off;
    }
    return off;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir recordings;
    ChosenFiles dialogs;
    dialogs.files = writeChain(recordings.path());
    App::Services services;
    services.dialogs = &dialogs;
    App app(services);
    app.setMainWindowFactory(makeMainWindow);
    app.startUp();
    Dialogs::install(&dialogs);
    // The program's own start: preferences, then the main window opened.
    app.Event_Open();
    if (!app.w) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    MainWindow& w = *app.w;
    w.move(0, 0);

    FileChainWindow* chain = FileChainWindow::instance();
    chain->move(40, 60);
    chain->show();
    chain->PushButtonSelectFiles_Action();
    formshot::settle(500);
    std::printf("Chain Files window: %d overlapping pair(s)\n", formshot::reportOverlaps(*chain));
    if (!formshot::save(*chain, out, "chain-window.png"))
        return 1;

    chain->PushButtonWaterfall_Action();
    QElapsedTimer loading;
    loading.start();
    while (w.recordingProcessWaterfallThread && loading.elapsed() < 60000)
        formshot::settle(50);
    if (w.recordingProcessWaterfallThread || !w.waterfallPicture) {
        std::fprintf(stderr, "the chain's waterfall did not load\n");
        return 1;
    }
    formshot::settle(800);
    std::printf("main window title: %s\n", w.windowTitle().toUtf8().constData());
    int column = 0;
    const int off = rowsOffTheCarrier(*w.waterfallPicture, column);
    // The carrier lies above the centre: right of the picture's middle.
    const bool aboveCentre = column > w.waterfallPicture->width() / 2;
    std::printf("waterfall: %d rows, the carrier at column %d of %d, %d row(s) off it\n",
                w.waterfallPicture->height(), column, w.waterfallPicture->width(), off);
    if (!formshot::save(w, out, "chain-waterfall.png"))
        return 1;
    Dialogs::install(nullptr);
    return off == 0 && aboveCentre ? 0 : 1;
}
