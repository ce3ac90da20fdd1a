#include "tools/stdfixtures/EndingFixtures.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 8;

std::vector<int32_t> PlainAnims() {
    return {0x10001, 0x10002, 0x10003};
}

QlvItemDesc Coloured(QlvItemDesc item, uint32_t colour) {
    item.parts[0].colour = colour;
    return item;
}

// The name plate: dark, reaching below the black band at the top (20 high), which draws over
// it; its parts take no colour from it, so the name's part, below the band, keeps its white.
QlvItemDesc NamePlate(const std::vector<int32_t>& anims) {
    QlvItemDesc plate = Coloured(partsItem("name_plate", 5, 220, 52,
                                           {{5, 8, 26},
                                            {6, 8, 26, "pos_word_name_m", 0xFFFFFFFFu},
                                            {7, 200, 46, "pos_word_name_range"}},
                                           anims, kTicks),
                                 0xFF202020u);
    plate.parts[0].inherit = 0x7F & ~0x20;  // its parts keep all of it but the colour
    return plate;
}

}  // namespace

Bytes endingLayoutPack() {
    const std::vector<int32_t> anims = PlainAnims();
    std::vector<NamedLayout> layouts;
    for (int32_t n = 1; n <= 10; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "base%02d", static_cast<int>(n));
        const uint32_t shade = 0xFF000000u | static_cast<uint32_t>(n * 20) << 16 |
                               static_cast<uint32_t>(200 - n * 15) << 8 | 0x40u;
        // The photo stands at "dummy_player" + (60, 15) from the screen centre: (200, 171),
        // left of the roll.
        std::vector<QlvItemDesc> items = {
            Coloured(
                partsItem("backdrop", 0, 480, 272, {{1, -100, 20, "dummy_player"}}, anims, kTicks),
                shade),
            Coloured(partsItem("backdrop_other", 4, 480, 272, {{1, -100, 20, "dummy_player"}},
                               anims, kTicks),
                     0xFF602020u),
            NamePlate(anims),
            Coloured(partsItem("bg_black", 6, 480, 20, {}, anims, kTicks), 0xFF000000u)};
        layouts.push_back({name, items});
    }
    std::vector<NamedPart> slots;
    for (int32_t p = 2; p <= 17; ++p) {
        slots.push_back({p, 360, 0, "", p == 2 ? kRollTextColour : 0xFFFFFFFFu});
    }
    layouts.push_back({"roll", {partsItem("roll", 0, 0, 0, slots, anims, kTicks)}});
    // No picture of its own: the logos take the colour of the part they are drawn at.
    layouts.push_back(
        {"logo_layout",
         {partsItem("logo_layout", 0, 0, 0, {{1, 140, 86}, {2, 140, 86}}, anims, kTicks)}});
    layouts.push_back(
        {"logo_parts",
         {Coloured(partsItem("logo_first", 0, 200, 100, {}, anims, kTicks), 0xFF3060C0u),
          Coloured(partsItem("logo_second", 2, 200, 100, {}, anims, kTicks), 0xFFC06030u)}});
    return namedLayoutPack(layouts);
}

Bytes endingTextPack() {
    std::vector<PackEntry> list;
    for (int32_t n = 0; n < 3; ++n) {
        std::vector<MessageDesc> messages;
        const int32_t count = n == 2 ? kRollLines : (n == 0 ? 10 : 0);
        for (int32_t id = 0; id < count; ++id) {
            const std::string text =
                n == 2 ? "Roll " + std::to_string(id) : messageLabel(421, n, id);
            messages.push_back({id, u16(text), {}, {}});
        }
        Bytes table = messageTable(messages);
        while (table.size() % 16 != 0) {
            table.push_back(0);
        }
        list.push_back({"", table});
    }
    return buildPack(list, false, 16);
}

}  // namespace stdfix
