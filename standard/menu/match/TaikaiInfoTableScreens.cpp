/*
 * Builds the list parts of the league and group tables from rows that SetData prepares. SetData
 * has to run before OnStart, which sizes the list by the stored count and creates one part for
 * each row or group. Both screens fill their figures through AddFigures. made_ follows the
 * creation of parts, so ReleaseParts touches just those that exist.
 */
#include "standard/menu/match/TaikaiInfoTableScreens.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCancel = 10000;
constexpr int32_t kMarkItem = 87;

// Numbers of a table row in their item pairs: points, played, wins, draws, losses, for, against.
void AddFigures(ListPart& p, const CompeInfoTableRow& r, const int32_t items[8], int32_t numberFont,
                int32_t differenceFont) {
    const int32_t values[8] = {r.points, r.played,   r.wins,         r.draws,
                               r.losses, r.goalsFor, r.goalsAgainst, r.difference};
    // Twelve characters hold the longest 32-bit number, -2147483648, with its terminator.
    char16_t text[12];
    for (int32_t k = 0; k < 8; ++k) {
        FormatInt(text, 12, values[k]);
        // Each figure takes two neighbouring item ids, and the last one, the goal difference, has
        // its own font.
        p.AddTextBox(items[k], items[k] + 1, text, 2, k == 7 ? differenceFont : numberFont, 1);
    }
}

}  // namespace

void TaikaiInfoLeagueScreen::SetData(const CompeInfoTable& table) {
    count_ = CompeInfoLeagueRows(table, rows_);
}

// Setting made_ back to 0 makes a repeated call do nothing, which matters because the destructor
// calls this as well.
void TaikaiInfoLeagueScreen::ReleaseParts() {
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
}

void TaikaiInfoLeagueScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    control.Create(main_.Item(2), main_.Set(), Input(), 140, 6, count_, 1, kCancel, heap);
    for (int32_t r = 0; r < 6; ++r) {
        control.AddRow(9 + r, 0, 0);
    }
    header_.Create(parts_.Item(37), parts_.Set(), heap);
    header_.AllocAttachSlots(10);
    header_.AllocTextBoxes(10);
    // Ten headings on item pairs two apart: k = 9 uses items 60 and 61 with text 68.
    for (int32_t k = 0; k < 10; ++k) {
        header_.AddTextBox(42 + 2 * k, 43 + 2 * k, SysMsgTable16Text(59 + k), 1, 8, 0);
    }
    control.AddFixedPart(3, &header_, 0, 0);
    headerMade_ = true;
    static constexpr int32_t kFigures[8] = {71, 73, 75, 77, 79, 81, 83, 85};
    for (int32_t i = 0; i < count_; ++i) {
        const CompeInfoTableRow& r = rows_[i];
        ListPart& p = rowParts_[i];
        DrawObjectQlvBase* main = p.Create(parts_.Item(62), parts_.Set(), heap);
        float colour[4];
        ClubColour(r.club, colour);
        colours_[i].SetColor(colour);
        if (main != nullptr) {
            // The part is given the address of a modifier, so the colours are kept in a member
            // array that lives as long as the screen, not in a local.
            main->SetPartModifierById(66, &colours_[i]);
        }
        p.AllocSubParts(2);
        p.AddSubPartWithNumber(64, parts_.Item(kMarkItem), parts_.Set(), r.mark);
        p.AddSubPart(65, emblemForm_.Item(4), Emblem(r.club));
        p.AllocAttachSlots(10);
        // Ten boxes: rank, name and the eight figures.
        p.AllocTextBoxes(10);
        char16_t text[12];
        FormatInt(text, 12, r.rank);
        p.AddTextBox(67, 68, text, 2, 4, 1);
        p.AddTextBox(69, 70, ClubNameTable1(r.club), 0, 9, 1);
        AddFigures(p, r, kFigures, 4, 8);
        control.AttachRowPart(&p, 0);
        // Updated after each row, so the count is right at every step of the loop.
        made_ = i + 1;
    }
    // Six rows fit on screen, so the scroll bar and arrows are needed only from the seventh on.
    if (count_ >= 7) {
        control.CreateScrollBar(4, parts_.Item(2), parts_.Set(), 7, 8, parts_.Item(14),
                                parts_.Set());
        control.CreateArrows(5, parts_.Item(4), parts_.Set(), 6, parts_.Item(9), parts_.Set());
    }
}

void TaikaiInfoGroupScreen::SetData(const CompeInfoTable& table) {
    CompeInfoGroupRows(table, rows_, counts_);
    // Limited to 0..4, the size of the row and part arrays; any other kind shows no groups.
    groups_ = table.kind == 3 ? (table.groupCount < 0   ? 0
                                 : table.groupCount > 4 ? 4
                                                        : table.groupCount)
                              : 0;
}

void TaikaiInfoGroupScreen::ReleaseParts() {
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
}

void TaikaiInfoGroupScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    control.Create(main_.Item(26), main_.Set(), Input(), 108, 6, groups_, 1, kCancel, heap);
    control.AddRow(27, 0, 0);
    header_.Create(parts_.Item(363), parts_.Set(), heap);
    header_.AllocAttachSlots(10);
    header_.AllocTextBoxes(10);
    for (int32_t k = 0; k < 10; ++k) {
        header_.AddTextBox(369 + 2 * k, 370 + 2 * k, SysMsgTable16Text(59 + k), 1, 8, 0);
    }
    header_.AllocSubParts(1);
    header_.AddSubPartWithNumber(364, parts_.Item(560), parts_.Set(), 561);
    control.AddFixedPart(27, &header_, 0, 0);
    headerMade_ = true;
    // Per club line: mark, rank, name, then the eight figures; the lines are 23 items apart.
    static constexpr int32_t kModifierParts[4] = {391, 414, 437, 460};
    for (int32_t g = 0; g < groups_; ++g) {
        ListPart& p = rowParts_[g];
        DrawObjectQlvBase* main = p.Create(parts_.Item(389), parts_.Set(), heap);
        // One part holds a whole group: four clubs with ten text boxes each make 40, and a mark
        // and an emblem each make 8 sub-parts.
        p.AllocAttachSlots(40);
        p.AllocTextBoxes(40);
        p.AllocSubParts(8);
        for (int32_t k = 0; k < counts_[g]; ++k) {
            const CompeInfoTableRow& r = rows_[g][k];
            // Offset of the club's block of items. For k = 2 it is 46, so the rank goes to items
            // 438 and 439.
            const int32_t at = 23 * k;
            float colour[4];
            ClubColour(r.club, colour);
            colours_[g][k].SetColor(colour);
            if (main != nullptr) {
                main->SetPartModifierById(kModifierParts[k], &colours_[g][k]);
            }
            p.AddSubPartWithNumber(412 + at, parts_.Item(kMarkItem), parts_.Set(), r.mark);
            p.AddSubPart(413 + at, emblemForm_.Item(4), Emblem(r.club));
            char16_t text[12];
            FormatInt(text, 12, r.rank);
            p.AddTextBox(392 + at, 393 + at, text, 2, 4, 1);
            p.AddTextBox(394 + at, 395 + at, ClubNameTable1(r.club), 0, 24, 1);
            const int32_t figures[8] = {396 + at, 398 + at, 400 + at, 402 + at,
                                        404 + at, 406 + at, 408 + at, 410 + at};
            AddFigures(p, r, figures, 4, 8);
        }
        control.AttachRowPart(&p, 0);
        made_ = g + 1;
    }
    control.CreateArrows(28, parts_.Item(566), parts_.Set(), 28, parts_.Item(571), parts_.Set());
}

void TaikaiInfoGroupScreen::Update() {
    TaikaiInfoListScreen::Update();
    // The header's group label follows the group under the cursor.
    const int32_t row = GetCursor();
    // labelRow_ starts at -1, so the first update with a valid cursor sets the label; later ones
    // act only when the row changes. Row 2 shows number 563. headerMade_ covers the case where
    // OnStart returned early and no header exists.
    if (row != labelRow_ && row >= 0 && headerMade_) {
        labelRow_ = row;
        header_.SetSubPartNumber(0, 561 + row);
    }
}
