/*
 * Builds the layout packs of the schedule, game end, promotion list and competition detail
 * screens, and the competition text file. A pack builder lists items with computed part positions,
 * then passes namedLayoutPack a layout of places and a layout of the items that go on them, so ids
 * and sizes in the two have to agree. The builders share only the constants and the row formula
 * below. scheduleFiles pairs the five results with their file numbers; scheduleCommonLayouts stays
 * outside that list, as its layouts belong in the common pack.
 */
#include "tools/stdfixtures/ScheduleFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/PromotionFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
// Columns: fixture, opponent, promotions, two-week camp, three-week camp.
constexpr float kColumnX[5] = {4, 90, 176, 214, 260};
// With kColumnX, the first two columns span 4 to 174 and the two camp columns 214 to 304. The
// competition panel (170 wide) and the camp panel (90 wide) are sized to these spans, so a change
// here has to reach them too.
constexpr int16_t kColumnW[5] = {84, 84, 36, 44, 44};
constexpr uint32_t kColumnColour[5] = {0xFF304860u, 0xFF304860u, 0xFF405030u, 0xFF503840u,
                                       0xFF503840u};
// Item ids of the column frames, in the same order as the columns above.
constexpr int32_t kFrames[5] = {199, 201, 203, 266, 268};

// Rows of 28 px, each 26 high: room for a step's small pictures.
constexpr float kRowPitch = 28;
constexpr int16_t kRowH = 26;

// Top of a step's row in the calendar. Step 0 starts at 26, under the month selector; step 7
// starts at 222 and ends at 248, inside the 254 px ground.
float RowY(int32_t step) {
    return 26.0f + kRowPitch * static_cast<float>(step);
}

}  // namespace

// Places 17 kinds of part for eight steps, with ids from ScheduleCalendarParts. The bases there
// leave just enough room for eight steps: the last digit is 420 + 6 x 7 + 5 = 467, below the
// competition panels at 470. More steps would make ids collide.
Bytes scheduleTopPack() {
    using P = ScheduleCalendarParts;
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<QlvItemDesc> layout = {colouredItem("schedule_carrier", 0, 0, 0, 0xFFFFFFFFu,
                                                    {{1, 166, 4}, {2, 250, 8}}, states, kTicks)};
    // The calendar's ground is a picture part of its own: a tinted root would tint the parts the
    // markers are drawn at.
    std::vector<ItemPart> cal = {{99, 0, 0, 0xFF182028u, 308, 254}};
    for (int32_t step = 0; step < 8; ++step) {
        const float y = RowY(step);
        for (int32_t col = 0; col < 5; ++col) {
            cal.push_back({P::kCell + step * 5 + col, kColumnX[col], y, kColumnColour[col],
                           kColumnW[col], kRowH});
        }
        // A text pair is two parts: the even id marks the top left of the text box, the odd id its
        // bottom right. Here the box is 70 x 14.
        cal.push_back({P::kFixtureText + 2 * step, kColumnX[0] + 12, y + 2});
        cal.push_back({P::kFixtureText + 2 * step + 1, kColumnX[0] + 82, y + 16});
        cal.push_back({P::kOpponentText + 2 * step, kColumnX[1] + 12, y + 2});
        cal.push_back({P::kOpponentText + 2 * step + 1, kColumnX[1] + 82, y + 12});
        cal.push_back({P::kCompetitionText + 2 * step, kColumnX[0] + 4, y + 2});
        cal.push_back({P::kCompetitionText + 2 * step + 1, kColumnX[1] + 82, y + 16});
        for (int32_t e = 0; e < 2; ++e) {
            // The marks are 14 wide and 17 apart, so the two take 178 to 192 and 195 to 209 within
            // the column's 176 to 212.
            cal.push_back({P::kPromotion + 2 * step + e, kColumnX[2] + 2 + 17.0f * e, y + 2});
        }
        cal.push_back({P::kSide + step, kColumnX[0] + 1, y + 1});
        cal.push_back({P::kResult + step, kColumnX[1] + 72, y + 2});
        cal.push_back({P::kColour + step, kColumnX[0] + 1, y + 10});
        cal.push_back({P::kGauge + step, kColumnX[1] + 2, y + 13});
        // Digits run leftwards from the units: d = 0 is at x 164 and d = 5 at 134, just clear of
        // the 40 px gauge that starts at 92 and ends at 132.
        for (int32_t d = 0; d < 6; ++d) {
            cal.push_back({P::kDigit + 6 * step + d, kColumnX[1] + 74 - 6.0f * d, y + 12});
        }
        cal.push_back({P::kCompetitionPanel + step, kColumnX[0], y});
        cal.push_back({P::kCampPanel + step, kColumnX[3], y});
        // The small logo at column 0's right, the small emblem at column 1's; the camp panel's
        // flag and partner emblem below its texts.
        cal.push_back({P::kLogo + step, kColumnX[0] + 66, y + 5});
        cal.push_back({P::kEmblem + step, kColumnX[1] + 52, y - 3});
        cal.push_back({P::kCampFlag + step, kColumnX[3] + 4, y + 44});
        cal.push_back({P::kCampEmblem + step, kColumnX[3] + 50, y + 42});
        // Three text boxes 12 px apart, each 10 high and reaching across both camp columns. The
        // last ends at y + 36, above the flag and the emblem.
        for (int32_t t = 0; t < 3; ++t) {
            const float ty = y + 2 + 12.0f * t;
            cal.push_back({P::kCampText + 6 * step + 2 * t, kColumnX[3] + 2, ty});
            cal.push_back({P::kCampText + 6 * step + 2 * t + 1, kColumnX[4] + 42, ty + 10});
        }
    }
    std::vector<QlvItemDesc> parts = {
        colouredItem("calendar", 0, 0, 0, 0xFFFFFFFFu, cal, states, kTicks),
        colouredItem("month_select", 192, 64, 18, 0xFF284058u,
                     {{10, 0, 0}, {11, 8, 2}, {12, 56, 16}}, states, kTicks, {"L_move", "R_move"}),
        colouredItem("promotion_mark", 210, 14, 14, 0xFFE0A040u, {}, idRange(211, 214), kTicks),
        colouredItem("result_mark", 168, 10, 10, 0xFFE0E0E0u, {}, idRange(169, 171), kTicks),
        colouredItem("side_mark", 186, 8, 8, 0xFF80C0FFu, {}, {187, 188}, kTicks),
        colouredItem("colour_mark", 189, 8, 6, 0xFFFFFFFFu, {}, {0x10000}, kTicks),
        colouredItem("gauge", 235, 40, 4, 0xFF40E040u, {}, idRange(236, 244), kTicks),
        colouredItem("digit", 253, 4, 6, 0xFFFFFFFFu, {}, idRange(254, 264), kTicks),
        colouredItem("competition_panel", 272, 170, 18, 0xFF606020u, {}, {0x10000}, kTicks),
        colouredItem("camp_panel", 205, 90, 110, 0xFF806030u, {}, {206, 207}, kTicks),
    };
    // A frame has its column's cell size, so it covers a cell exactly when placed at that cell's
    // part.
    for (int32_t col = 0; col < 5; ++col) {
        parts.push_back(colouredItem("frame_" + std::to_string(col), kFrames[col], kColumnW[col],
                                     kRowH, 0x80FFFF40u, {}, states, kTicks));
    }
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

// Both result views have the same place on the carrier, (60, 40), and the same size.
Bytes gameEndPack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<QlvItemDesc> layout = {colouredItem("game_end_carrier", 0, 0, 0, 0xFFFFFFFFu,
                                                    {{1, 60, 40}, {2, 60, 40}}, states, kTicks)};
    // Builds one result view. The item id is also the offset of its own part ids: view 0 takes 2
    // to 14 and view 15 takes 17 to 29, which ends just before the total digit, item 30. The digit
    // places further down are not shifted and have the same ids in both views.
    auto view = [&](const std::string& name, int32_t id) {
        const int32_t o = id;
        std::vector<ItemPart> p = {{2 + o, 10, 6},    {3 + o, 350, 22},  {6 + o, 10, 90},
                                   {7 + o, 170, 106}, {8 + o, 190, 90},  {9 + o, 350, 106},
                                   {4 + o, 40, 30},   {5 + o, 250, 30},  {10 + o, 140, 40},
                                   {11 + o, 200, 40}, {12 + o, 20, 130}, {13 + o, 20, 130},
                                   {14 + o, 20, 130}};
        // Digit places by score panel, upper row first and then lower row. In the two longer lists
        // the even ids form the upper row and the odd ids the lower. Unused entries are zero, so
        // the loop has to stop at counts or it would add parts with id 0.
        const int32_t digits[3][10] = {{56, 57, 58, 59},
                                       {62, 64, 66, 68, 63, 65, 67, 69},
                                       {72, 74, 76, 78, 80, 73, 75, 77, 79, 81}};
        const int32_t counts[3] = {4, 8, 10};
        // The three grids start at the same point, as their panels do, so only one panel can be
        // shown without overlap. For panel 1, k = 5 gives row 1 and column 1: part 65 at (64,
        // 164).
        for (int32_t panel = 0; panel < 3; ++panel) {
            for (int32_t k = 0; k < counts[panel]; ++k) {
                const int32_t row = k < counts[panel] / 2 ? 0 : 1;
                const int32_t col = k % (counts[panel] / 2);
                p.push_back({digits[panel][k], 40.0f + 24.0f * static_cast<float>(col),
                             140.0f + 24.0f * static_cast<float>(row)});
            }
        }
        return colouredItem(name, id, 360, 200, 0xFF203048u, p, states, kTicks);
    };
    std::vector<QlvItemDesc> parts = {
        view("result_a", 0),
        view("result_b", 15),
        colouredItem("total_digit", 30, 16, 22, 0xFFFFFFFFu, {}, idRange(31, 40), kTicks),
        colouredItem("score_digit", 42, 10, 14, 0xFFE0E0E0u, {}, idRange(43, 52), kTicks),
        colouredItem("normal_time", 54, 140, 56, 0xFF304030u, {}, {0x10000}, kTicks),
        colouredItem("extra_time", 60, 140, 56, 0xFF403030u, {}, {0x10000}, kTicks),
        colouredItem("shoot_out", 70, 160, 56, 0xFF303040u, {}, {0x10000}, kTicks),
    };
    return namedLayoutPack({{"game_end_layout", layout}, {"game_end_parts", parts}});
}

// Joins the list's own two layouts with those of promotionLayouts(), so the one pack serves both.
Bytes promotionPack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<ItemPart> list = {{3, 0, 0},      {12, 296, 20}, {13, 296, 4},
                                  {14, 296, 168}, {15, 296, 24}, {16, 296, 160}};
    // Seven rows of 20 px at a pitch of 22: the last one starts at 152 and ends at 172, within the
    // 184 px frame.
    for (int32_t r = 0; r < 7; ++r) {
        list.push_back({4 + r, 8, 20.0f + 22.0f * static_cast<float>(r)});
    }
    std::vector<QlvItemDesc> layout = {
        colouredItem("promo_list", 2, 0, 0, 0xFFFFFFFFu, list, states, kTicks)};
    // Part 0 is the item's root, ahead of the parts given in the list, so this moves the whole
    // list to (16, 24) and leaves the offsets between its parts alone.
    layout[0].parts[0].x = 16;
    layout[0].parts[0].y = 24;
    std::vector<QlvItemDesc> parts = {
        colouredItem("promo_frame", 35, 304, 184, 0xFF283040u, {}, states, kTicks),
        colouredItem("promo_row", 38, 280, 20, 0xFF405060u, {{41, 0, 0}, {42, 8, 2}, {43, 272, 18}},
                     states, kTicks),
        colouredItem("promo_end", 44, 280, 20, 0xFF605040u,
                     {{47, 0, 0},
                      {48, 8, 2},
                      {49, 80, 18},
                      {50, 90, 2},
                      {51, 200, 18},
                      {52, 204, 2},
                      {53, 276, 18}},
                     states, kTicks),
        colouredItem("promo_arrow", 54, 8, 8, 0xFFFFFFFFu, {}, states, kTicks),
        colouredItem("promo_bar", 59, 6, 140, 0xFF404040u, {}, states, kTicks),
        colouredItem("promo_knob", 61, 6, 20, 0xFFC0C0C0u, {}, states, kTicks),
        colouredItem("promo_cursor", 63, 280, 20, 0x80FFFF40u, {}, states, kTicks),
        colouredItem("promo_end_cursor", 65, 280, 20, 0x80FFFF40u, {}, states, kTicks),
    };
    std::vector<NamedLayout> all = {{"promo_menu_layout", layout}, {"promo_menu_parts", parts}};
    // The layouts are moved out of the result, after the two above, and keep their order.
    for (NamedLayout& l : promotionLayouts()) {
        all.push_back(std::move(l));
    }
    return namedLayoutPack(all);
}

// Both information views come from one lambda and differ only in their id ranges and number of
// text pairs.
Bytes competitionDetailPack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<QlvItemDesc> layout = {colouredItem("detail_carrier", 0, 0, 0, 0xFFFFFFFFu,
                                                    {{1, 40, 30}, {2, 40, 30}}, states, kTicks)};
    // One view: the message boxes, the text pairs, the plate's first place and its places by
    // competition, and the logo's first place and its places.
    struct View {
        const char* name;
        // The views below are filled by position and these members share one type, so a swapped
        // pair of ids would still compile. Keep the order when adding a member.
        int32_t id, firstMessage, firstText, texts, plate, firstPlace, lastPlace, logo, firstLogo,
            lastLogo;
    };
    auto view = [&](const View& v) {
        std::vector<ItemPart> p;
        // Message places take every second id: 2, 4 and 6 in the first view, 68, 70 and 72 in the
        // second.
        for (int32_t m = 0; m < 3; ++m) {
            p.push_back({v.firstMessage + 2 * m, 12, 110.0f + 28.0f * static_cast<float>(m)});
        }
        // Text boxes are 140 x 12 at a pitch of 14. With eight pairs the first view uses ids 8 to
        // 23 and its last box ends at y 150; with four the second uses 74 to 81.
        for (int32_t t = 0; t < v.texts; ++t) {
            const float y = 40.0f + 14.0f * static_cast<float>(t);
            p.push_back({v.firstText + 2 * t, 250, y});
            p.push_back({v.firstText + 2 * t + 1, 390, y + 12});
        }
        p.push_back({v.plate, 12, 12});
        // The range includes lastPlace, giving 18 places in either view. They coincide with the
        // plate's first place, so choosing another competition does not move the plate; the 17
        // logo places work the same way.
        for (int32_t at = v.firstPlace; at <= v.lastPlace; ++at) {
            p.push_back({at, 12, 12});
        }
        p.push_back({v.logo, 170, 24});
        for (int32_t at = v.firstLogo; at <= v.lastLogo; ++at) {
            p.push_back({at, 170, 24});
        }
        return colouredItem(v.name, v.id, 400, 200, 0xFF203040u, p, states, kTicks);
    };
    std::vector<QlvItemDesc> parts = {
        view({"detail_a", 0, 2, 8, 8, 24, 25, 42, 45, 46, 62}),
        view({"detail_b", 66, 68, 74, 4, 82, 83, 100, 103, 104, 120}),
        colouredItem("plate", 124, 140, 20, 0xFF806020u, {}, idRange(125, 144), kTicks),
    };
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

// The three tables get the same ids, 0 to 23.
Bytes competitionTextFile() {
    std::vector<int32_t> pages;
    for (int32_t c = 0; c < 24; ++c) {
        pages.push_back(c);
    }
    return labelMessagePack(419, {pages, pages, pages});
}

// Both items have one animation, 0x10000, instead of the full state range used by the screens
// above.
std::vector<NamedLayout> scheduleCommonLayouts() {
    const std::vector<int32_t> loop = {0x10000};
    return {
        {"competition_logo_s",
         {colouredItem("competition_logo_s", 0, 16, 16, 0xFFFFFFFFu, {}, loop, kTicks)}},
        {"competition_logo_m",
         {colouredItem("competition_logo_m", 0, 32, 32, 0xFFFFFFFFu, {}, loop, kTicks)}},
    };
}

// Builds the packs anew on each call. The numbers are the file ids under which the packs are
// stored, and the text file's 419 is also passed to its builder.
std::vector<std::pair<int32_t, Bytes>> scheduleFiles() {
    return {{238, scheduleTopPack()},
            {171, gameEndPack()},
            {236, promotionPack()},
            {151, competitionDetailPack()},
            {419, competitionTextFile()}};
}

}  // namespace stdfix
