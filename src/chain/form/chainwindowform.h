#pragma once
// The Chain Files window's form as data: its ten controls in one creation
// group, every one locked to the left and top edges, tab order the creation
// order.
#include "platform/gui/formdescription.h"

namespace chainwindowform {

CreationGroup group0();

}  // namespace chainwindowform
