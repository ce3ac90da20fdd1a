/*
 * Builds the shared menu parts pack, largely from one animated sample item design. corePartsPack
 * makes three layouts from a table of item names and ids, extends each with its special cases,
 * appends the layouts supplied by the other screens' builders, and hands the whole list to
 * namedLayoutPack in one call. The item builder stores just the end values of the frame's colour
 * and x in its keys; the two small functions that supply those values also give the ones in
 * between.
 */
#include "tools/stdfixtures/LayoutFixtures.h"

#include <cstdio>
#include <vector>

#include "tools/stdfixtures/CampFixtures.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/ConstructionFixtures.h"
#include "tools/stdfixtures/EventScriptFixtures.h"
#include "tools/stdfixtures/MenuTaskFixtures.h"
#include "tools/stdfixtures/PromotionFixtures.h"
#include "tools/stdfixtures/ResidentLayoutFixtures.h"
#include "tools/stdfixtures/ScheduleFixtures.h"
#include "tools/stdfixtures/SponsorFixtures.h"

namespace stdfix {

// Red falls as blue rises, so the two sum to 255. The division truncates: t = 10 gives blue 127
// and red 128, hence 0xFF80007F. Outside 0..20 the blue value no longer fits its byte and would
// disturb the other channels.
uint32_t animatedFrameColour(int32_t t) {
    const uint32_t blue = static_cast<uint32_t>(255 * t / 20);
    return 0xFF000000u | (255 - blue) << 16 | blue;
}

// Linear, so t = 10 gives 28. The start value equals the x that animatedItem gives the frame part
// itself.
float animatedFrameX(int32_t t) {
    return 8.0f + 40.0f * static_cast<float>(t) / 20.0f;
}

// Part ids are the item id times ten plus the part's index, so item 10 has 100 to 103 and items
// with neighbouring ids do not collide.
QlvItemDesc animatedItem(const std::string& name, int32_t id, float x, float y) {
    QlvItemDesc item;
    item.name = name;
    item.id = id;
    // The first two numbers link the tree by index into item.parts: first child, then next
    // sibling. 0 can mean none because part 0 is the root. The third is the picture index, 0xFFFF
    // for no picture. Reordering item.parts breaks these links.
    QlvPartDesc base{1, 0, 0xFFFF, id * 10, x, y};
    base.name = "base";
    QlvPartDesc frame{0, 2, 0, id * 10 + 1, 8, 4};
    frame.name = "frame";
    QlvPartDesc mark{0, 3, 0xFFFF, id * 10 + 2, 0, 24};
    mark.name = "mark";
    // The mark draws entries 0 and 1 of item.subPictures, the two quads pushed further down; the
    // count must follow if quads are added.
    mark.firstSub = 0;
    mark.subCount = 2;
    QlvPartDesc num{0, 0, 1, id * 10 + 3, 60, 0};
    num.name = "num";
    num.hidden = 1;
    item.parts = {base, frame, mark, num};
    QlvPictureDesc picture;
    picture.width = 32;
    picture.height = 16;
    picture.patterns = {{0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 0.5f, 0.5f}};
    // Copied once the patterns are set, so it differs in width alone. The list order below
    // matters: frame refers to picture 0 and num to picture 1.
    QlvPictureDesc digits = picture;
    digits.width = 8;
    item.pictureList = {picture, digits};
    for (float left : {0.0f, 12.0f}) {
        QlvSubPictureDesc sub;
        // Down the left edge, then down the right: left = 12 gives (12, 0), (12, 8), (20, 0), (20,
        // 8).
        const float corners[8] = {left, 0, left, 8, left + 8, 0, left + 8, 8};
        for (int i = 0; i < 8; ++i) {
            sub.corners[i] = corners[i];
        }
        sub.colour = 0xFF00FF00u;
        sub.image = 0;
        item.subPictures.push_back(sub);
    }
    for (int32_t n = 0; n <= 16; ++n) {
        QlvAnimDesc a;
        char text[16];
        std::snprintf(text, sizeof text, "state_%d", n);
        a.name = n == 0 ? "DefaultAnim" : text;
        a.id = 0x10000 + n;
        a.endFrame = 20;
        QlvChannelDesc colour{
            5, 2, {{1, 0, animatedFrameColour(0)}, {1, 20, animatedFrameColour(20)}}};
        QlvChannelDesc move{
            0, 0, {{1, 0, floatBits(animatedFrameX(0))}, {1, 20, floatBits(animatedFrameX(20))}}};
        // Selects pattern entry 0 at frame 0 and entry 1 at frame 10, so the picture needs both
        // entries.
        QlvChannelDesc pattern{7, 1, {{0, 0, 0}, {0, 10, 1}}};
        // The 1 is the index of frame in item.parts, not a part id.
        a.tracks = {{1, {colour, move, pattern}}};
        item.anims.push_back(a);
    }
    return item;
}

Bytes corePartsPack() {
    struct Layout {
        const char* name;
        std::vector<std::pair<const char*, int32_t>> items;
    };
    const Layout layouts[] = {
        {"cursor",
         {{"yes_no_cursor", 10},
          {"list_cursor_short", 11},
          {"tactics_menu_cursor", 12},
          {"list_menu_cursol", 13},
          {"list_cursor_long", 14}}},
        {"position_icon", {{"position_icon", 20}}},
        {"system_icon", {{"system_icon", 29}}},
    };
    std::vector<NamedLayout> all;
    for (const Layout& l : layouts) {
        std::vector<QlvItemDesc> items;
        // Keeps counting after the item loop: in system_icon the first item sits at 20, the
        // formations at 80 to 500 and the bar icons at 560 to 980.
        float y = 20;
        for (const auto& [name, id] : l.items) {
            items.push_back(animatedItem(name, id, 40, y));
            y += 60;
        }
        // l.name is a plain character pointer, so it is wrapped in a string to compare the text
        // and not the address.
        if (std::string(l.name) == "position_icon") {
            // The icon of each position, by name and by id.
            const std::pair<const char*, int32_t> icons[6] = {{"pos_gk", 6}, {"pos_df", 3},
                                                              {"pos_mf", 2}, {"pos_fw", 1},
                                                              {"pos_sc", 5}, {"pos_m", 4}};
            for (const auto& [name, id] : icons) {
                items[0].anims.push_back({{}, name, id, 20});
            }
        }
        if (std::string(l.name) == "cursor") {
            for (const QlvItemDesc& item : commonScreenCursorItems()) {
                items.push_back(item);
            }
            // The list rows' pick mark: idle 24, picked 0x10004..0x10007.
            items.push_back(colouredItem("list_pick_mark", 23, 8, 8, 0xFFFFE000u, {},
                                         {24, 0x10004, 0x10005, 0x10006, 0x10007}, 4));
        }
        if (std::string(l.name) == "position_icon") {
            // The icons of the six position kinds, by their animation ids 1..6.
            for (int32_t id = 1; id <= 6; ++id) {
                // This layout lists a single item, so back() is the same item that received the
                // named icons.
                items.back().anims.push_back({{}, "", id, 20});
            }
        }
        if (std::string(l.name) == "system_icon") {
            // The large formation icons, each with its "on" and "off" looks.
            const char* const formations[8] = {"3_4_3_L", "3_5_2_L", "3_6_1_L", "4_3_3_L",
                                               "4_4_2_L", "4_5_1_L", "5_3_2_L", "5_4_1_L"};
            int32_t id = 61;
            for (const char* f : formations) {
                QlvItemDesc item = animatedItem(f, id++, 40, y);
                item.anims.push_back({{}, "on", 0x20000, 20});
                item.anims.push_back({{}, "off", 0x20001, 20});
                items.push_back(item);
                y += 60;
            }
            // The top bar's icons: item 24 + 3s playing 25 + 3s (mastered) or 26 + 3s.
            for (int32_t s = 0; s < 8; ++s) {
                // Steps of three leave room for each item's two extra animation ids: s = 7 gives
                // item 45 with animations 46 and 47.
                QlvItemDesc item =
                    animatedItem(std::string("system_bar_") + std::to_string(s), 24 + 3 * s, 40, y);
                item.anims.push_back({{}, "", 25 + 3 * s, 20});
                item.anims.push_back({{}, "", 26 + 3 * s, 20});
                items.push_back(item);
                y += 60;
            }
        }
        // Copies the items, so everything a layout needs must have been added by this point.
        all.push_back({l.name, items});
    }
    for (const NamedLayout& layout : residentScreenLayouts()) {
        all.push_back(layout);
    }
    all.push_back({"loading", loadingLayoutItems()});
    for (const NamedLayout& layout : commonScreenLayouts()) {
        all.push_back(layout);
    }
    for (const NamedLayout& layout : playerCardCommonLayouts()) {
        all.push_back(layout);
    }
    for (const NamedLayout& layout : eventCommonLayouts()) {
        all.push_back(layout);
    }
    for (const NamedLayout& layout : sponsorCommonLayouts()) {
        all.push_back(layout);
    }
    for (const NamedLayout& layout : campCommonLayouts()) {
        all.push_back(layout);
    }
    for (const NamedLayout& layout : scheduleCommonLayouts()) {
        all.push_back(layout);
    }
    for (const NamedLayout& layout : constructionCommonLayouts()) {
        all.push_back(layout);
    }
    for (const NamedLayout& layout : promotionCommonLayouts()) {
        all.push_back(layout);
    }
    return namedLayoutPack(all);
}

}  // namespace stdfix
