/*
 * Builds one picture pack a month and a single pack with all twelve titles, their colours worked
 * out from the month number. Both colour functions draw on channel, and kMonthFiles ties a month
 * to its file. monthCardFiles runs the pack builders and pairs each result with its file id.
 */
#include "tools/stdfixtures/MonthCardFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"

namespace stdfix {

namespace {

constexpr int32_t kMonthFiles[12] = {210, 209, 213, 206, 214, 212, 211, 207, 218, 216, 215, 208};
constexpr uint16_t kTicks = 4;

// For a month of 0 or more the result lies in 40..239, so it fits one colour byte and 255 minus it
// cannot wrap. Month 0 gives 40, 93 and 146 for shifts 0, 1 and 2.
uint32_t channel(int32_t month, int32_t shift) {
    return static_cast<uint32_t>((month * 37 + shift * 53) % 200 + 40);
}

}  // namespace

int32_t monthPictureFileId(int32_t month) {
    return month >= 0 && month < 12 ? kMonthFiles[month] : -1;
}

uint32_t monthPictureColour(int32_t month) {
    return 0xFF000000u | channel(month, 0) << 16 | channel(month, 1) << 8 | channel(month, 2);
}

// The picture's channels inverted and moved round one place: month 0 has the picture 0xFF285D92
// and the title 0xFF6DD7A2.
uint32_t monthTitleColour(int32_t month) {
    return 0xFF000000u | (255u - channel(month, 2)) << 16 | (255u - channel(month, 0)) << 8 |
           (255u - channel(month, 1));
}

Bytes monthPicturePack(int32_t month) {
    // Below the title bar: the bar and the emblem stay uncovered.
    QlvItemDesc picture = partsItem("month_bg", 0, 480, 192, {}, {}, kTicks, {"enter", "stay"});
    picture.parts[0].colour = monthPictureColour(month);
    picture.parts[0].y = 80;
    return namedLayoutPack({{"bg", {picture}}});
}

Bytes monthTitlePack() {
    std::vector<int32_t> states = idRange(0x10000, 0x10010);
    std::vector<QlvItemDesc> titles;
    for (int32_t m = 0; m < 12; ++m) {
        // The root at the top left carries the emblem's part 1, the picture's part 2 (at the
        // screen's origin) and the title bar, part 3, drawn over the picture.
        QlvItemDesc title = colouredItem(
            "month_title_" + std::to_string(m), 3 * m, 0, 0, 0xFFFFFFFFu,
            {{1, 168, 4}, {2, -16, -24}, {3, 0, 0, monthTitleColour(m), 200, 40}}, states, kTicks);
        // Part 2's offset of -16, -24 cancels this root position, so the two must change together.
        title.parts[0].x = 16;
        title.parts[0].y = 24;
        title.parts[1].name = "pos_club_logo_M";
        title.parts[2].name = "Null_0019";
        titles.push_back(title);
    }
    return namedLayoutPack({{"month_top_screen", titles}});
}

std::vector<std::pair<int32_t, Bytes>> monthCardFiles() {
    std::vector<std::pair<int32_t, Bytes>> files;
    for (int32_t m = 0; m < 12; ++m) {
        // Files come out in month order, not sorted by id: 210, 209, 213 and so on, with 217 last.
        files.push_back({kMonthFiles[m], monthPicturePack(m)});
    }
    files.push_back({217, monthTitlePack()});
    return files;
}

}  // namespace stdfix
