#pragma once
// The contents of the shared menu bar: File, Edit and Setup, every item in
// build order.
#include "menus/menuitemrow.h"

#include <vector>

const std::vector<MenuItemRow>& mainMenuTable();
