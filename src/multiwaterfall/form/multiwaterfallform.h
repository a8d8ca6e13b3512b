#pragma once
// The multi-file waterfall window's form as data: its 21 controls in one
// creation group, each row with its kind, name, property list in stored order
// and event bindings. The list of recordings fills the left; every other
// control stands in the right-hand column and follows the right edge.
#include "platform/gui/formdescription.h"

namespace multiwaterfallform {

CreationGroup group0();

}  // namespace multiwaterfallform
