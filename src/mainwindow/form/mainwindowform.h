#pragma once
// The main window's form as data: its 83 controls in three creation groups
// (controls 1-30, 31-60 and 61-83), each row with its kind, name, property
// list in stored order and event bindings in binding order.
#include "platform/gui/formdescription.h"

namespace mainform {

CreationGroup mainWindowGroup0();
CreationGroup mainWindowGroup1();
CreationGroup mainWindowGroup2();

}  // namespace mainform

using mainform::mainWindowGroup0;
using mainform::mainWindowGroup1;
using mainform::mainWindowGroup2;
