/*
 * Builds the sample layouts, images and texts of the construction screens as in-memory packs keyed
 * by file id. Every item starts in item(), which lays out its parts through partsItem and colours
 * it; the pack builders gather items into named layouts, and namedLayoutPack turns those into
 * bytes. constructionFiles calls the pack builders and pairs each result with its id. The menu,
 * cursor, list and common layout functions return plain descriptions instead, for the caller to
 * place in a pack. The only lasting state is two static tables of place names, so the functions
 * can be called in any order.
 */
#include "tools/stdfixtures/ConstructionFixtures.h"

#include <cstdio>
#include <string>

#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

// item() hands this one value to partsItem for every item in this file, so changing it retimes the
// animations of all the packs below at once.
constexpr uint16_t kTicks = 4;

// The range includes its end, so this gives 17 ids, 0x10000 to 0x10010. Items that need just one
// state pass {0x10000} instead.
std::vector<int32_t> states() {
    return idRange(0x10000, 0x10010);
}

QlvItemDesc item(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<NamedPart>& parts, const std::vector<int32_t>& anims,
                 const std::vector<std::string>& named = {}) {
    QlvItemDesc it = partsItem(name, id, w, h, parts, anims, kTicks, named);
    // partsItem takes no colour, so it is set afterwards on the first part. The result must
    // therefore hold at least one part, even when the parts argument is empty.
    it.parts[0].colour = colour;
    return it;
}

std::string numbered(const char* base, int32_t n) {
    char name[48];
    // The number is padded to two digits, so 1 gives "...odd01" and 14 gives "...even14". snprintf
    // cuts a name at 47 characters, which a longer base would have to respect.
    std::snprintf(name, sizeof name, "%s%02d", base, static_cast<int>(n));
    return name;
}

// The strips' place names, made once (the parts keep pointers while an item is built).
const std::vector<std::string>& placeNames() {
    // One flat table holds both series: indexes 0..14 are odd 01..15, and 15..28 are even 01..14.
    // addIconPlaces relies on this order. Being static and never changed after it is built, it
    // keeps the c_str() pointers taken from it valid.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> v;
        for (int32_t k = 1; k <= 15; ++k) {
            v.push_back(numbered("pos_construction_icon_odd", k));
        }
        for (int32_t k = 1; k <= 14; ++k) {
            v.push_back(numbered("pos_construction_icon_even", k));
        }
        return v;
    }();
    return kNames;
}

// The icon strips' places: 15 odd places 20 px apart and 14 even places between them.
void addIconPlaces(std::vector<NamedPart>& parts, float y) {
    // Odd places get ids 101..115 at x = 16, 46, ... 436, and even places ids 121..134 at x = 31,
    // 61, ... 421. Each series steps by 30 px, so the two interleave 15 px apart.
    const std::vector<std::string>& n = placeNames();
    for (int32_t k = 1; k <= 15; ++k) {
        parts.push_back({100 + k, 16.0f + 30.0f * static_cast<float>(k - 1), y,
                         n[static_cast<size_t>(k - 1)].c_str()});
    }
    for (int32_t k = 1; k <= 14; ++k) {
        // Even names start after the 15 odd ones, hence index 14 + k: k = 1 reads entry 15 and k =
        // 14 reads entry 28, the last.
        parts.push_back({120 + k, 31.0f + 30.0f * static_cast<float>(k - 1), y,
                         n[static_cast<size_t>(14 + k)].c_str()});
    }
}

// Takes a count where idRange takes an inclusive end: counted(91, 3) gives 91, 92, 93.
std::vector<int32_t> counted(int32_t first, int32_t n) {
    return idRange(first, first + n - 1);
}

}  // namespace

// constructionFiles passes this list to labelMessageTable to make file 342. The ids are sparse, so
// they are written out one by one; a text needed in that file has to be added here.
std::vector<int32_t> constructionMessageIds() {
    return {1,     100,   101,   200,   201,   202,   203,   400,   600,   601,
            602,   603,   700,   701,   800,   804,   808,   812,   2500,  2501,
            10200, 10201, 10202, 10600, 10700, 10800, 10801, 10802, 100000};
}

Bytes facilityPicturePack(int32_t mode, int32_t variant) {
    // The placeholders sit on a 480 x 272 picture: parts 1..22 spread over the grounds.
    std::vector<NamedPart> placeholders;
    const int32_t count = mode == 0 ? 12 : 22;
    for (int32_t p = 1; p <= count; ++p) {
        // Eleven places fill a row: p = 11 lands at (420, 60), and p = 12 wraps to (20, 130). Mode
        // 0 thus has one place in its second row, the other mode a full eleven.
        placeholders.push_back({p, 20.0f + 40.0f * static_cast<float>((p - 1) % 11),
                                60.0f + 70.0f * static_cast<float>((p - 1) / 11)});
    }
    const uint32_t ground = mode == 0 ? 0xFF305030u : 0xFF303050u;
    // Each variant step adds 0x10 to red, green and blue: mode 0 with variant 2 gives 0xFF507050.
    // The sum stays inside each channel for variants 0..10; at 11 the 0x50 channel would carry
    // into its neighbour.
    std::vector<QlvItemDesc> layout = {item("placeholder", 0, 480, 272,
                                            ground + static_cast<uint32_t>(variant) * 0x101010u,
                                            placeholders, {0x10000})};
    std::vector<QlvItemDesc> parts;
    const int32_t last = mode == 0 ? 28 : 42;
    // Piece ids are even only: 0..28 makes 15 pieces and 0..42 makes 22.
    for (int32_t i = 0; i <= last; i += 2) {
        // The colour varies with the id to tell the pieces apart. Green peaks at 0xFE for i = 42.
        // Red passes 0xFF from i = 40, where its ninth bit falls on an alpha byte that is already
        // full, so the piece stays opaque with a low red.
        const uint32_t colour = 0xFF000000u | (0x40u + static_cast<uint32_t>(i) * 5u) << 16 |
                                (0x80u + static_cast<uint32_t>(i) * 3u) << 8 | 0x60u;
        // Piece 0 is the large 440 x 200 one; the others are 34 x 26, a little narrower than the
        // 40 px step between placeholders.
        parts.push_back(item("piece_" + std::to_string(i), i,
                             static_cast<int16_t>(i == 0 ? 440 : 34),
                             static_cast<int16_t>(i == 0 ? 200 : 26), colour, {}, {0x10000}));
    }
    std::vector<QlvItemDesc> cloud = {item("cloud", 0, 480, 40, 0x40FFFFFFu, {}, {0x10000})};
    return namedLayoutPack({{"layout", layout}, {"parts", parts}, {"cloud", cloud}});
}

Bytes clubHouseTopPack() {
    std::vector<QlvItemDesc> layout = {
        item("frame", 0, 0, 0, 0xFFFFFFFFu, {{1, 0, 36}}, {0x10000})};
    std::vector<NamedPart> strip;
    addIconPlaces(strip, 0);
    strip.push_back({2, 400, -30});
    strip.push_back({3, 452, -30});
    strip.push_back({4, 440, -30});
    // The stars: category c's three stars at 63 + 3c + j.
    for (int32_t c = 0; c < 9; ++c) {
        // The ids run from 63 to 89 without a gap, ending just below the badge item's 90. The last
        // star, c = 8 and j = 2, sits at x = 16 + 416 + 24 = 456.
        for (int32_t j = 0; j < 3; ++j) {
            strip.push_back(
                {63 + 3 * c + j, 16.0f + 52.0f * static_cast<float>(c) + 12.0f * j, 30});
        }
    }
    std::vector<QlvItemDesc> parts = {
        item("grounds", 0, 464, 28, 0x60203020u, strip, states()),
        item("badge", 90, 40, 14, 0xFFC08040u, {}, counted(91, 3)),
        item("digit", 94, 10, 14, 0xFFFFFFFFu, {}, counted(95, 10)),
        item("star", 105, 10, 10, 0xFFE0C020u, {}, {110}, {"facilities"}),
        item("icon_cursor", 113, 32, 28, 0x80FFFF00u, {}, states())};
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

Bytes stadiumTopPack() {
    std::vector<QlvItemDesc> layout = {
        item("frame", 0, 0, 0, 0xFFFFFFFFu, {{1, 0, 36}}, {0x10000})};
    std::vector<NamedPart> strip;
    addIconPlaces(strip, 0);
    for (int32_t p : {2, 3, 4}) {
        strip.push_back({p, 380.0f + 20.0f * static_cast<float>(p), -30});
    }
    // Parts 8..10 and 11..13 share the same three positions, x = 20, 120 and 220, so each place
    // can be reached through either of two ids.
    for (int32_t g = 0; g < 3; ++g) {
        strip.push_back({8 + g, 20.0f + 100.0f * static_cast<float>(g), 34});
        strip.push_back({11 + g, 20.0f + 100.0f * static_cast<float>(g), 34});
    }
    strip.push_back({72, 0, 0});
    strip.push_back({73, 462, 0});
    std::vector<QlvItemDesc> parts = {
        item("strip", 0, 464, 28, 0x60202030u, strip, states()),
        item("space_badge", 74, 40, 14, 0xFF4080C0u, {}, counted(75, 5)),
        item("digit", 80, 10, 14, 0xFFFFFFFFu, {}, counted(81, 10)),
        item("gauge_level", 94, 12, 12, 0xFFE08020u, {}, counted(95, 3)),
        item("icon_cursor", 100, 32, 28, 0x80FFFF00u, {}, states()),
        item("arrow_l", 105, 8, 12, 0xFFFFFFFFu, {}, {0x10000}),
        item("arrow_r", 106, 8, 12, 0xFFFFFFFFu, {}, {0x10000})};
    // The gauges' value parts, each with the part the value rides on.
    for (int32_t id : {91, 92, 93, 99, 102, 103, 104}) {
        // These ids fall between the ones used above: 91..93 follow the digit's animations 81..90,
        // and 102..104 sit just below the arrows. Gauge 99 differs from the rest only by its
        // lighter green.
        parts.push_back(item("gauge_" + std::to_string(id), id, 0, 0, 0xFFFFFFFFu,
                             {{1, 0, 0, "Cast_0011", id == 99 ? 0xFF80E080u : 0xFF40A040u}},
                             {0x10000}));
    }
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

namespace {

Bytes clubhouseImagePack() {
    return namedLayoutPack(
        {{"clubhouse_image", {item("clubhouse_image", 0, 109, 64, 0xFFA08060u, {}, {1, 2, 3})}}});
}

// The eleven animation ids 0..10 cover the same range as the stadium names in file 432.
Bytes stadiumImagePack() {
    return namedLayoutPack(
        {{"stadium_image", {item("stadium_image", 0, 109, 64, 0xFF6080A0u, {}, idRange(0, 10))}}});
}

// A view carrier: "layout" item 0 with its child parts 1..6 where the views ride.
std::vector<QlvItemDesc> viewCarrier() {
    // All six children share one position, so a view appears at the same place whichever child
    // carries it. Both info packs use this carrier as their "layout".
    std::vector<NamedPart> children;
    for (int32_t c = 1; c <= 6; ++c) {
        children.push_back({c, 250, 60});
    }
    return {item("carrier", 0, 0, 0, 0xFFFFFFFFu, children, {0x10000})};
}

// Text pairs in rows down a panel: (first, first + 1), (first + 2, first + 3), ...
void addPairs(std::vector<NamedPart>& parts, int32_t first, int32_t last, float y) {
    // Each step adds two parts, the second 194 px right and 12 px down, then moves 16 px lower.
    // addPairs(facility, 20, 25, 70) puts 20, 22 and 24 at y = 70, 86 and 102. The range must hold
    // an even number of ids: with an odd number, the last step also adds last + 1. y is a copy, so
    // the caller's value does not advance.
    for (int32_t p = first; p <= last; p += 2) {
        parts.push_back({p, 6, y});
        parts.push_back({p + 1, 200, y + 12});
        y += 16;
    }
}

// Same geometry as one step of addPairs, but with names and an explicit y. The parts keep the name
// pointers, so pass literals or strings that outlive the building of the item.
void addNamedPair(std::vector<NamedPart>& parts, int32_t id, const char* a, const char* b,
                  float y) {
    parts.push_back({id, 6, y, a});
    parts.push_back({id + 1, 200, y + 12, b});
}

Bytes clubhouseInfoPack() {
    std::vector<NamedPart> level;
    addNamedPair(level, 1, "pos_word_clubhouse_name_m", "stadium_name_range", 70);
    addNamedPair(level, 3, "pos_word_number_of_space_r", "number_of_space_range", 86);
    level.push_back({9, 50, 2, "pos_clubhouse_image"});
    // The copy is taken once the two shared pairs and the image place 9 are in, so both panels
    // have them. The cost pairs 5..8 added next go to the expansion panel alone.
    std::vector<NamedPart> expansion = level;
    addNamedPair(expansion, 5, "pos_word_cost_money_r", "cost_money_range", 102);
    addNamedPair(expansion, 7, "pos_word_cost_period_r", "cost_period_range", 118);
    std::vector<NamedPart> facility;
    addPairs(facility, 20, 25, 70);
    facility.push_back({26, 50, 2});
    facility.push_back({27, 6, 118});
    facility.push_back({28, 90, 130});
    facility.push_back({29, 96, 118});
    facility.push_back({30, 110, 118});
    facility.push_back({31, 190, 130});
    facility.push_back({32, 196, 118});
    facility.push_back({37, 6, 136});
    std::vector<QlvItemDesc> parts = {
        item("level", 0, 210, 110, 0xE0304050u, level, states()),
        item("expansion", 7, 210, 140, 0xE0304050u, expansion, states()),
        item("facility", 18, 210, 150, 0xE0403050u, facility, states()),
        item("effect_mark", 38, 12, 12, 0xFFE0A020u, {}, counted(39, 3)),
        item("size_mark", 42, 30, 10, 0xFF20A0E0u, {}, counted(43, 5))};
    return namedLayoutPack({{"layout", viewCarrier()}, {"parts", parts}});
}

Bytes stadiumInfoPack() {
    std::vector<NamedPart> stadium;
    addNamedPair(stadium, 1, "pos_word_stadium_name_m", "stadium_name_range", 70);
    addNamedPair(stadium, 3, "pos_word_number_of_people_r", "number_of_people_range", 86);
    addNamedPair(stadium, 5, "pos_word_number_of_space_r", "number_of_space_range", 102);
    // The copy must come after the three shared pairs and before ids 7..10, because those ids mean
    // different things: detail lines on the stadium panel, cost and period on the candidate panel.
    // Part 11 is then added to each list separately.
    std::vector<NamedPart> candidate = stadium;
    addNamedPair(stadium, 7, "pos_word_detail01_m", "pos_word_detail01_range", 118);
    addNamedPair(stadium, 9, "pos_word_detail02_m", "pos_word_detail02_range", 134);
    addNamedPair(candidate, 7, "pos_word_cost_money_r", "cost_money_range", 118);
    addNamedPair(candidate, 9, "pos_word_cost_period_r", "cost_period_range", 134);
    stadium.push_back({11, 50, 2, "pos_stadium_image"});
    candidate.push_back({11, 50, 2, "pos_stadium_image"});
    std::vector<NamedPart> expansion;
    addPairs(expansion, 15, 22, 70);
    expansion.push_back({23, 50, 2});
    std::vector<NamedPart> roof;
    addPairs(roof, 26, 27, 70);
    // Id 28 is left out of the pairs and placed by itself at y = 120, below 29..32, whose rows
    // start at y = 86 and 102.
    addPairs(roof, 29, 32, 86);
    roof.push_back({28, 6, 120});
    roof.push_back({33, 50, 2});
    std::vector<NamedPart> facility;
    addPairs(facility, 49, 54, 70);
    // Part 55 is the odd one out at (50, 2), where the other panels put their image; 56..59 form a
    // row at x = 6, 46, 86 and 126.
    for (int32_t p = 55; p <= 59; ++p) {
        facility.push_back({p, p == 55 ? 50.0f : 6.0f + 40.0f * static_cast<float>(p - 56),
                            p == 55 ? 2.0f : 124.0f});
    }
    std::vector<QlvItemDesc> parts = {
        item("stadium", 0, 210, 150, 0xE0304050u, stadium, states()),
        item("expansion", 13, 210, 140, 0xE0304050u, expansion, states()),
        item("roof", 24, 210, 140, 0xE0304050u, roof, states()),
        item("candidate", 34, 210, 150, 0xE0403050u, candidate, states()),
        item("facility", 47, 210, 150, 0xE0403050u, facility, states()),
        item("effect_mark", 60, 30, 10, 0xFFE0A020u, {}, counted(61, 4)),
        item("size_mark", 65, 30, 10, 0xFF20A0E0u, {}, counted(66, 4))};
    return namedLayoutPack({{"layout", viewCarrier()}, {"parts", parts}});
}

Bytes constructionTopPack() {
    std::vector<QlvItemDesc> layout = {
        item("cursor", 0, 0, 0, 0xFFFFFFFFu, {{1, 0, 0, "Cast_0000", 0x80FFFF00u}}, states())};
    std::vector<QlvItemDesc> parts = {
        item("stadium_or_clubhouse", 0, 400, 120, 0xFF203040u,
             {{2, 20, 20, "stadium_cursor"}, {3, 210, 20, "clubhouse_cursor"}}, states())};
    parts[0].name = "stadium_or_clubhouse";
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

}  // namespace

// These layouts are not in constructionFiles; the caller has to add them to a pack.
// "construct_image" has the same 109 x 64 size as the pictures of files 144 and 245.
std::vector<NamedLayout> constructionCommonLayouts() {
    return {
        {"construction_icon",
         {item("construction_icon", 0, 30, 24, 0xFFFFFFFFu, {{2, 0, 0}}, states())}},
        {"construct_image",
         {item("construct_image", 0, 109, 64, 0xFFFFFFFFu, {}, {0x10000}, {"DefaultAnim"})}},
    };
}

std::vector<QlvItemDesc> constructionMenuLayoutItems() {
    // Static because the places below hold pointers into these strings, and the returned items
    // must not depend on a local table that is gone.
    static const std::vector<std::string> kPlaces = [] {
        std::vector<std::string> v;
        for (int32_t r = 0; r <= 4; ++r) {
            v.push_back(numbered("pos_select_board2_", r));
        }
        return v;
    }();
    std::vector<NamedPart> places = {{40, 0, 0, "pos_select_board2_top"}};
    // Rows 41..45 start at y = 8, 28, 48, 68 and 88. The offset 8 is the height of
    // "select_board2_top" and the step 20 that of "select_board2_board", so change these numbers
    // together with constructionMenuPartItems.
    for (int32_t r = 0; r <= 4; ++r) {
        places.push_back({41 + r, 0, 8.0f + 20.0f * static_cast<float>(r),
                          kPlaces[static_cast<size_t>(r)].c_str()});
    }
    return {item("second_step", 30, 0, 0, 0xFFFFFFFFu, places, states())};
}

std::vector<QlvItemDesc> constructionMenuPartItems() {
    return {item("select_board2_top", 30, 140, 8, 0xFF303840u, {}, states()),
            item("select_board2_bottom", 31, 140, 8, 0xFF303840u, {}, states()),
            item("select_board2_board", 32, 140, 20, 0xFF506070u,
                 {{1, 0, 0, "pos_select_board2_cursor"},
                  {2, 6, 3, "pos_word_menu2_l", 0xFFFFFFFFu},
                  {3, 134, 17, "pos_word_menu2_range"}},
                 states())};
}

// Has the 140 x 20 size of a "select_board2_board" row and half alpha, so it covers a whole row
// while the text stays visible through it.
std::vector<QlvItemDesc> constructionCursorItems() {
    return {item("select_board2_cursor", 41, 140, 20, 0x80FFFF00u, {}, states())};
}

std::vector<QlvItemDesc> constructionListLayoutItems() {
    std::vector<NamedPart> list = {{64, 200, 0}, {66, 0, 0}};
    // Ten rows, ids 67..76, from y = 12 to 174. The 18 px step leaves 2 px between the 16 px rows
    // of constructionListPartItems.
    for (int32_t r = 0; r <= 9; ++r) {
        list.push_back({67 + r, 0, 12.0f + 18.0f * static_cast<float>(r)});
    }
    for (int32_t p : {77, 78, 79, 80, 81}) {
        list.push_back({p, 196, p == 79 || p == 81 ? 180.0f : 12.0f});
    }
    return {item("item_list", 65, 0, 0, 0xFFFFFFFFu, list, states())};
}

std::vector<QlvItemDesc> constructionListPartItems() {
    // Five consecutive part ids start at cursor: row 148 uses 150..154 and row 155 uses 157..161,
    // which ends right before the scroll track's 162. A sixth part would run into the next item's
    // id.
    auto row = [](int32_t id, int32_t cursor, uint32_t colour) {
        return item("item_row_" + std::to_string(id), id, 190, 16, colour,
                    {{cursor, 0, 0},
                     {cursor + 1, 4, 1, "", 0xFF202020u},
                     {cursor + 2, 110, 15},
                     {cursor + 3, 112, 1, "", 0xFF202020u},
                     {cursor + 4, 186, 15}},
                    states());
    };
    return {item("cap_top", 146, 190, 10, 0xFF505860u, {}, states()), row(148, 150, 0xFFD0D8E0u),
            row(155, 157, 0xFFF0F0F0u),
            item("scroll_track", 162, 6, 170, 0xFF303030u, {}, states())};
}

std::vector<std::pair<int32_t, Bytes>> constructionFiles() {
    std::vector<std::pair<int32_t, Bytes>> files;
    // Gives files 101..103 in mode 0 and 125..127 in mode 1. The two series alternate, so the
    // returned list is not sorted by file id.
    for (int32_t v = 0; v < 3; ++v) {
        files.push_back({101 + v, facilityPicturePack(0, v)});
        files.push_back({125 + v, facilityPicturePack(1, v)});
    }
    files.push_back({141, clubHouseTopPack()});
    files.push_back({144, clubhouseImagePack()});
    files.push_back({145, clubhouseInfoPack()});
    files.push_back({154, constructionTopPack()});
    files.push_back({245, stadiumImagePack()});
    files.push_back({246, stadiumInfoPack()});
    files.push_back({247, stadiumTopPack()});
    // The file id appears twice, as the key of the pair and as an argument of labelMessageTable;
    // keep the two equal when moving the table.
    files.push_back({342, labelMessageTable(342, 0, constructionMessageIds())});
    // The texts: names and descriptions by type, stadium names 0..10, effect names 0..9, level
    // names 0..2, roof names 0..5 and expansion names 0..3.
    files.push_back({432, labelMessagePack(432, {idRange(0, 39), idRange(0, 39), idRange(0, 33),
                                                 idRange(0, 33), idRange(0, 10), idRange(0, 9),
                                                 idRange(0, 2), idRange(0, 5), idRange(0, 3)})});
    return files;
}

}  // namespace stdfix
