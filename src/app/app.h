#pragma once
// The application object: lives for the whole run, holds the settings
// (prefs...), the main window `w`, the file types and the idle-sleep lock,
// answers the application-level menu commands and runs start-up and quit.
//
// Start-up (main.cpp): construct App, startUp() (version data, the shared
// menu bar, the five menu handlers), then Event_Open() once the event loop
// runs. Quit: requestQuit() (the quit item, a window-manager close of the
// main window, SIGTERM).
#include "app/filetype.h"
#include "app/kavlordocs.h"
#include "platform/gui/menuhandlerhost.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Dialogs;
class MainWindow;
class SleepInhibitor;
class UrlOpener;

class App : public QObject, public MenuHandlerHost {
    Q_OBJECT
public:
    // The services App uses; any left null is the real one.
    struct Services {
        Dialogs* dialogs = nullptr;
        UrlOpener* urlOpener = nullptr;
        std::function<std::unique_ptr<SleepInhibitor>()> makeSleepInhibitor;
        QString resourcesFolder;  // empty: Resources beside the program
        QString temporaryFolder;  // empty: the system's temporary folder
    };

    static constexpr int kVersionMajor = 2, kVersionMinor = 2, kVersionRevision = 1;
    static const QString kShortVersion;  // "2.2.1b3", shown by the About box
    static const QString kLongVersion;   // "Kavlor 2.2.1b3"

    App();
    explicit App(Services services, QObject* parent = nullptr);
    ~App() override;

    // The running application object; nullptr before one is constructed.
    static App* instance();

    // Start-up before the event loop: version data, the shared menu bar
    // (built here, before any window), registration as the application's
    // handler host, the five menu handlers.
    void startUp();

    // --- events ---
    // Once, when the event loop starts: idle-sleep lock, preferences read
    // (which creates the main window), written back, the demod-directory
    // submenu, the three file types.
    void Event_Open();
    // The quit request: writes the preferences; never refuses (false).
    bool Event_CancelClose();

    // --- menu commands (each returns true: handled) ---
    bool _SetupAboutOstrel_Action();
    bool _EditPreferences_Action();
    bool _SetupHelp_Action();
    bool _EditDemodulateMultipleFiles_Action();
    bool _FileMakeWaterfallFromMultipleFiles_Action();

    // The debug sink: discards its text.
    void WriteDebugMessage(const QString& message);

    virtual void ReadPrefs();
    virtual void WritePrefs();
    virtual void SetDemodDirectoryMenuItems();
    // A chosen submenu entry: the folder at `path`, when it exists, becomes
    // the main window's demod directory; otherwise nothing changes.
    void SetDemodDirectoryFromPath(const QString& path);
    // Gives a finished batch output its final name ("x.wav.tmp" -> "x.wav"),
    // replacing an older file of that name; never throws. Returns whether
    // the file now bears its final name.
    bool RemoveTmpFromFile(const std::filesystem::path& file);

    // The help document's content, read once per run.
    QByteArray KavlorDocs();
    bool helpDocumentLoaded() const { return docs_.loaded(); }

    // --- main window ---
    // Makes the one main window (its construction runs its Open event) and
    // only then sets `w`. The preferences reader calls it.
    using MainWindowFactory = std::function<QWidget*()>;
    void setMainWindowFactory(MainWindowFactory factory) { mainWindowFactory_ = std::move(factory); }
    MainWindow* createMainWindow();
    QWidget* mainWindowWidget() const { return mainWindowWidget_; }

    // --- quit ---
    // Tool windows close first (their close handlers see isQuitting()), then
    // the preferences are written, then the main window closes, then every
    // registered thread is stopped and joined, then the event loop ends.
    // A second request while quitting does nothing.
    void requestQuit();
    bool isQuitting() const { return quitting_; }
    // A thread owner registers how to stop and join its thread at quit;
    // returns a key for removeThreadStopper when the thread ends earlier.
    int addThreadStopper(std::function<void()> stopAndJoin);
    void removeThreadStopper(int key);

    // --- menu handler host ---
    void _AddMenuHandler(const QString& itemName, std::function<bool()> handler);
    bool handleMenuItem(const QString& itemName) override;
    bool hasMenuHandler(const QString& itemName) const override;

    // --- properties, in declared order (initial values as at creation) ---
    bool prefsInvertScrollWheelPolarity = false;
    bool noUpdateCheck = false;
    int64_t lastUpdateCheckVersion = 0;
    MainWindow* w = nullptr;
    QString prefsOutputDevice;
    double prefsVolume = 0;
    bool prefsHideTooltips = false;
    QStringList debugMsgBuffer;
    int64_t prefsDataOffsetX = 0;
    std::vector<int64_t> prefsDataOffsets = std::vector<int64_t>(101, 0);  // 0..100; 0..99 stored
    std::unique_ptr<SleepInhibitor> SleepDisableHandle;
    bool prefsUpdateWhileLoading = false;
    double prefsCwToneHz = 0;
    int64_t prefsUtcOffset = 0;  // for the run only
    QStringList saveDemodDirectories;
    int64_t savedWidth = 0, savedHeight = 0, savedXPos = 0, savedYPos = 0;
    int64_t debugSavedYPos = 0, debugSavedHeight = 0, debugSavedWidth = 0, debugSavedXPos = 0;
    int64_t prefsFileType = 0;
    std::optional<FileType> textType;
    std::optional<FileType> csvType;
    std::optional<FileType> wavType;
    bool prefsFileStartTimeInList = false;
    bool waterFallTaskIsDone = false;
    int64_t multifileWaterfallSavedWidth = 0, multifileWaterfallSavedHeight = 0;
    int64_t multifileWaterfallSavedXPos = 0, multifileWaterfallSavedYPos = 0;
    int64_t multifileWaterfallFftLengthIndex = 0;
    int64_t multifileWaterfallMinDb = 0, multifileWaterfallMaxDb = 0;
    int64_t multifileWaterfallWidth = 0, multifileWaterfallSecsPerLine = 0;
    double prefsBandwidthPercent = 0;

private:
    void closeToolWindows();
    void stopThreads();
    Dialogs& dialogs() const;
    UrlOpener& urlOpener() const;

    Services services_;
    KavlorDocsCache docs_;
    QHash<QString, std::function<bool()>> menuHandlers_;
    MainWindowFactory mainWindowFactory_;
    QPointer<QWidget> mainWindowWidget_;
    bool quitting_ = false;
    std::map<int, std::function<void()>> threadStoppers_;
    int nextStopperKey_ = 1;
};

// The main window behind a widget made by the main-window factory.
MainWindow* mainWindowOf(QWidget* widget);
