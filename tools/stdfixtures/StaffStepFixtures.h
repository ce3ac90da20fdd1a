#pragma once
// The resource sets of the new-game manager and scout steps (files 290 and 292): packs whose
// entries are the member files, each named by its file name ("list_window.arch", ...), handed to
// the members the steps load through the set.
// Tool module; it uses the pack builder of this folder and the file-id table.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// A resource set of the member files by id.
Bytes staffStepSetPack(const std::vector<std::pair<int32_t, Bytes>>& members);

}  // namespace stdfix
