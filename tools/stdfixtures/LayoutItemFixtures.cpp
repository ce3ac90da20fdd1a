/*
 * Builds two-level layout items for the menu fixtures, a root at the origin with one chain of
 * children, and lists of consecutive ids that can serve as their animations.
 */
#include "tools/stdfixtures/LayoutItemFixtures.h"

namespace stdfix {

QlvItemDesc partsItem(const std::string& name, int32_t id, int16_t w, int16_t h,
                      const std::vector<NamedPart>& parts, const std::vector<int32_t>& anims,
                      uint16_t ticks, const std::vector<std::string>& named) {
    QlvItemDesc item;
    item.name = name;
    item.id = id;
    QlvPartDesc root{static_cast<uint16_t>(parts.empty() ? 0 : 1),
                     0,
                     static_cast<uint16_t>(w > 0 ? 0 : 0xFFFF),
                     1000 + id,
                     0,
                     0};
    root.name = "root";
    item.parts.push_back(root);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Part i lands at index i + 1, behind the root, so its next sibling is i + 2 and the last
        // part ends the chain with 0. Three parts get the links 2, 3, 0.
        QlvPartDesc p{0,          static_cast<uint16_t>(i + 1 < parts.size() ? i + 2 : 0),
                      0xFFFF,     parts[i].id,
                      parts[i].x, parts[i].y};
        p.name = parts[i].name;
        p.colour = parts[i].colour;
        item.parts.push_back(p);
    }
    if (w > 0) {
        QlvPictureDesc picture;
        picture.width = w;
        picture.height = h;
        picture.patterns = {{0, 0, 0, 0, 1, 1}};
        item.pictureList = {picture};
    }
    for (int32_t a : anims) {
        item.anims.push_back({{}, "", a, ticks});
    }
    // These all have id 0, so the name alone tells them apart; the ones above have an id and no
    // name.
    for (const std::string& n : named) {
        item.anims.push_back({{}, n, 0, ticks});
    }
    return item;
}

// Both ends are included: 1 to 7 gives seven ids. A first above last gives an empty list.
std::vector<int32_t> idRange(int32_t first, int32_t last) {
    std::vector<int32_t> v;
    for (int32_t i = first; i <= last; ++i) {
        v.push_back(i);
    }
    return v;
}

}  // namespace stdfix
