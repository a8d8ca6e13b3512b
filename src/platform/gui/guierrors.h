#pragma once
// Failures of the window layer. They pass out of a window's construction to
// the code that builds it; the builder itself reports nothing to the user.
#include <stdexcept>
#include <string>

// A step of building a window failed: unknown kind, a name already in use,
// a property list that cannot be read, a handler the window does not have, ...
class FormBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A control (or menu item) reached by name is not of the kind asked for.
class IllegalCastException : public FormBuildError {
public:
    using FormBuildError::FormBuildError;
};

// A window operation was called off the GUI thread.
class ThreadAccessingUIException : public FormBuildError {
public:
    using FormBuildError::FormBuildError;
};

// Something reached by name (a control, a menu item, a window's menu bar) is
// not there.
class NilObjectException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
