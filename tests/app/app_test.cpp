#include "app/app.h"
#include "multiwaterfall/multifilewaterfallwindow.h"
#include "menus/mainmenubar.h"
#include "platform/sys/sleepinhibitor.h"
#include "support/fakedialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class RecordingInhibitor : public SleepInhibitor {
public:
    explicit RecordingInhibitor(QStringList& steps) : steps_(steps) {}
    void begin(const QString& reason) override { steps_.append("sleep lock: " + reason); }

private:
    QStringList& steps_;
};

// A widget that notes when it is closed, and whether App was quitting then.
class NotingWindow : public QWidget {
public:
    NotingWindow(QStringList& steps, QString name) : steps_(steps), name_(std::move(name)) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        const App* app = App::instance();
        steps_.append(name_ + " closed" + (app && app->isQuitting() ? " (quitting)" : ""));
        e->accept();
    }

private:
    QStringList& steps_;
    QString name_;
};

// App with its preferences steps noted instead of done.
class NotingApp : public App {
public:
    NotingApp(QStringList& steps, Services services) : App(std::move(services)), steps_(steps) {}

    void ReadPrefs() override
    {
        steps_.append(QString("read prefs (file types %1)").arg(textType ? "made" : "none"));
        if (failReading)
            throw std::runtime_error("preferences unreadable");
        App::ReadPrefs();
    }
    void WritePrefs() override { steps_.append("write prefs"); }
    void SetDemodDirectoryMenuItems() override { steps_.append("demod submenu"); }

    bool failReading = false;

private:
    QStringList& steps_;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.isValid() && temp.isValid());
        App::Services s;
        s.dialogs = &dialogs;
        s.urlOpener = &opener;
        s.makeSleepInhibitor = [this] { return std::make_unique<RecordingInhibitor>(steps); };
        s.resourcesFolder = resources.path();
        s.temporaryFolder = temp.path();
        app = std::make_unique<NotingApp>(steps, s);
        app->setMainWindowFactory([this] {
            steps.append("main window created");
            mainWindow = std::make_unique<NotingWindow>(steps, "main window");
            return mainWindow.get();
        });
        app->startUp();
    }

    void writeDocument(const QByteArray& bytes)
    {
        QFile f(resources.filePath("Kavlor Docs.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray copyBytes() const
    {
        QFile f(temp.filePath("docs-kavlor.pdf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no copy>");
    }
    void choose(const char* item) { MainMenuBar::instance()->_Lookup(QString::fromLatin1(item))->trigger(); }

    QStringList steps;
    FakeDialogs dialogs{false};
    FakeUrlOpener opener{false};
    QTemporaryDir resources, temp;
    std::unique_ptr<NotingWindow> mainWindow;
    std::unique_ptr<NotingApp> app;
};

}

TEST_F(AppTest, StartUpSetsVersionAndBindsTheFiveApplicationItems)
{
    EXPECT_EQ(App::instance(), app.get());
    EXPECT_EQ(QCoreApplication::applicationVersion(), "2.2.1b3");
    EXPECT_EQ(App::kLongVersion, "Kavlor 2.2.1b3");
    EXPECT_EQ(MainMenuBar::instance()->dispatcher().applicationHost(), app.get());
    for (const char* item : {"SetupAboutOstrel", "EditPreferences", "SetupHelp", "EditDemodulateMultipleFiles",
             "FileMakeWaterfallFromMultipleFiles"})
        EXPECT_TRUE(app->hasMenuHandler(item)) << item;
    EXPECT_FALSE(app->hasMenuHandler("SetupUnlockUI"));
    EXPECT_FALSE(app->hasMenuHandler("FileQuit"));
}

TEST_F(AppTest, StartsWithItsInitialValues)
{
    EXPECT_EQ(app->w, nullptr);
    ASSERT_EQ(app->prefsDataOffsets.size(), 101u);
    for (int64_t v : app->prefsDataOffsets)
        EXPECT_EQ(v, 0);
    app->prefsDataOffsets[100] = 7;  // index 100 exists
    EXPECT_FALSE(app->textType || app->csvType || app->wavType);
    EXPECT_TRUE(app->saveDemodDirectories.isEmpty());
    EXPECT_TRUE(app->debugMsgBuffer.isEmpty());
    EXPECT_EQ(app->prefsVolume, 0.0);
    EXPECT_FALSE(app->waterFallTaskIsDone);
}

TEST_F(AppTest, OpenEventRunsItsStepsInOrder)
{
    app->Event_Open();
    EXPECT_EQ(steps, (QStringList{"sleep lock: Sync running", "read prefs (file types none)", "main window created",
                         "write prefs", "demod submenu"}));
    EXPECT_EQ(app->mainWindowWidget(), mainWindow.get());
    ASSERT_TRUE(app->textType && app->csvType && app->wavType);
    struct Case {
        const FileType& type;
        const char *name, *mac, *ext;
    };
    const Case cases[] = {
        {*app->textType, "Text File (*.txt)", "TEXT", "txt"},
        {*app->csvType, "CSV File (*.csv)", "TEXT", "csv"},
        {*app->wavType, "WAV File (*.wav)", "WAVE", "wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.name, c.name);
        EXPECT_EQ(c.type.macType, c.mac);
        EXPECT_EQ(c.type.extension, c.ext);
    }
}

TEST_F(AppTest, AnErrorInAStepEndsTheOpenEventThere)
{
    app->failReading = true;
    EXPECT_THROW(app->Event_Open(), std::runtime_error);
    EXPECT_EQ(steps, (QStringList{"sleep lock: Sync running", "read prefs (file types none)"}));
    EXPECT_FALSE(app->textType);
}

TEST_F(AppTest, QuitWritesThePreferencesAndNeverRefuses)
{
    EXPECT_FALSE(app->Event_CancelClose());
    EXPECT_EQ(steps, QStringList{"write prefs"});
}

TEST_F(AppTest, QuitClosesToolWindowsThenWritesThenClosesTheMainWindowThenStopsThreads)
{
    app->Event_Open();
    mainWindow->show();
    NotingWindow tool(steps, "tool window");
    tool.show();
    app->addThreadStopper([this] { steps.append("feeder stopped"); });
    const int gone = app->addThreadStopper([this] { steps.append("finished thread stopped"); });
    app->addThreadStopper([this] { steps.append("multi-file feeder stopped"); });
    app->removeThreadStopper(gone);
    steps.clear();

    choose("FileQuit");
    app->requestQuit();  // a second request while quitting does nothing

    EXPECT_EQ(steps, (QStringList{"tool window closed (quitting)", "write prefs", "main window closed (quitting)",
                         "multi-file feeder stopped", "feeder stopped"}));
}

TEST_F(AppTest, AnErrorWhileWritingAtQuitDoesNotStopTheQuit)
{
    class FailingWriter : public NotingApp {
    public:
        using NotingApp::NotingApp;
        void WritePrefs() override { throw std::runtime_error("disk full"); }
    };
    QStringList s;
    FailingWriter failing(s, App::Services{});
    failing.startUp();
    failing.addThreadStopper([&] { s.append("stopped"); });
    failing.requestQuit();
    EXPECT_EQ(s, QStringList{"stopped"});
}

TEST_F(AppTest, AboutShowsVersionTextAndTwoButtons)
{
    EXPECT_TRUE(app->_SetupAboutOstrel_Action());
    ASSERT_EQ(dialogs.alerts.size(), 1);
    const Dialogs::Alert& a = dialogs.alerts[0];
    EXPECT_EQ(a.icon, Dialogs::Icon::Note);
    EXPECT_EQ(a.title, "");
    EXPECT_EQ(a.message, "Kavlor Version 2.2.1b3");
    EXPECT_EQ(a.explanation, "Kavlor plays back I/Q recording files made by several SDR (Software Defined Radio) programs.\n"
                             "Copyright \u00A9 2026 the Kavlor developers");
    EXPECT_EQ(a.actionCaption, "OK");
    EXPECT_TRUE(a.alternateVisible);
    EXPECT_EQ(a.alternateCaption, "Visit website");
    EXPECT_FALSE(a.cancelVisible);
    EXPECT_TRUE(opener.opened.isEmpty());  // "OK" only closes it
}

TEST_F(AppTest, VisitWebsiteOpensTheProjectPageOnce)
{
    dialogs.alertReplies = {Dialogs::Button::Alternate};
    opener.succeed = false;  // not reported
    choose("SetupAboutOstrel");
    EXPECT_EQ(dialogs.alerts.size(), 1);
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl("https://github.com/kavlor/kavlor")});
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AppTest, WindowCommandsAreHandled)
{
    EXPECT_TRUE(app->_EditPreferences_Action());
    EXPECT_TRUE(app->_EditDemodulateMultipleFiles_Action());
    EXPECT_TRUE(app->_FileMakeWaterfallFromMultipleFiles_Action());
    ASSERT_NE(MultiFileWaterfallWindow::existing(), nullptr);
    MultiFileWaterfallWindow::existing()->close();
    app->WriteDebugMessage(QString(100000, QLatin1Char('x')));
    EXPECT_TRUE(app->debugMsgBuffer.isEmpty());
}

TEST_F(AppTest, HelpCopiesTheDocumentAndOpensTheCopy)
{
    writeDocument(QByteArray("%PDF-1.4\r\n\x00\xff binary", 20));
    EXPECT_TRUE(app->_SetupHelp_Action());
    EXPECT_EQ(copyBytes(), QByteArray("%PDF-1.4\r\n\x00\xff binary", 20));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(temp.filePath("docs-kavlor.pdf"))});
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Read once per run: a changed document is not seen by the next copy.
    writeDocument("changed");
    choose("SetupHelp");
    EXPECT_EQ(copyBytes(), QByteArray("%PDF-1.4\r\n\x00\xff binary", 20));
    EXPECT_EQ(opener.opened.size(), 2);
}

TEST_F(AppTest, HelpWithoutTheDocumentOpensAnEmptyCopyAndNeverLooksAgain)
{
    EXPECT_TRUE(app->_SetupHelp_Action());
    EXPECT_EQ(copyBytes(), QByteArray());
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    writeDocument("%PDF late");
    EXPECT_TRUE(app->_SetupHelp_Action());
    EXPECT_EQ(copyBytes(), QByteArray());
}

TEST_F(AppTest, HelpOpensACopyThatCannotBeDeletedAsItIs)
{
    writeDocument("%PDF new");
    // A folder in the copy's place cannot be removed as a file.
    ASSERT_TRUE(QDir(temp.path()).mkpath("docs-kavlor.pdf/inside"));
    EXPECT_TRUE(app->_SetupHelp_Action());
    EXPECT_TRUE(QFileInfo(temp.filePath("docs-kavlor.pdf")).isDir());
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(app->helpDocumentLoaded());  // opening an old copy reads nothing
}

TEST_F(AppTest, HelpFailuresShowOneMessageAndAreHandled)
{
    writeDocument("%PDF");
    opener.succeed = false;
    EXPECT_TRUE(app->_SetupHelp_Action());
    EXPECT_EQ(dialogs.messages(), QStringList{"Could not display help"});
}

TEST(HelpWithoutATemporaryFolder, CannotMakeTheCopy)
{
    FakeDialogs dialogs{false};
    FakeUrlOpener opener{false};
    App::Services s;
    s.dialogs = &dialogs;
    s.urlOpener = &opener;
    s.temporaryFolder = "/nonexistent/kavlor-temp";
    App app(s);
    EXPECT_TRUE(app._SetupHelp_Action());
    EXPECT_EQ(dialogs.messages(), QStringList{"Could not display help"});
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(AppTest, AnyEndOfTheEventLoopRunsTheQuitSteps)
{
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(app->isQuitting());
    EXPECT_EQ(steps, QStringList{"write prefs"});
}
