/*
 * Builds the files of the versus set-up screens: a layout pack, a table of sequence messages and
 * four small tables of rule value names. The pack is put together from part lists computed by
 * loops, then two finished items are adjusted by index before the layouts are packed. The last
 * function gathers everything as pairs of file id and bytes, and is the one place that lists which
 * rule files exist.
 */
#include "tools/stdfixtures/VersusSetupFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
constexpr uint32_t kTextColour = 0xFF102030u;

std::vector<int32_t> stateAnims() {
    return idRange(0x10000, 0x10010);
}

// Places count from 1 and lie 28 apart: place 1 is at y 60 and place 6 at y 200. The row quad is
// 26 high, so neighbouring rows do not touch.
float PlaceY(int32_t place) {
    return 60.0f + 28.0f * static_cast<float>(place - 1);
}

}  // namespace

Bytes versusSetupPack() {
    const std::vector<int32_t> states = stateAnims();
    // The rule panel alone gets the animations 20 and 21 on top of the shared states, hence the
    // copy.
    std::vector<int32_t> panelAnims = states;
    panelAnims.push_back(20);
    panelAnims.push_back(21);
    std::vector<ItemPart> listPlaces;
    for (int32_t p = 1; p <= 6; ++p) {
        listPlaces.push_back({p, 120, PlaceY(p)});
    }
    // These three start one row above the list: 7 is at y 32, while 8 and 9 fall on the places 1
    // and 2 (y 60 and 88).
    for (int32_t p = 7; p <= 9; ++p) {
        listPlaces.push_back({p, 120, PlaceY(p - 6) - 28.0f});
    }
    listPlaces.push_back({10, 364, PlaceY(1)});
    listPlaces.push_back({11, 364, PlaceY(1) - 12.0f});
    std::vector<ItemPart> valueCursor;
    for (int32_t k = 0; k < 4; ++k) {
        valueCursor.push_back({18 + k, 0, 0});
    }
    // Item ids are separate for each layout: 17 is the value cursor here and the row cursor in
    // "parts".
    std::vector<QlvItemDesc> layout = {
        colouredItem("peer_list", 0, 0, 0, 0xFFFFFFFFu, listPlaces, states, kTicks),
        colouredItem("rule_cursor", 15, 320, 26, 0x80FFFF00u, {{16, 0, 0}}, states, kTicks),
        colouredItem("value_cursor", 17, 96, 24, 0x8000FFFFu, valueCursor, states, kTicks)};
    std::vector<ItemPart> panelParts = {{23, 16, 8, kTextColour}, {24, 340, 28}};
    for (int32_t i = 0; i < 5; ++i) {
        panelParts.push_back({25 + i, 8, 40.0f + 30.0f * static_cast<float>(i)});
    }
    // Each pass adds an even id at x 180 and the next odd id at x 340, 20 lower. With i = 3 these
    // are 36 at y 134 and 37 at y 154, so the ids end just before item 38.
    for (int32_t i = 0; i < 4; ++i) {
        panelParts.push_back({30 + 2 * i, 180, 44.0f + 30.0f * static_cast<float>(i), kTextColour});
        panelParts.push_back({31 + 2 * i, 340, 64.0f + 30.0f * static_cast<float>(i)});
    }
    std::vector<QlvItemDesc> parts = {
        colouredItem("title", 0, 240, 24, 0xFF304060u, {}, states, kTicks),
        colouredItem("row", 2, 240, 26, 0xFFE0E8F0u,
                     {{4, 12, 4, kTextColour}, {5, 236, 24}, {6, 0, 0}}, states, kTicks),
        colouredItem("footer", 7, 240, 10, 0xFF304060u, {}, states, kTicks),
        colouredItem("knob", 9, 8, 16, 0xFFFFFFFFu, {}, states, kTicks),
        colouredItem("arrow_up", 11, 12, 8, 0xFFFFFFFFu, {}, states, kTicks),
        colouredItem("arrow_down", 12, 12, 8, 0xFFFFFFFFu, {}, states, kTicks),
        colouredItem("bar", 16, 8, 140, 0xFF808080u, {{13, 0, 0}, {14, 0, 140}}, states, kTicks),
        colouredItem("row_cursor", 17, 240, 26, 0x80FFFF00u, {}, states, kTicks),
        colouredItem("rule_panel", 19, 360, 196, 0xFFD0DCE8u, panelParts, panelAnims, kTicks),
        colouredItem("rule_cell", 38, 336, 26, 0xFFF0F4F8u, {}, states, kTicks),
        colouredItem("value_selector", 39, 0, 0, 0xFFFFFFFFu, {{43, 0, 0}}, states, kTicks),
        colouredItem("search_hint", 44, 200, 20, 0xFF406040u, {}, states, kTicks)};
    // The rule panel sits at (60, 36); its texts keep their own colours.
    parts[8].parts[0].x = 60;
    // The indexes follow the order of the list above: 8 is the rule panel and 11 the search hint.
    // An item inserted before them shifts both. The search hint was given no parts of its own, so
    // its part 0 has to come from colouredItem.
    parts[8].parts[0].y = 36;
    parts[8].parts[0].inherit = kKeepAllButColour;
    parts[11].parts[0].x = 140;
    parts[11].parts[0].y = 240;
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

// Widening char by char is enough because the text holds only ASCII digits and signs; file 349
// with value 2 gives "349-2".
std::u16string versusRuleName(int32_t file, int32_t value) {
    std::string s = std::to_string(file) + "-" + std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

Bytes versusRuleNames(int32_t file) {
    // File 349 has four values, 351 three and any other id two; the message ids run from 0 to
    // count - 1.
    const int32_t count = file == 349 ? 4 : file == 351 ? 3 : 2;
    std::vector<MessageDesc> messages;
    for (int32_t v = 0; v < count; ++v) {
        messages.push_back({v, versusRuleName(file, v), {}, {}});
    }
    return messageTable(messages);
}

Bytes versusSequenceTexts() {
    // "@" stands for the peer's name (placeholder 65).
    auto named = [](int32_t id, const std::u16string& text) {
        // The offset is in bytes and a UTF-16 unit takes two: in "Invite @?" the sign is at index
        // 7, so the offset is 14. The text must contain "@", since a failed search would turn into
        // the offset 65534.
        const uint16_t at = static_cast<uint16_t>(2 * text.find(u'@'));
        return MessageDesc{id, text, {}, {{65, at, 1}}};
    };
    // The ids are not continuous: 9 is followed by 11.
    return messageTable({
        {1, u"Keep this name?", {}, {}},
        {2, u"Save the name?", {}, {}},
        {3, u"Ask again next time?", {}, {}},
        named(4, u"Invite @?"),
        {5, u"Waiting for the answer.", {}, {}},
        {6, u"Cancel gives up.", {}, {}},
        {7, u"Linked.", {}, {}},
        {8, u"The invitation was refused.", {}, {}},
        named(9, u"Play against @?"),
        {11, u"You refused the invitation.", {}, {}},
        {12, u"Leave the versus mode?", {}, {}},
        {13, u"Choose the rules.", {}, {}},
        {14, u"These rules apply.", {}, {}},
        {15, u"The other handheld could not be reached.", {}, {}},
    });
}

std::vector<std::pair<int32_t, Bytes>> versusSetupFiles() {
    std::vector<std::pair<int32_t, Bytes>> files = {{kVersusSetupPack, versusSetupPack()},
                                                    {kVersusSequenceFile, versusSequenceTexts()}};
    for (int32_t f : {349, 350, 351, 352}) {
        files.emplace_back(f, versusRuleNames(f));
    }
    return files;
}

}  // namespace stdfix
