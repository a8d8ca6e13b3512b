// libsolkat has one waterfall: a load in the real main window and a
// multi-file run refuse each other, each with its message, and each goes
// ahead once the other is complete, with both windows' polls running.
#include "mainwindow/folderitem.h"
#include "mainwindow/mainwindow.h"
#include "multiwaterfall/runfixture.h"
#include "recording/recordingfileclass.h"
#include "support/onescreen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const QString kRunRefused = QStringLiteral("A waterfall is being made in the main window. Try again when it is complete.");
const QString kLoadRefused =
    QStringLiteral("A multi-file waterfall is being made. Choose the recording again when it is complete.");

class WaterfallSharing : public MultiWaterfallRunFixture {
protected:
    OneScreen screen;
    std::unique_ptr<MainWindow> w;

    void SetUp() override
    {
        MultiWaterfallRunFixture::SetUp();
        w = std::make_unique<MainWindow>();
        w->build();
    }
    void TearDown() override
    {
        if (MultiFileWaterfallWindow* m = MultiFileWaterfallWindow::existing())
            m->close();
        w.reset();
        MultiWaterfallRunFixture::TearDown();
    }
    static FolderItem item(const QString& path) { return makeFolderItem(fs::path(path.toStdString())); }
    // Both windows' polls, as their timers run them, until neither has work
    // left (a guard against a hang, not a speed limit).
    bool bothPollsUntilIdle(MultiFileWaterfallWindow* m)
    {
        QElapsedTimer clock;
        clock.start();
        while ((w->recordingProcessWaterfallThread || (m && m->isRunning())) && clock.elapsed() < 300000) {
            QTest::qWait(5);
            w->Timer1_Action();
            if (m)
                m->TimerProcessFiles_Action();
        }
        return !w->recordingProcessWaterfallThread && !(m && m->isRunning());
    }
    bool mainWindowLoaded() const { return w->windowTitle().contains(QStringLiteral(" seconds - Format: ")); }
};

}  // namespace

TEST_F(WaterfallSharing, ARunIsRefusedWhileTheMainWindowLoadsThenGoesAhead)
{
    w->ShowFile(item(recording("main.raw", k10h, 20)), 0);
    ASSERT_TRUE(w->recordingProcessWaterfallThread);
    MultiFileWaterfallWindow& m = windowWith({recording("a.raw", k10h, 5), recording("b.raw", k10h + 10, 5)});
    ASSERT_TRUE(m.PushButtonProcess().isEnabled()) << m.LabelNotes().text().toStdString();

    m.PushButtonProcess_Action();
    EXPECT_FALSE(m.isRunning());
    EXPECT_EQ(dialogs.messages(), QStringList{kRunRefused});
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::MainWindowLoad);
    EXPECT_EQ(m.TimerProcessFiles().runMode(), 0);

    ASSERT_TRUE(bothPollsUntilIdle(&m));
    EXPECT_TRUE(mainWindowLoaded()) << w->windowTitle().toStdString();
    EXPECT_FALSE(QFile::exists(png));

    m.PushButtonProcess_Action();
    ASSERT_TRUE(m.isRunning());
    ASSERT_TRUE(bothPollsUntilIdle(&m));
    EXPECT_TRUE(m.allDone);
    EXPECT_EQ(QImage(png).size(), QSize(256 + 80, 15 + 20));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
}

TEST_F(WaterfallSharing, AMainWindowLoadIsRefusedDuringARunThenGoesAhead)
{
    const QString chosen = recording("main.raw", k10h, 10);
    MultiFileWaterfallWindow& m = windowWith({recording("a.raw", k10h, 20), recording("b.raw", k10h + 30, 20)});
    m.PushButtonProcess_Action();
    ASSERT_TRUE(m.isRunning());
    m.TimerProcessFiles_Action();  // the first recording's feeder starts

    w->ShowFile(item(chosen), 0);
    EXPECT_FALSE(w->recordingProcessWaterfallThread);
    EXPECT_EQ(dialogs.messages(), QStringList{kLoadRefused});
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::MultiFileRun);

    // The main window's poll runs beside the run: the run's completions stay
    // the run's, and the picture is whole.
    ASSERT_TRUE(bothPollsUntilIdle(&m));
    EXPECT_TRUE(m.allDone);
    EXPECT_EQ(m.windowTitle(), "Finished processing I/Q files");
    EXPECT_EQ(QImage(png).size(), QSize(256 + 80, 50 + 20));
    EXPECT_FALSE(mainWindowLoaded()) << w->windowTitle().toStdString();

    w->ShowFile(item(chosen), 0);
    ASSERT_TRUE(w->recordingProcessWaterfallThread);
    ASSERT_TRUE(bothPollsUntilIdle(nullptr));
    EXPECT_TRUE(mainWindowLoaded()) << w->windowTitle().toStdString();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dsp::WaterfallOwner::instance().holder(), dsp::WaterfallUser::None);
}
