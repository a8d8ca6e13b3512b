#pragma once
// The main window's control table: its three creation groups, in creation
// order (controls 1-30, 31-60 and 61-83), as rows for the form builder.
#include "platform/gui/formdescription.h"

namespace mainwindowform {
CreationGroup group0();
CreationGroup group1();
CreationGroup group2();
}  // namespace mainwindowform
