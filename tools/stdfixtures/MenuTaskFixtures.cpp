/*
 * Builds two samples in memory: one function returns bare item descriptions for the caller to lay
 * out, the other returns a finished pack in which both layouts name the same texture entry.
 */
#include "tools/stdfixtures/MenuTaskFixtures.h"

#include <string>

#include "tools/stdfixtures/LayoutFixtures.h"

namespace stdfix {

namespace {

// Entries padded to 16 bytes, so the layouts and the texture images after them stay aligned.
Bytes Padded(Bytes b, uint8_t fill = 0) {
    while (b.size() % 16 != 0) {
        b.push_back(fill);
    }
    return b;
}

}  // namespace

std::vector<QlvItemDesc> loadingLayoutItems() {
    std::vector<QlvItemDesc> items;
    for (int32_t i = 0; i < 13; ++i) {
        items.push_back(animatedItem("loading_" + std::to_string(i), 50 + i, 400, 230));
    }
    return items;
}

Bytes systemDialogPack() {
    std::vector<QlvItemDesc> panels;
    for (int32_t i = 0; i < 5; ++i) {
        panels.push_back(animatedItem("panel_" + std::to_string(i), 10 + i, 120, 100));
    }
    // Only the bytes from 32 on are overwritten with 0xFF, so what textureImage put in front of
    // them stays.
    Bytes texture = textureImage(16, 16, 3, 0x8000);
    for (size_t i = 32; i < texture.size(); i += 4) {
        putU32(texture, i, 0xFFFFFFFFu);
    }
    const std::vector<PackEntry> entries = {
        {"data.list", Padded(bytesOf(dataListText(
                                 {{"QLV", "layout", "layout.qlv"}, {"QLV", "parts", "parts.qlv"}})),
                             '\n')},
        {"layout.qlv", Padded(qlvLayout({animatedItem("frame", 1, 100, 80)}, {"dialog_tex"}))},
        {"parts.qlv", Padded(qlvLayout(panels, {"dialog_tex"}))},
        {"dialog_tex", Padded(texture)},
    };
    return buildPack(entries, true, 16);
}

}  // namespace stdfix
