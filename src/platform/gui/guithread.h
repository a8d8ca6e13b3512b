#pragma once
// Window operations may only run on the GUI thread.
#include <string>

// Throws ThreadAccessingUIException naming `operation` when called off the GUI thread.
void requireGuiThread(const std::string& operation);
