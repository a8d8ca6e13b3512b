#pragma once
// The main window's form as data: its 83 controls in three creation groups
// (controls 1-30, 31-60 and 61-83), each row with its kind, name, property
// list in stored order and event bindings in binding order.
#include "platform/gui/formdescription.h"

namespace mainwindowform {

CreationGroup group0();
CreationGroup group1();
CreationGroup group2();

}  // namespace mainwindowform
