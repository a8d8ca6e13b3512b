#pragma once
// The modifier keys of a pointer or wheel gesture, named as the program's
// handlers test them: Command is Ctrl (as in the menu shortcuts), Option is
// Alt, Control is Meta. Control wrappers record the modifiers of the event
// they are handling, so a handler reads "the state at the moment of the call"
// from the event, not from the real keyboard (synthesised test events do not
// change the real keyboard).
#include <Qt>

struct Modifiers {
    bool shift = false;
    bool control = false;  // Meta
    bool option = false;   // Alt
    bool command = false;  // Ctrl
};

class InputModifiers {
public:
    static Modifiers from(Qt::KeyboardModifiers m);

    // The contextual click: the right button, or the left button with Control.
    static bool isContextualClick(Qt::MouseButton button, Qt::KeyboardModifiers m);

    // Modifiers of the event being handled (or the last one handled).
    static Modifiers current();
    static bool currentIsContextualClick();
    static void record(Qt::KeyboardModifiers m, bool contextualClick = false);
};
