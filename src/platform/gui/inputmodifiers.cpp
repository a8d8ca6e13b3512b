#include "platform/gui/inputmodifiers.h"

namespace {
Qt::KeyboardModifiers g_current = Qt::NoModifier;
bool g_contextual = false;
}  // namespace

Modifiers InputModifiers::from(Qt::KeyboardModifiers m)
{
    Modifiers out;
    out.shift = m.testFlag(Qt::ShiftModifier);
    out.command = m.testFlag(Qt::ControlModifier);
    out.option = m.testFlag(Qt::AltModifier);
    out.control = m.testFlag(Qt::MetaModifier);
    return out;
}

bool InputModifiers::isContextualClick(Qt::MouseButton button, Qt::KeyboardModifiers m)
{
    return button == Qt::RightButton || (button == Qt::LeftButton && m.testFlag(Qt::MetaModifier));
}

Modifiers InputModifiers::current()
{
    return from(g_current);
}

bool InputModifiers::currentIsContextualClick()
{
    return g_contextual;
}

void InputModifiers::record(Qt::KeyboardModifiers m, bool contextualClick)
{
    g_current = m;
    g_contextual = contextualClick;
}
