/*
 * Lists one club's players with rating and comment, one part per row. SetParams and SetPlayers
 * have to run before OnStart, which reads the club and the prepared rows while building. The
 * comment texts come from the screen's first file, wrapped as a message table, and each row picks
 * its message by the id that RatingRows chose.
 */
#include "standard/menu/match/GameAfterRatingListScreen.h"

#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCancel = 10000;

}  // namespace

void GameAfterRatingListScreen::SetPlayers(const MatchResultPlayer records[23],
                                           const int32_t lines[23]) {
    // The two arrays run in parallel: lines[i] belongs to records[i]. RatingRows drops records
    // that do not qualify, so it can return anything from 0 to 23.
    count_ = RatingRows(records, lines, rows_);
}

void GameAfterRatingListScreen::ReleaseParts() {
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
}

void GameAfterRatingListScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    // Without loaded data the table keeps its default state and the list is still built.
    if (const void* data = FileData(0)) {
        ratingTable_ = MessageTable(data, static_cast<uint32_t>(File(0)->GetSize()));
    }
    control.Create(main_.Item(57), main_.Set(), Input(), 130, 7, count_, 1, kCancel, heap);
    for (int32_t r = 0; r < 7; ++r) {
        control.AddRow(64 + r, 0, 0);
    }
    header_.Create(parts_.Item(228), parts_.Set(), heap);
    header_.AllocAttachSlots(5);
    header_.AllocTextBoxes(5);
    header_.AddTextBox(235, 236, ClubNameTable2(params_.club), 0, 24, 1);
    for (int32_t k = 0; k < 3; ++k) {
        header_.AddTextBox(238 + 2 * k, 239 + 2 * k, SysMsgTable16Text(78 + k), 1, 18, 1);
    }
    control.AddFixedPart(58, &header_, 0, 0);
    headerMade_ = true;
    for (int32_t i = 0; i < count_; ++i) {
        const RatingRow& r = rows_[i];
        ListPart& p = rowParts_[i];
        p.Create(parts_.Item(244), parts_.Set(), heap);
        p.AllocAttachSlots(3);
        p.AllocTextBoxes(2);
        p.AllocMessageBoxes(1);
        p.AllocSubParts(1);
        p.AddTextBox(247, 248, PersonName(r.player), 0, 24, 1);
        char16_t text[16];
        // A rating of 65 is shown as 6.5.
        FormatOneDecimal(text, 16, static_cast<float>(r.rating) / 10.0f);
        p.AddTextBox(249, 250, text, 1, 24, 1);
        // The count is set again for every row, before the row's message, so a row whose extra is
        // 0 does not carry over the count of the row above.
        FormatInt(text, 16, r.extra);
        MessageArgA(text, 0);
        p.AddMessageBox(251, 1);
        p.SetMessageBoxMessage(0, &ratingTable_, r.comment, 0);
        p.AddSubPartWithNumber(246, positionIcon_.FirstItem(), positionIcon_.Set(),
                               PositionIconAnimId(r.line));
        control.AttachRowPart(&p, 0);
        made_ = i + 1;
    }
    control.CreateScrollBar(59, parts_.Item(350), parts_.Set(), 62, 63, parts_.Item(77),
                            parts_.Set());
    control.CreateArrows(60, parts_.Item(67), parts_.Set(), 61, parts_.Item(72), parts_.Set());
}
