#pragma once
// Binds a function straight to a control's event, as the form builder would
// bind a window's handler.
#include "platform/gui/formcontrol.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>

template <class Sig>
void bindEvent(const FormControl& control, const std::string& event, std::function<Sig> f)
{
    std::string error;
    ASSERT_TRUE(control.events().bind(event, std::any(f), error)) << error;
}
