#include "menus/shortcuts.h"

namespace {

struct Shortcut {
    const char* barNotation;
    QKeyCombination key;
    bool textFieldKeepsIt;  // the field's own editing key (copy, paste, ...)
};

constexpr Qt::KeyboardModifiers kCmd = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCmdShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCmdControl = Qt::ControlModifier | Qt::AltModifier;

const Shortcut kShortcuts[] = {
    {"Cmd+A", QKeyCombination(kCmd, Qt::Key_A), true},
    {"Cmd+B", QKeyCombination(kCmd, Qt::Key_B), false},
    {"Cmd+C", QKeyCombination(kCmd, Qt::Key_C), true},
    {"Cmd+E", QKeyCombination(kCmd, Qt::Key_E), false},
    {"Cmd+N", QKeyCombination(kCmd, Qt::Key_N), false},
    {"Cmd+Q", QKeyCombination(kCmd, Qt::Key_Q), false},
    {"Cmd+V", QKeyCombination(kCmd, Qt::Key_V), true},
    {"Cmd+X", QKeyCombination(kCmd, Qt::Key_X), true},
    {"Cmd+Z", QKeyCombination(kCmd, Qt::Key_Z), true},
    {"Cmd+0", QKeyCombination(kCmd, Qt::Key_0), false},
    {"Cmd+1", QKeyCombination(kCmd, Qt::Key_1), false},
    {"Cmd+2", QKeyCombination(kCmd, Qt::Key_2), false},
    {"Cmd+3", QKeyCombination(kCmd, Qt::Key_3), false},
    {"Cmd+5", QKeyCombination(kCmd, Qt::Key_5), false},
    {"Cmd+Shift+B", QKeyCombination(kCmdShift, Qt::Key_B), false},
    {"Cmd+Shift+E", QKeyCombination(kCmdShift, Qt::Key_E), false},
    {"Cmd+Shift+Z", QKeyCombination(kCmdShift, Qt::Key_Z), false},
    {"Cmd+Control+0", QKeyCombination(kCmdControl, Qt::Key_0), false},
    {"Cmd+Control+1", QKeyCombination(kCmdControl, Qt::Key_1), false},
    {"Cmd+Control+2", QKeyCombination(kCmdControl, Qt::Key_2), false},
    {"Cmd+Control+3", QKeyCombination(kCmdControl, Qt::Key_3), false},
    {"Cmd+Control+5", QKeyCombination(kCmdControl, Qt::Key_5), false},
};

}

namespace shortcuts {

QKeySequence keySequence(const QString& barNotation)
{
    for (const Shortcut& s : kShortcuts)
        if (barNotation == QLatin1String(s.barNotation))
            return QKeySequence(s.key);
    return {};
}

bool menuWinsOverTextField(const QKeySequence& key)
{
    for (const Shortcut& s : kShortcuts)
        if (!s.textFieldKeepsIt && key == QKeySequence(s.key))
            return true;
    return false;
}

QList<QString> allBarNotations()
{
    QList<QString> out;
    for (const Shortcut& s : kShortcuts)
        out.append(QString::fromLatin1(s.barNotation));
    return out;
}

}
