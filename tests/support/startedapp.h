#pragma once
// An application started as the window tests need it: its dialogs are the
// test's fakes, which record every message. `AppType` is App or a test's
// subclass of it.
#include "app/app.h"
#include "support/fakedialogs.h"

#include <memory>

template <class AppType = App>
std::unique_ptr<AppType> startedApp(FakeDialogs& dialogs)
{
    App::Services s;
    s.dialogs = &dialogs;
    auto app = std::make_unique<AppType>(s);
    app->startUp();
    return app;
}
