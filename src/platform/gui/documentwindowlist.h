#pragma once
// The property list of an ordinary document window: resizable between 64 and
// 32000 points each way, visible at once, with the minimise and maximise
// buttons and the menu bar, no full screen and the system's placement. Only
// the title, the content size and the close button differ between windows.
#include <string>

std::string documentWindowList(const std::string& title, int width, int height, bool hasCloseButton);
