#include "tools/stdfixtures/DataInstallFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

// The looks of the cursor controls: 0x10000 and the cursor states 0x10001..0x10010.
std::vector<int32_t> stateAnims() {
    std::vector<int32_t> v;
    for (int32_t a = 0x10000; a <= 0x10010; ++a) {
        v.push_back(a);
    }
    return v;
}

}  // namespace

Bytes dataInstallConfirmPack() {
    std::vector<QlvItemDesc> layout = {colouredItem("check_datainstall", 0, 0, 0, 0xFFFFFFFFu,
                                                    {{1, 0, 0, kYesNoPanelColour, 240, 96},
                                                     {2, 24, 56},
                                                     {3, 136, 56},
                                                     {4, 16, 12, kYesNoTextColour},
                                                     {5, 224, 40}},
                                                    stateAnims(), kTicks, {"L_move", "R_move"})};
    // The panel's place on the screen: the root's base position.
    layout[0].parts[0].x = 120;
    layout[0].parts[0].y = 88;
    const std::vector<QlvItemDesc> parts = {
        colouredItem("yes", 2, 80, 24, kYesCellColour, {}, stateAnims(), kTicks),
        colouredItem("no", 3, 80, 24, kNoCellColour, {}, stateAnims(), kTicks)};
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

std::vector<std::pair<int32_t, Bytes>> dataInstallFiles() {
    return {{138, dataInstallConfirmPack()}};
}

}  // namespace stdfix
