// Shows the multi-file waterfall window as "Make Waterfall From Multiple
// Files..." does, adds three generated recordings through Add Files (10:58,
// 11:00:30 and 11:02:30 UTC, 120 s each, a carrier 10 kHz above the centre),
// saves a picture of it (multiwaterfall-window.png in FOLDER) and lists
// overlapping controls; then presses Process and, once the run is finished,
// a second picture of the window (multiwaterfall-finished.png). The run saves
// "waterfall.png" in Documents.
//   kavlor-multiwaterfall-shot FOLDER
// tools/screenshot-multiwaterfall.sh runs it on a virtual X display, with
// Documents set to FOLDER.
#include "app/app.h"
#include "formshot/formshot.h"
#include "multiwaterfall/multifilewaterfallwindow.h"
#include "platform/services/qtdialogs.h"
#include "testgen/formatwriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Add Files gets the generated recordings; messages go to the terminal.
class ChosenFiles : public QtDialogs {
public:
    QStringList files;
    QStringList openFiles(const QString&) override { return files; }

protected:
    void showMessage(const QString& text) override { std::fprintf(stderr, "message: %s\n", text.toUtf8().constData()); }
};

QStringList writeRecordings(const QString& folder)
{
    QStringList paths;
    const struct {
        const char* name;
        int64_t start;
    } recordings[] = {{"capture-1058.wav", 1700045880}, {"capture-1100.wav", 1700046030}, {"capture-1102.wav", 1700046150}};
    for (const auto& r : recordings) {
        testgen::RecordingParams p;
        p.format = "rfspace";
        p.fileName = r.name;
        p.sampleRate = 48000;
        p.centerFreqHz = 7100000;
        p.startUnix = r.start;
        p.seconds = 120;
        p.signal.offsetHz = 10000;
        p.signal.noiseRms = 0.001;
        paths << QString::fromStdString(testgen::writeRecording(p, folder.toStdString()).path.string());
    }
    return paths;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    ChosenFiles dialogs;
    App::Services services;
    services.dialogs = &dialogs;
    App app(services);
    app.startUp();
    Dialogs::install(&dialogs);
    // The first start's settings, but one line a second 1024 columns wide.
    app.multifileWaterfallFftLengthIndex = 3;
    app.multifileWaterfallMinDb = -120;
    app.multifileWaterfallMaxDb = -40;
    app.multifileWaterfallWidth = 1024;
    app.multifileWaterfallSecsPerLine = 1;
    QTemporaryDir recordings;
    dialogs.files = writeRecordings(recordings.path());

    MultiFileWaterfallWindow* w = MultiFileWaterfallWindow::instance();
    w->move(0, 0);
    w->show();
    w->PushButtonAddFiles_Action();
    formshot::settle(500);
    std::printf("%d overlapping pair(s)\n", formshot::reportOverlaps(*w));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!formshot::save(*w, folder, "multiwaterfall-window.png"))
        return 1;

    w->PushButtonProcess_Action();
    QElapsedTimer clock;
    clock.start();
    while (w->isRunning() && clock.elapsed() < 300000)
        formshot::settle(50);
    if (w->isRunning() || !w->allDone) {
        std::fprintf(stderr, "the run did not finish\n");
        return 1;
    }
    formshot::settle(300);
    if (!formshot::save(*w, folder, "multiwaterfall-finished.png"))
        return 1;
    w->close();
    Dialogs::install(nullptr);
    return 0;
}
