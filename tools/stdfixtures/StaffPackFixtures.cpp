/*
 * Builds the sample files of the staff cards from short lists of items and parts. quadItem turns
 * one Item into a layout description with a root part and a flat row of children; managerParts,
 * managerLayout and sliderParts collect such items, and namedLayoutPack wraps them up. The message
 * files go through textTable. managerDetailSet calls the same builders as staffPackFiles, so a
 * change to one of them reaches both the single file and its copy in the set. The builders keep no
 * state of their own and can be called in any order.
 */
#include "tools/stdfixtures/StaffPackFixtures.h"

#include <string>

#include "standard/sys/ids/FileIdTable.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

// The length quadItem gives to each animation it adds, numbered or named.
constexpr uint16_t kTicks = 4;

// Filled by position, so the field order matters: {20, 8, 156} is part 20 at (8, 156) with no
// quad, a white colour and no name.
struct Part {
    int32_t id;
    float x, y;
    int16_t w = 0, h = 0;  // a quad of its own when w > 0
    uint32_t colour = 0xFFFFFFFFu;
    std::string name = {};
};

// With w at 0 the item gets no quad and only places its parts, as the carrier in managerLayout
// does.
struct Item {
    int32_t id;
    std::string name;
    int16_t w, h;
    uint32_t colour;
    std::vector<Part> parts;
    // Left empty, this stands for the stateAnims ids; a list given here replaces them and is not
    // added to them.
    std::vector<int32_t> anims = {};
    std::vector<std::string> named = {};
    float x = 0, y = 0;
};

// Both ends are included, which makes 17 ids.
std::vector<int32_t> stateAnims() {
    std::vector<int32_t> ids;
    for (int32_t id = 0x10000; id <= 0x10010; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// The root carries the item's quad; the parts follow it as its children. Parts take their
// parent's colour times their own.
QlvItemDesc quadItem(const Item& item) {
    QlvItemDesc d;
    d.name = item.name;
    d.id = item.id;
    // Adds a picture covering the whole texture and returns its index, which the part then refers
    // to. The root asks first, so in the tabs item the root has picture 0 and the four cells have
    // 1 to 4.
    auto picture = [&d](int16_t w, int16_t h) {
        QlvPictureDesc p;
        p.width = w;
        p.height = h;
        p.patterns = {{0, 0, 0, 0, 1, 1}};
        d.pictureList.push_back(p);
        return static_cast<uint16_t>(d.pictureList.size() - 1);
    };
    // The root is part 0 and its first child part 1; a child index of 0 means no children. The id
    // is offset by 1000 (1121 for item 121), which keeps it apart from the part ids used here, all
    // of them lower.
    QlvPartDesc root{static_cast<uint16_t>(item.parts.empty() ? 0 : 1),
                     0,
                     item.w > 0 ? picture(item.w, item.h) : static_cast<uint16_t>(0xFFFF),
                     1000 + item.id,
                     item.x,
                     item.y};
    root.name = "root";
    root.colour = item.colour;
    d.parts.push_back(root);
    for (size_t i = 0; i < item.parts.size(); ++i) {
        const Part& s = item.parts[i];
        // Entry i of the list becomes part i + 1, so its next sibling is part i + 2. Three parts
        // get the siblings 2, 3 and 0; 0 can end the chain because part 0 is the root.
        QlvPartDesc p{0,      static_cast<uint16_t>(i + 1 < item.parts.size() ? i + 2 : 0),
                      0xFFFF, s.id,
                      s.x,    s.y};
        p.name = s.name;
        p.colour = s.colour;
        if (s.w > 0) {
            p.picture = picture(s.w, s.h);
        }
        d.parts.push_back(p);
    }
    const std::vector<int32_t> anims = item.anims.empty() ? stateAnims() : item.anims;
    for (int32_t a : anims) {
        d.anims.push_back({{}, "", a, kTicks});
    }
    // Named animations follow the numbered ones with ids of their own range: "L_move" becomes
    // 0x20000 and "R_move" 0x20001.
    for (size_t n = 0; n < item.named.size(); ++n) {
        d.anims.push_back({{}, item.named[n], 0x20000 + static_cast<int32_t>(n), kTicks});
    }
    return d;
}

// A text box's two parts: a at (x, y), b at the far corner of a 96 x 18 box.
void text(std::vector<Part>& parts, int32_t a, int32_t b, float x, float y) {
    parts.push_back({a, x, y});
    parts.push_back({b, x + 96, y + 18});
}

// The parts every page has, at the page's item ids (the card's 18-id table order).
std::vector<Part> commonPageParts(const int32_t ids[18]) {
    std::vector<Part> parts;
    text(parts, ids[2], ids[3], 80, 8);   // name
    text(parts, ids[4], ids[5], 80, 30);  // age
    text(parts, ids[6], ids[7], 80, 52);  // club
    text(parts, ids[8], ids[9], 80, 74);  // nation
    parts.push_back({ids[10], 8, 76});    // position icon slot
    parts.push_back({ids[11], 200, 74});  // flag
    parts.push_back({ids[12], 200, 40});  // emblem
    parts.push_back({ids[13], 8, 8});     // photo slot
    for (int32_t i = 0; i < 3; ++i) {
        parts.push_back({ids[14 + i], 240, 8.0f + 24 * static_cast<float>(i)});
    }
    // The radar chart's anchor, at the chart's centre.
    parts.push_back({ids[17], 360, 60});
    return parts;
}

// In each of these tables entry 0 is the page number and entry 1 the page's item id, neither of
// which commonPageParts reads; entries 2 to 17 are the part ids it places. The position in the
// table decides the role: entry 13, the photo slot, is part 4 here and part 39 on page 2.
const int32_t kProfileIds[18] = {1, 1, 7, 8, 9, 10, 12, 13, 15, 16, 6, 14, 11, 4, 17, 18, 19, 5};
const int32_t kTacticsIds[18] = {2,  36, 42, 43, 44, 45, 47, 48, 50,
                                 51, 41, 49, 46, 39, 52, 53, 54, 40};
const int32_t kFormationIds[18] = {3,  63, 69, 70, 73, 74, 76, 77, 79,
                                   80, 68, 78, 75, 66, 81, 82, 83, 67};
const int32_t kTraitIds[18] = {4,   94, 100, 101, 102, 103, 105, 106, 108,
                               109, 99, 107, 104, 97,  110, 111, 112, 98};

// The order fixes the part ids on page 3: entry k is part 84 + k, so "4_3_3_L" is part 87.
const char* const kSystems[8] = {"3_4_3_L", "3_5_2_L", "3_6_1_L", "4_3_3_L",
                                 "4_4_2_L", "4_5_1_L", "5_3_2_L", "5_4_1_L"};

// Items and parts share one numbering in this list and no id occurs twice, so a new part should
// take a free number.
std::vector<QlvItemDesc> managerParts() {
    std::vector<QlvItemDesc> items;
    // Page 1: profile with years, salary, their labels, two comments and the style grid.
    {
        std::vector<Part> p = commonPageParts(kProfileIds);
        text(p, 26, 27, 8, 110);
        text(p, 28, 29, 110, 110);
        text(p, 30, 31, 8, 132);
        text(p, 32, 33, 110, 132);
        p.push_back({20, 8, 156});
        p.push_back({24, 8, 176});
        // Parts 34 and 35 mark opposite corners of the grid: 240 + 44 = 284 and 100 + 44 = 144.
        // Resizing the quad means moving part 35 too; parts 61 and 62 of page 2 are paired the
        // same way.
        p.push_back({34, 240, 100, 44, 44, 0xFF202020u});
        p.push_back({35, 284, 144});
        items.push_back(
            quadItem({1, "profile", 440, 200, kManagerPageColours[0], p, {}, {}, 0, 0}));
    }
    // Page 2: tactics with the six slider slots and the style grid.
    {
        std::vector<Part> p = commonPageParts(kTacticsIds);
        // Each name is that of a slider item in sliderParts with "pos_" in front, so the two must
        // be renamed together. Slot 3 is part 57 at y 128.
        for (int32_t i = 1; i <= 6; ++i) {
            p.push_back({54 + i, 8, 100.0f + 14 * static_cast<float>(i - 1), 0, 0, 0xFFFFFFFFu,
                         "pos_senjutsu_slider_L" + std::to_string(i)});
        }
        p.push_back({61, 240, 100, 44, 44, 0xFF202020u});
        p.push_back({62, 284, 144});
        items.push_back(
            quadItem({36, "tactics", 440, 200, kManagerPageColours[1], p, {}, {}, 0, 0}));
    }
    // Page 3: formation systems and the playing style.
    {
        std::vector<Part> p = commonPageParts(kFormationIds);
        text(p, 71, 72, 8, 110);
        p.push_back({92, 8, 134});
        // Two rows of four; k / 4 is a whole-number division, made before the cast. k = 5 gives
        // part 89, "pos_4_5_1_L", at (156, 170).
        for (int32_t k = 0; k < 8; ++k) {
            p.push_back({84 + k, 120.0f + 36 * static_cast<float>(k % 4),
                         150.0f + 20 * static_cast<float>(k / 4), 0, 0, 0xFFFFFFFFu,
                         std::string("pos_") + kSystems[k]});
        }
        items.push_back(
            quadItem({63, "formations", 440, 200, kManagerPageColours[2], p, {}, {}, 0, 0}));
    }
    // Page 4: the eight trait slots.
    {
        std::vector<Part> p = commonPageParts(kTraitIds);
        // Two columns filled row by row: j = 5 gives part 118 at (118, 150).
        for (int32_t j = 0; j < 8; ++j) {
            p.push_back({113 + j, 8.0f + 110 * static_cast<float>(j % 2),
                         110.0f + 20 * static_cast<float>(j / 2)});
        }
        items.push_back(
            quadItem({94, "traits", 440, 200, kManagerPageColours[3], p, {}, {}, 0, 0}));
    }
    // The candidate panel of the staff lists and the detail screen.
    {
        std::vector<Part> p;
        p.push_back({122, 4, 4, 8, 8, 0xFF808080u});
        p.push_back({123, 4, 20});
        p.push_back({124, 4, 4});
        p.push_back({125, 150, 40});
        p.push_back({126, 80, 44});
        text(p, 127, 128, 80, 8);
        items.push_back(quadItem({121, "panel", 200, 80, 0xFF304050u, p, {}, {}, 0, 0}));
    }
    // The page tabs: four cells switched with L and R.
    {
        std::vector<Part> p;
        // The step raises only the red byte, from 0x80 to 0xE0 at the fourth cell, so it never
        // carries into alpha. The cells start 48 apart and are 44 wide, ending at x = 192 within
        // the 200 of the item.
        for (int32_t i = 0; i < 4; ++i) {
            p.push_back({133 + i, 4.0f + 48 * static_cast<float>(i), 2, 44, 20,
                         0xFF808080u + 0x00200000u * static_cast<uint32_t>(i)});
        }
        p.push_back({130, 0, 0});
        items.push_back(
            quadItem({129, "tabs", 200, 24, kManagerTabColour, p, {}, {"L_move", "R_move"}, 0, 0}));
    }
    // As large as one tab cell, and half transparent so that the cell under it still shows.
    items.push_back(quadItem({0, "tab_frame", 44, 20, 0x80FFFFFFu, {}, {}, {}, 0, 0}));
    // Starts from the state ids because a list of its own would otherwise leave the item without
    // them.
    std::vector<int32_t> traitAnims = stateAnims();
    traitAnims.push_back(138);
    traitAnims.push_back(139);
    traitAnims.push_back(140);
    items.push_back(quadItem({137, "trait", 16, 16, 0xFFC0C040u, {}, traitAnims, {}, 0, 0}));
    items.push_back(quadItem({141, "formation", 16, 16, 0xFF40C0C0u, {}, {}, {}, 0, 0}));
    return items;
}

std::vector<QlvItemDesc> managerLayout() {
    std::vector<QlvItemDesc> items;
    // The carrier: the pages ride on parts 1..4, the tabs on 5, the panel variants on 6, 7.
    std::vector<Part> carrier;
    // The four pages share one position, so each appears in the same place.
    for (int32_t i = 1; i <= 4; ++i) {
        carrier.push_back({i, 20, 50});
    }
    carrier.push_back({5, 140, 24});
    carrier.push_back({6, 20, 40});
    carrier.push_back({7, 260, 40});
    items.push_back(quadItem({0, "carrier", 0, 0, 0xFFFFFFFFu, carrier, {}, {}, 0, 0}));
    // A formation panel: the item's slot and its text.
    items.push_back(quadItem({28,
                              "formation_panel",
                              100,
                              20,
                              0xFF606060u,
                              {{29, 2, 2}, {30, 22, 2}, {31, 98, 18}},
                              {},
                              {},
                              0,
                              0}));
    // A trait panel.
    items.push_back(quadItem({24,
                              "trait_panel",
                              104,
                              18,
                              0xFF706050u,
                              {{25, 2, 1}, {26, 22, 0}, {27, 102, 18}},
                              {},
                              {},
                              0,
                              0}));
    return items;
}

std::vector<QlvItemDesc> sliderParts() {
    std::vector<QlvItemDesc> items;
    // The setting mark: its four states as animations 1..4.
    items.push_back(quadItem({0, "setting", 10, 10, 0xFFE0E0E0u, {}, {1, 2, 3, 4}, {}, 0, 0}));
    for (int32_t i = 1; i <= 6; ++i) {
        std::vector<Part> p;
        // Mark j of slider i has the id 10 * i + j, for example 32 at x = 34 for the second mark
        // of slider 3. The names repeat from slider to slider; only the ids tell the sliders
        // apart.
        for (int32_t j = 1; j <= 5; ++j) {
            p.push_back({10 * i + j, 20.0f + 14 * static_cast<float>(j - 1), 1, 0, 0, 0xFFFFFFFFu,
                         "senjutsu_slider_setup_0" + std::to_string(j)});
        }
        items.push_back(quadItem(
            {i, "senjutsu_slider_L" + std::to_string(i), 100, 12, 0xFF404080u, p, {}, {}, 0, 0}));
    }
    return items;
}

Bytes textTable(const std::vector<std::pair<int32_t, std::string>>& texts) {
    std::vector<MessageDesc> messages;
    for (const auto& [id, t] : texts) {
        messages.push_back({id, u16(t), {}, {}});
    }
    return messageTable(messages);
}

// buildPack aligns just the start of its data and lays the entries end to end, so an unpadded
// entry would shift all those after it off the 16-byte grid. 20 bytes become 32; a size already
// divisible by 16, or an empty file, stays as it is.
Bytes padded16(Bytes b) {
    while (b.size() % 16 != 0) {
        b.push_back(0);
    }
    return b;
}

// Takes a member's name from the file-id table, so that the set follows the table.
std::string fileName(int32_t id) {
    const FileIdRecord& r = FileIdGet(id);
    return std::string(r.name) + "." + FileIdExtension(r.extension);
}

}  // namespace

Bytes managerDetailPack() {
    return namedLayoutPack({{"layout", managerLayout()}, {"parts", managerParts()}});
}

Bytes tacticsSliderPack() {
    return namedLayoutPack({{"senjutsu_slider_parts", sliderParts()}});
}

Bytes managerFeatureTable() {
    std::vector<std::pair<int32_t, std::string>> texts;
    for (int32_t t = 1; t <= 46; ++t) {
        texts.push_back({t, "Trait " + std::to_string(t)});
    }
    return textTable(texts);
}

Bytes managerTextTable() {
    std::vector<std::pair<int32_t, std::string>> texts;
    for (int32_t g = 0; g < 16; ++g) {
        texts.push_back({100 + g, "Grade " + std::to_string(g)});
    }
    // Nine bases of eight styles make 72 messages, 88 with the grades. Base 300 and style 5 give
    // message 305, "Style 300/5".
    for (int32_t base = 200; base <= 1000; base += 100) {
        for (int32_t s = 0; s < 8; ++s) {
            texts.push_back({base + s, "Style " + std::to_string(base) + "/" + std::to_string(s)});
        }
    }
    return textTable(texts);
}

Bytes practiceDataFile() {
    std::vector<PackEntry> entries;
    for (int32_t n = 0; n < 7; ++n) {
        std::vector<std::pair<int32_t, std::string>> texts;
        for (int32_t s = 0; s < 8; ++s) {
            // Tables 0 to 4 hold identical texts, so what a screen shows from them does not tell
            // which of the five it read.
            const std::string what = n == 5 ? "Style name " : n == 6 ? "Style text " : "Practice ";
            texts.push_back({s, what + std::to_string(s)});
        }
        entries.push_back({"table" + std::to_string(n), padded16(textTable(texts))});
    }
    return buildPack(entries, true, 16);
}

Bytes managerDetailSet() {
    return buildPack({{fileName(241), padded16(tacticsSliderPack())},
                      {fileName(428), padded16(practiceDataFile())},
                      {fileName(332), padded16(managerFeatureTable())},
                      {fileName(334), padded16(managerTextTable())}},
                     true, 16);
}

// sampleDiscFiles stores these by id over anything it built earlier, then copies some of them into
// further sets, such as 204 into 275 and 290.
std::vector<std::pair<int32_t, Bytes>> staffPackFiles() {
    return {
        {204, managerDetailPack()},   {241, tacticsSliderPack()}, {274, managerDetailSet()},
        {332, managerFeatureTable()}, {334, managerTextTable()},  {428, practiceDataFile()},
    };
}

}  // namespace stdfix
