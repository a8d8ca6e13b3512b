#include "prefs/appprefs.h"

#include <QDir>

#include "app/app.h"
#include "platform/io/standardfolders.h"
#include "prefs/prefsrestorer.h"
#include "prefs/recordingprefs.h"
#include "recording/recordingsettings.h"

namespace {
QString fromBytes(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string toBytes(const QString& s)
{
    return s.toUtf8().toStdString();
}
}

PrefsStore AppPrefs::defaultStore()
{
    return PrefsStore(QDir::currentPath(), standardfolders::preferences());
}

void AppPrefs::read(App& app, const PrefsStore& store, const WindowAccess& window)
{
    const PrefsReadResult r = store.read();
    // The main window's construction uses the output device and the saved geometry.
    if (r.usable())
        takeBeforeWindow(app, r.data);
    app.createMainWindow();
    const std::shared_ptr<PrefsWindow> w = window ? window(app) : nullptr;
    if (!r.usable()) {
        // After the window's Open event has used (and filled in) the saved geometry.
        app.prefsVolume = 500;
        app.savedWidth = app.savedHeight = app.savedXPos = app.savedYPos = 0;
        app.debugSavedYPos = app.debugSavedHeight = app.debugSavedWidth = app.debugSavedXPos = 0;
    }
    if (w)
        PrefsRestorer::restoreWindow(r.data, *w);
    takeAfterWindow(app, r.data);
    if (w)
        w->init();
}

bool AppPrefs::write(App& app, const PrefsStore& store, const WindowAccess& window)
{
    const std::shared_ptr<PrefsWindow> w = window ? window(app) : nullptr;
    if (!w)
        return false;
    PrefsData d;
    collect(app, d);
    PrefsRestorer::collectWindow(*w, d);
    return store.write(d);
}

void AppPrefs::takeBeforeWindow(App& app, const PrefsData& d)
{
    app.prefsInvertScrollWheelPolarity = d.invertScrollWheelPolarity;
    app.prefsOutputDevice = fromBytes(d.outputDevice);
    app.prefsVolume = d.volume;
    app.prefsHideTooltips = d.hideTooltips;
    app.noUpdateCheck = d.noUpdateCheck;
    app.lastUpdateCheckVersion = d.lastUpdateCheckVersion;
    app.savedWidth = d.savedWidth;
    app.savedHeight = d.savedHeight;
    app.savedXPos = d.savedXPos;
    app.savedYPos = d.savedYPos;
}

// The forced format, the data offsets and the bandwidth percentage are read
// by the recording layer from its settings object; App's copies follow it.
void AppPrefs::takeAfterWindow(App& app, const PrefsData& d)
{
    RecordingPrefs recording = RecordingPrefs::current();
    for (int i = 0; i < PrefsData::kStoredDataOffsets; ++i)
        recording.dataOffsets[static_cast<size_t>(i)] = d.dataOffsets[static_cast<size_t>(i)];
    recording.fileType = d.fileType;
    recording.bandwidthPercent = d.bandwidthPercent;
    storeRecordingPrefs(app, recording);
    app.prefsDataOffsetX = d.dataOffsetX;
    app.prefsUpdateWhileLoading = d.updateWhileLoading;
    app.prefsCwToneHz = d.cwToneHz;
    app.saveDemodDirectories.clear();
    for (const std::string& s : d.saveDemodDirectories)
        app.saveDemodDirectories.append(fromBytes(s));
    app.debugSavedWidth = d.debugSavedWidth;
    app.debugSavedHeight = d.debugSavedHeight;
    app.debugSavedXPos = d.debugSavedXPos;
    app.debugSavedYPos = d.debugSavedYPos;
    app.prefsFileStartTimeInList = d.fileStartTimeInList;
    app.multifileWaterfallSavedWidth = d.multifileWaterfallSavedWidth;
    app.multifileWaterfallSavedHeight = d.multifileWaterfallSavedHeight;
    app.multifileWaterfallSavedXPos = d.multifileWaterfallSavedXPos;
    app.multifileWaterfallSavedYPos = d.multifileWaterfallSavedYPos;
    app.multifileWaterfallFftLengthIndex = d.multifileWaterfallFftLengthIndex;
    app.multifileWaterfallMinDb = d.multifileWaterfallMinDb;
    app.multifileWaterfallMaxDb = d.multifileWaterfallMaxDb;
    app.multifileWaterfallWidth = d.multifileWaterfallWidth;
    app.multifileWaterfallSecsPerLine = d.multifileWaterfallSecsPerLine;
}

void AppPrefs::collect(const App& app, PrefsData& d)
{
    const RecordingSettings& rs = recordingSettings();
    d.invertScrollWheelPolarity = app.prefsInvertScrollWheelPolarity;
    d.outputDevice = toBytes(app.prefsOutputDevice);
    d.volume = app.prefsVolume;
    d.hideTooltips = app.prefsHideTooltips;
    d.noUpdateCheck = app.noUpdateCheck;
    d.lastUpdateCheckVersion = app.lastUpdateCheckVersion;
    d.savedWidth = app.savedWidth;
    d.savedHeight = app.savedHeight;
    d.savedXPos = app.savedXPos;
    d.savedYPos = app.savedYPos;
    d.dataOffsetX = app.prefsDataOffsetX;
    for (int i = 0; i < PrefsData::kStoredDataOffsets; ++i)
        d.dataOffsets[static_cast<size_t>(i)] = rs.dataOffset(i);
    d.updateWhileLoading = app.prefsUpdateWhileLoading;
    d.cwToneHz = app.prefsCwToneHz;
    d.saveDemodDirectories.clear();
    for (const QString& s : app.saveDemodDirectories)
        d.saveDemodDirectories.push_back(toBytes(s));
    d.debugSavedWidth = app.debugSavedWidth;
    d.debugSavedHeight = app.debugSavedHeight;
    d.debugSavedXPos = app.debugSavedXPos;
    d.debugSavedYPos = app.debugSavedYPos;
    d.fileType = rs.prefsFileType.load();
    d.fileStartTimeInList = app.prefsFileStartTimeInList;
    d.multifileWaterfallSavedWidth = app.multifileWaterfallSavedWidth;
    d.multifileWaterfallSavedHeight = app.multifileWaterfallSavedHeight;
    d.multifileWaterfallSavedXPos = app.multifileWaterfallSavedXPos;
    d.multifileWaterfallSavedYPos = app.multifileWaterfallSavedYPos;
    d.multifileWaterfallFftLengthIndex = app.multifileWaterfallFftLengthIndex;
    d.multifileWaterfallMinDb = app.multifileWaterfallMinDb;
    d.multifileWaterfallMaxDb = app.multifileWaterfallMaxDb;
    d.multifileWaterfallWidth = app.multifileWaterfallWidth;
    d.multifileWaterfallSecsPerLine = app.multifileWaterfallSecsPerLine;
    d.bandwidthPercent = rs.prefsBandwidthPercent.load();
}
