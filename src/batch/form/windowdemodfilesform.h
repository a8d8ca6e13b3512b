#pragma once
// The Demodulate Multiple Files window's form as data: its 36 controls in
// one creation group, each row with its kind, name, property list and event
// bindings, written with the main window's row writers.
#include "platform/gui/formdescription.h"

namespace windowdemodfilesform {

CreationGroup group0();

}
