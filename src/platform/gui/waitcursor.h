#pragma once
// The wait cursor over the whole application while a long step runs on the
// GUI thread; restored when the object goes, also by an exception.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
