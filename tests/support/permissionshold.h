#pragma once
// File permissions for the calling thread, also when the tests run as root:
// while the object lives, the capabilities that let root open any file
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) are out of the thread's effective
// set, so a file of mode 000 refuses to open with EACCES, as it does for a
// user who may not read it. They come back at the end (they stay permitted).
// Capabilities belong to a thread: other threads keep theirs, and the code
// under test must open the file on this one.
class PermissionsHold {
public:
    PermissionsHold();
    ~PermissionsHold();
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

    // Whether a file this thread may not read now fails to open.
    bool holding() const { return holding_; }

private:
    bool dropped_ = false;
    bool holding_ = false;
};
