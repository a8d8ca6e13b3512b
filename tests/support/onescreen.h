#pragma once
// One 1920 x 1200 screen at the origin while the object lives, so window
// placement does not depend on the display the tests run on.
#include "platform/services/screenprovider.h"

class OneScreen : public ScreenProvider {
public:
    OneScreen() { previous_ = ScreenProvider::install(this); }
    ~OneScreen() override { ScreenProvider::install(previous_); }
    QList<ScreenBounds> screens() const override { return {{0, 0, 1920, 1200}}; }

private:
    ScreenProvider* previous_ = nullptr;
};
