/*
 * Reads seven figures per side out of the raw result records and shows them as rows of one caption
 * and two texts. SetParams and SetFigures store the clubs and numbers, and OnStart formats what
 * they stored, so both belong before it. FiguresOf is static and writes only to the caller's rows,
 * so it also works without a screen.
 */
#include "standard/menu/match/GameAfterStatsScreen.h"

#include <cstring>

#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCancel = 10000;

int32_t WordAt(const MatchResultSide& s, size_t at) {
    int32_t v;
    // Copying the bytes avoids the alignment and aliasing rules that a read through a cast pointer
    // would break. The offset counts bytes, and the four bytes from it must lie inside the record.
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&s) + at, sizeof v);
    return v;
}

// A figure and its second value ("a/b"), or the figure alone.
void FigureText(char16_t* out, size_t capacity, int32_t value, int32_t second) {
    FormatInt(out, capacity, value);
    // Only a negative second value means none; a second value of 0 is still printed, as in "3/0".
    if (second < 0) {
        return;
    }
    size_t n = 0;
    // For 12 and 5 the first number leaves "12", the scan stops at index 2, the slash goes there
    // and the second number starts at 3, giving "12/5". The capacity tests keep room for the
    // terminator.
    while (n + 1 < capacity && out[n] != 0) {
        ++n;
    }
    if (n + 1 < capacity) {
        out[n++] = u'/';
        out[n] = 0;
    }
    FormatInt(out + n, capacity - n, second);
}

}  // namespace

void GameAfterStatsScreen::SetParams(int32_t club0, int32_t club1, int32_t kit0, int32_t kit1) {
    const int32_t clubs[2] = {club0, club1};
    const int32_t kits[2] = {kit0, kit1};
    for (int32_t s = 0; s < 2; ++s) {
        clubs_[s] = clubs[s] > 0 && clubs[s] < 238 ? clubs[s] : 0;
        GetPaletteColor(kits_[s], kits[s]);
    }
}

void GameAfterStatsScreen::FiguresOf(const MatchResultSide sides[2], MatchFigureRow out[kRows]) {
    // Byte offsets of the figure and its second value in a side's record (0: the score).
    static constexpr int32_t kFigures[kRows][2] = {{0, -1},   {752, 756}, {764, -1}, {760, -1},
                                                   {776, -1}, {780, 784}, {748, -1}};
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t s = 0; s < 2; ++s) {
            const MatchResultSide& side = sides[s];
            const uint8_t* g = side.periodGoals;
            // Offset 0 marks the score, which is summed from the four period goals instead of read
            // as a word: 1, 0, 2 and 0 give 3. The mask keeps the sum to 8 bits, so 256 would
            // become 0.
            out[r].value[s] = kFigures[r][0] == 0 ? (g[0] + g[1] + g[2] + g[3]) & 0xff
                                                  : WordAt(side, kFigures[r][0]);
            out[r].second[s] = kFigures[r][1] < 0 ? -1 : WordAt(side, kFigures[r][1]);
        }
    }
}

void GameAfterStatsScreen::SetFigures(const MatchResultSide sides[2]) {
    FiguresOf(sides, rows_);
}

void GameAfterStatsScreen::ReleaseParts() {
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
}

void GameAfterStatsScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    // The row count is passed twice, where the score sheet passes 5 and its own count, so there is
    // a slot for each of the seven rows.
    control.Create(main_.Item(84), main_.Set(), Input(), 2, kRows, kRows, 1, kCancel, heap);
    for (int32_t r = 0; r < kRows; ++r) {
        control.AddRow(86 + r, 0, 0);
    }
    header_.Create(parts_.Item(318), parts_.Set(), heap);
    header_.AllocAttachSlots(2);
    header_.AllocTextBoxes(2);
    header_.AddTextBox(327, 328, ClubNameTable2(clubs_[0]), 1, 24, 1);
    header_.AddTextBox(329, 330, ClubNameTable2(clubs_[1]), 1, 24, 1);
    control.AddFixedPart(85, &header_, 0, 0);
    headerMade_ = true;
    // Runs parallel to the offsets in FiguresOf: caption 84 at index 1 belongs to the figures at
    // 752 and 756. A change of order in one table needs the same change in the other.
    static constexpr int32_t kCaptions[kRows] = {82, 84, 85, 86, 87, 88, 89};
    for (int32_t i = 0; i < kRows; ++i) {
        ListPart& p = rowParts_[i];
        p.Create(parts_.Item(333), parts_.Set(), heap);
        p.AllocAttachSlots(3);
        p.AllocTextBoxes(3);
        p.AddTextBox(337, 338, SysMsgTable16Text(kCaptions[i]), 1, 18, 1);
        char16_t text[24];
        FigureText(text, 24, rows_[i].value[0], rows_[i].second[0]);
        p.AddTextBox(335, 336, text, 1, 12, 1);
        FigureText(text, 24, rows_[i].value[1], rows_[i].second[1]);
        p.AddTextBox(339, 340, text, 1, 12, 1);
        control.AttachRowPart(&p, 0);
        made_ = i + 1;
    }
}
