#pragma once
// Sample layouts of the menu tasks: the "loading" layout of the common pack (file 155), whose
// items 0, 6 and 12 are the loading animations by kind, and pack 137 of the system dialog
// ("layout" with the frame item, "parts" whose items 0, 2 and 4 are the panels).
// Tool module; it uses the layout builders of StdFixtures and LayoutFixtures.
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr int32_t kSystemDialogPack = 137;
std::vector<QlvItemDesc> loadingLayoutItems();
Bytes systemDialogPack();

}  // namespace stdfix
