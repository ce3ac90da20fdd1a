#pragma once
// The item builder the menu layout fixtures share: an item whose root carries a picture and
// whose parts follow it as its children, each part with its id, place, name and colour.
// Tool module; it uses the layout builder of StdFixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// A child part of a built item: its id and base position, and its name and colour
// (0xAARRGGBB) where a screen looks them up.
struct NamedPart {
    int32_t id;
    float x, y;
    const char* name = "";
    uint32_t colour = 0xFFFFFFFFu;
};

// An item whose root (id 1000 + item id) carries a picture of w x h (none when w is 0) and
// whose parts follow it as its children, with animations of the ids and then of the names
// (each of id 0), all `ticks` long.
QlvItemDesc partsItem(const std::string& name, int32_t id, int16_t w, int16_t h,
                      const std::vector<NamedPart>& parts, const std::vector<int32_t>& anims,
                      uint16_t ticks, const std::vector<std::string>& named = {});

// The ids first to last.
std::vector<int32_t> idRange(int32_t first, int32_t last);

}  // namespace stdfix
