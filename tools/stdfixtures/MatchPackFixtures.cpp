#include "tools/stdfixtures/MatchPackFixtures.h"

#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 2;

std::vector<int32_t> stateAnims() {
    std::vector<int32_t> ids;
    for (int32_t id = 0x10000; id <= 0x10010; ++id) {
        ids.push_back(id);
    }
    return ids;
}

QlvItemDesc quad(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<ItemPart>& parts = {}, std::vector<int32_t> anims = {}) {
    if (anims.empty()) {
        anims = stateAnims();
    }
    return colouredItem(name, id, w, h, colour, parts, anims, kTicks);
}

// A preview panel: the round line across the top, the two emblems left and right of the
// middle with the names under them and the result marks beside the names.
QlvItemDesc previewPanel(const std::string& name, int32_t id, uint32_t colour, int32_t round,
                         int32_t emblem0, int32_t names, int32_t marks, int32_t logo) {
    std::vector<ItemPart> p = {{round, 40, 30},        {round + 1, 440, 50},  {emblem0, 100, 80},
                               {emblem0 + 1, 300, 80}, {names, 60, 170},      {names + 1, 220, 186},
                               {names + 2, 260, 170},  {names + 3, 420, 186}, {marks, 60, 200},
                               {marks + 1, 400, 200}};
    if (logo >= 0) {
        p.push_back({logo, 216, 100});
    }
    return quad(name, id, 460, 220, colour, p);
}

}  // namespace

Bytes gameBeforePack() {
    std::vector<QlvItemDesc> layout = {quad("preview", 0, 0, 0, 0xFFFFFFFFu, {{1, 10, 20}})};
    std::vector<QlvItemDesc> parts = {
        previewPanel("cup", 0, kGameBeforeCupColour, 2, 5, 7, 11, 4),
        previewPanel("league", 13, kGameBeforeLeagueColour, 15, 17, 19, 23, -1),
        quad("mark", 25, 16, 16, 0xFFE0C040u, {}, {27}),
    };
    return namedLayoutPack({{"game_before_layout", layout}, {"game_before_parts", parts}});
}

}  // namespace stdfix
