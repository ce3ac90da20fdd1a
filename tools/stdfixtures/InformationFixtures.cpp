#include "tools/stdfixtures/InformationFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

}  // namespace

std::vector<std::pair<int32_t, const char*>> informationCommonTexts() {
    return {
        {166, "Information"}, {167, "Club"},           {168, "World"},      {169, "Club records"},
        {170, "Collections"}, {171, "Management"},     {174, "Supporters"}, {175, "Condition"},
        {176, "Staff talk"},  {177, "Condition list"}, {178, "Club score"}, {181, "National team"},
        {182, "Map"},         {183, "Characters"},     {184, "Events"}};
}

std::vector<int32_t> informationTextIds() {
    std::vector<int32_t> ids;
    for (int32_t r = 0; r < 5; ++r) {
        ids.push_back(10 + r);
        ids.push_back(20010 + r);
    }
    for (int32_t id : {20,  21,  22,  23,  30,  31,  40,  41,  10030, 110,
                       111, 120, 121, 150, 151, 152, 200, 201, 202,   203}) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<QlvItemDesc> teamDetailOtherItems() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    // The other club's view: part slots 48-50, 53, 60, 64, 71-74, text pairs 51-52, 54-55,
    // 56-57, 58-59 and 62-63, the chart 61.
    std::vector<ItemPart> p = {{48, 300, 20}, {49, 316, 20},  {50, 332, 20}, {53, 10, 40},
                               {60, 10, 80},  {61, 360, 140}, {64, 220, 90}, {71, 300, 50},
                               {72, 324, 50}, {73, 348, 50},  {74, 380, 20}};
    const int32_t pairs[5][2] = {{51, 52}, {54, 55}, {56, 57}, {58, 59}, {62, 63}};
    for (int32_t k = 0; k < 5; ++k) {
        const float y = 14.0f + 22.0f * static_cast<float>(k);
        p.push_back({pairs[k][0], 60, y});
        p.push_back({pairs[k][1], 280, y + 16});
    }
    p.push_back({40, 10, 196, 0xFFFFFFFFu, 80, 10});
    p.push_back({41, 100, 196, 0xFFFFFFFFu, 80, 10});
    for (int32_t i = 0; i < 6; ++i) {
        p.push_back({65 + i, 200, 128.0f + 13.0f * static_cast<float>(i)});
    }
    QlvItemDesc view =
        colouredItem("team_detail_other", 43, 440, 220, 0xFF302048u, p, states, kTicks);
    for (QlvPartDesc& part : view.parts) {
        if (part.id == 40) {
            part.name = "1st_color";
        } else if (part.id == 41) {
            part.name = "2nd_color";
        } else if (part.id >= 65 && part.id <= 70) {
            part.name = "pos_senjutsu_slider_L" + std::to_string(part.id - 64);
        }
    }
    const std::vector<ItemPart> comment = {{80, 20, 20}, {81, 300, 36}, {82, 20, 60}};
    return {view, colouredItem("club_mark", 75, 18, 18, 0xFFE0C040u, {}, {0x4c, 0x4d}, kTicks),
            colouredItem("club_comment", 78, 400, 140, 0xF0204060u, comment, states, kTicks)};
}

std::vector<NamedLayout> photoTalkLayouts() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    const std::vector<ItemPart> view = {{2, 10, 10, 0xFFFFFFFFu, 120, 150},
                                        {3, 300, 10, 0xFFFFFFFFu, 60, 60},
                                        {4, 140, 10},
                                        {5, 300, 26},
                                        {6, 140, 60},
                                        {8, 140, 34},
                                        {9, 300, 50},
                                        {10, 140, 110}};
    std::vector<int32_t> kinds = states;
    for (int32_t a = 13; a <= 17; ++a) {
        kinds.push_back(a);
    }
    std::vector<int32_t> photos = states;
    for (int32_t a = 1; a <= 12; ++a) {
        photos.push_back(a);
    }
    return {{"layout",
             {colouredItem("photo_talk_carrier", 0, 0, 0, 0xFFFFFFFFu, {{1, 20, 30}, {2, 20, 30}},
                           states, kTicks)}},
            {"parts",
             {colouredItem("photo_talk", 0, 440, 170, 0xF0203040u, view, states, kTicks),
              colouredItem("talk_kind", 12, 60, 60, 0xFFC08040u, {}, kinds, kTicks)}},
            {"photo", {colouredItem("staff_photo", 0, 120, 150, 0xFF8090A0u, {}, photos, kTicks)}}};
}

std::vector<int32_t> clubCommentIds() {
    return {100, 101, 102};
}

Bytes informationClubListSet(const std::map<int32_t, Bytes>& files) {
    std::vector<std::pair<int32_t, Bytes>> members;
    for (int32_t id : {199, 19}) {
        if (const auto it = files.find(id); it != files.end()) {
            members.push_back({id, it->second});
        }
    }
    return staffStepSetPack(members);
}

}  // namespace stdfix
