#pragma once
// A running application object for the Settings window's tests: App with
// scripted dialogs (messages recorded, folders answered from a queue), the
// shared menu bar and a clean recording-settings object. Windows are opened
// the way the "Settings..." command does and closed the way the user does.
#include "app/app.h"
#include "prefs/appprefs.h"
#include "platform/gui/singlewindow.h"
#include "recording/recordingsettings.h"
#include "settings/windowpreferences.h"
#include "support/fakedialogs.h"
#include "support/startedapp.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

// Writes no preferences file: keeps what a write would have stored.
class SettingsTestApp : public App {
public:
    using App::App;
    void WritePrefs() override
    {
        written = PrefsData{};
        AppPrefs::collect(*this, written);
        ++writes;
    }
    PrefsData written;
    int writes = 0;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recordingSettings().reset();
        app = startedApp<SettingsTestApp>(dialogs);
    }
    void TearDown() override
    {
        delete SingleWindow<WindowPreferences>::existing();
        flushDeletes();
        app.reset();
        recordingSettings().reset();
    }

    // The "Settings..." command.
    WindowPreferences* openSettings()
    {
        EXPECT_TRUE(app->_EditPreferences_Action());
        return SingleWindow<WindowPreferences>::existing();
    }
    // The user's close: the window closes and is deleted.
    static void closeByUser(WindowPreferences* w)
    {
        EXPECT_TRUE(w->close());
        flushDeletes();
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FakeDialogs dialogs;
    std::unique_ptr<SettingsTestApp> app;
};
