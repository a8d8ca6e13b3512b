#pragma once
// A built main window on a started App whose dialogs are recorded, with
// libsolkat's one waterfall free before and after each test. `Base` is the
// GoogleTest fixture kind (::testing::Test or a TestWithParam).
#include "app/app.h"
#include "dsp/waterfallowner.h"
#include "mainwindow/mainwindow.h"
#include "support/fakedialogs.h"
#include "support/startedapp.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

template <class Base = ::testing::Test>
class BuiltWindowFixture : public Base {
protected:
    FakeDialogs dialogs;
    std::unique_ptr<App> app;
    std::unique_ptr<MainWindow> w;
    QTemporaryDir tmp;

    void SetUp() override
    {
        dsp::WaterfallOwner::instance().resetForTesting();
        app = startedApp(dialogs);
        w = std::make_unique<MainWindow>();
        w->build();
    }
    void TearDown() override
    {
        w.reset();
        dsp::WaterfallOwner::instance().resetForTesting();
    }
};
