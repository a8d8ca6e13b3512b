// Builds the Settings window as the "Settings..." command shows it, filled
// with sample settings, and saves one picture per page as PNG
// (settings-general.png, settings-data-offsets.png,
// settings-demod-directories.png in FOLDER); lists overlapping controls.
//   kavlor-settings-shot FOLDER
// tools/screenshot-settings.sh runs it on a virtual X display.
#include "app/app.h"
#include "formshot/formshot.h"
#include "platform/gui/singlewindow.h"
#include "prefs/recordingprefs.h"
#include "settings/windowpreferences.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

void sampleSettings(App& app)
{
    RecordingPrefs p = RecordingPrefs::current();
    p.dataOffsets[kOffsetPerseus] = 512;
    p.dataOffsets[kOffsetSdrpp] = -12;
    p.fileType = 2;
    p.bandwidthPercent = 80;
    p.utcOffset = -5;
    storeRecordingPrefs(app, p);
    app.prefsCwToneHz = 800;
    app.prefsUpdateWhileLoading = true;
    app.saveDemodDirectories = {"/home/listener/demod", "", "/media/archive/demod"};
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    App app;
    app.startUp();
    sampleSettings(app);
    WindowPreferences* w = SingleWindow<WindowPreferences>::get();
    w->move(0, 0);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const char* pages[] = {"settings-general.png", "settings-data-offsets.png", "settings-demod-directories.png"};
    for (int64_t page = 0; page < 3; ++page) {
        w->TabPanel1().setValue(page);
        formshot::settle(500);
        std::printf("page %s: %d overlapping pair(s)\n", w->TabPanel1().pageCaption(page).toUtf8().constData(),
                    formshot::reportOverlaps(*w, "TabPanel1"));
        const QString file = folder.filePath(QString::fromLatin1(pages[page]));
        if (!w->grab().save(file, "PNG")) {
            std::fprintf(stderr, "could not write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
        std::printf("saved %s\n", file.toLocal8Bit().constData());
    }
    delete w;
    return 0;
}
