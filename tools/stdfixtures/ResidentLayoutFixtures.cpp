/*
 * Builds the layouts of the message window, the top bar and the background. Every item goes
 * through screenItem, which fixes the animation ticks. The message window and top bar come back as
 * named item lists still to be packed, while the background's three layouts are already turned
 * into bytes, each with the given texture.
 */
#include "tools/stdfixtures/ResidentLayoutFixtures.h"

#include "tools/stdfixtures/LayoutItemFixtures.h"

namespace stdfix {

namespace {

using PartAt = NamedPart;

QlvItemDesc screenItem(const std::string& name, int32_t id, int16_t w, int16_t h,
                       const std::vector<PartAt>& parts, const std::vector<int32_t>& anims) {
    return partsItem(name, id, w, h, parts, anims, kResidentAnimTicks);
}

}  // namespace

std::vector<std::pair<std::string, std::vector<QlvItemDesc>>> residentScreenLayouts() {
    const std::vector<int32_t> shows = {0x10001, 0x10002, 0x10003};
    std::vector<QlvItemDesc> frame = {screenItem(
        "message_window", 0, 0, 0,
        {{1, 16, 196}, {3, 16, 8}, {4, 16, 196}, {5, 16, 196}, {7, 16, 196}}, {0x10000})};
    struct Style {
        // The name field is -1 for a style without a name box; the loop below tests for that.
        int32_t item, textTopLeft, nameTopLeft;
    };
    const Style styles[] = {{0, 4, -1}, {6, 10, -1}, {12, 17, 19}, {21, 26, 28}, {34, 36, 38}};
    std::vector<QlvItemDesc> parts;
    for (const Style& s : styles) {
        // Only the first corner's id is stored and the second is the next number, so style 12 has
        // its text on 17 and 18 and its name on 19 and 20.
        std::vector<PartAt> at = {{s.textTopLeft, 16, 12, "", kMessageTextColour},
                                  {s.textTopLeft + 1, 432, 56}};
        if (s.nameTopLeft >= 0) {
            // The negative y values put the name box, from -14 to -2, above the window's top edge.
            at.push_back({s.nameTopLeft, 8, -14, "", kMessageNameColour});
            at.push_back({s.nameTopLeft + 1, 128, -2});
        }
        parts.push_back(
            screenItem("message_style_" + std::to_string(s.item), s.item, 448, 64, at, shows));
    }
    parts.push_back(screenItem("message_arrow", 32, 8, 8, {}, shows));

    std::vector<PartAt> barParts;
    for (int32_t p = 1; p <= 15; ++p) {
        barParts.push_back({p, 24.0f * static_cast<float>(p), 4});
    }
    std::vector<int32_t> barAnims = {1, 2, 0x10001, 0x10002, 0x10003};
    // An item's own animation ids start right after its item id, such as 7 and 8 for item 6.
    std::vector<QlvItemDesc> topParts = {
        screenItem("topbar_bar", 0, 480, 24, {{4, 0, 0}, {5, 240, 0}}, barAnims),
        screenItem("topbar_funds_digit", 6, 8, 12, {{1, 0, 0, "num"}}, {7, 8, 0x10001}),
        screenItem("topbar_counter_digit", 10, 8, 12, {}, idRange(11, 21)),
        screenItem("topbar_week", 23, 16, 12, {}, idRange(24, 27)),
        screenItem("topbar_month", 29, 16, 12, {}, idRange(30, 41)),
        screenItem("topbar_mode", 43, 16, 12, {}, {44, 45}),
    };
    std::vector<PartAt> payParts = {{2, 8, 4}};
    // Parts 3 to 10 are 10 apart, from x 54 to x 124.
    for (int32_t p = 3; p <= 10; ++p) {
        payParts.push_back({p, 24.0f + 10.0f * static_cast<float>(p), 4});
    }
    std::vector<QlvItemDesc> payment = {
        screenItem("topbar_payment_parts", 0, 0, 0, payParts, shows),
        screenItem("topbar_payment_digit", 11, 8, 12, {{1, 0, 0, "num"}}, {12, 13, 0x10001}),
        screenItem("topbar_payment_sign", 15, 8, 12, {}, {16, 17}),
    };
    return {
        {"message_window_layout", frame},
        {"message_window_parts", parts},
        {"topbar_layout", {screenItem("topbar", 0, 0, 0, barParts, {0x10000})}},
        {"topbar_parts", topParts},
        {"topbar_paymentlayout", {screenItem("topbar_payment", 0, 200, 24, {{1, 280, 28}}, shows)}},
        {"topbar_paymentparts", payment},
    };
}

// The layout entry's item has no size of its own; it just carries part 2 at the origin.
std::vector<std::pair<std::string, Bytes>> backgroundLayouts(const std::string& texture) {
    const std::vector<int32_t> loop = {0x10000};
    return {
        {"bg", qlvLayout({screenItem("bg", 0, 480, 272, {}, loop)}, {texture})},
        {"parts", qlvLayout({screenItem("bg_parts", 1, 480, 272, {}, loop)}, {texture})},
        {"layout", qlvLayout({screenItem("bg_layout", 1, 0, 0, {{2, 0, 0}}, loop)}, {texture})},
    };
}

}  // namespace stdfix
