/*
 * Turns a match result sheet into plain member arrays and then into the parts of a scrolling list.
 * SetSheet works out players, places, score and event rows, and OnStart builds the fixed score and
 * place parts and a part for each event row from them. SetParams has to run before SetSheet, whose
 * two-leg test reads the stored kind, and SetSheet before OnStart, which sizes the list by the row
 * count. ReleaseParts undoes OnStart, guided by made_ and fixedMade_.
 */
#include "standard/menu/match/GameAfterScoreScreen.h"

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCancel = 10000;

}  // namespace

void GameAfterScoreScreen::SetParams(int32_t club0, int32_t club1, int32_t kind) {
    clubs_[0] = club0;
    clubs_[1] = club1;
    kind_ = kind;
}

void GameAfterScoreScreen::SetSheet(const MatchResultSheet& sheet) {
    int32_t lines[2][23] = {};
    for (int32_t s = 0; s < 2; ++s) {
        places_[s] = sheet.places[s];
        for (int32_t k = 0; k < 23; ++k) {
            const SquadRecord* squad = sheet.squads[s];
            players_[s][k] = squad != nullptr ? squad->members[k].player_id : 0;
            lines[s][k] = squad != nullptr ? sim_position_line(squad->members[k].position) : 0;
        }
    }
    // Two legs only while a knockout has rounds left.
    twoLeg_ = 0;
    int32_t leg = 0;
    // The competition id comes from the result block, so a sheet without one skips the lookup and
    // leaves both two-leg values at 0.
    if (kind_ == kSimFormatKnockout && sheet.block != nullptr) {
        const int32_t id = sheet.block->competition;
        KnockoutBlock* k = sim_knockout_block(id);
        leg = sheet.legValue;
        // With 5 rounds, a stored round of 4 still reads the rule byte, while 5 leaves twoLeg_ at
        // 0.
        if (k->round < sim_knockout_round_count(k)) {
            twoLeg_ = sim_competition_rule_byte(id, 3);
        }
    }
    // Clearing the counts and the score keeps an earlier sheet's rows from showing; the places and
    // players above are already replaced.
    if (sheet.block == nullptr) {
        eventCount_ = 0;
        rowCount_ = 0;
        score_ = ScoreSheetScore{};
        return;
    }
    score_ = ScoreSheetScoreOf(*sheet.block, twoLeg_, leg, sheet.firstLeg[0], sheet.firstLeg[1]);
    eventCount_ = ScoreSheetEvents(*sheet.block, events_);
    // Rows refer to events by index into events_, so the copy on the step before must come first.
    rowCount_ = ScoreSheetRows(events_, eventCount_, lines, rows_);
}

void GameAfterScoreScreen::ReleaseParts() {
    // Only parts counted in made_ were created. Resetting the count and the flag lets this run
    // again, as the destructor does, without releasing a part twice.
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
    if (fixedMade_) {
        scorePart_.Release();
        placeParts_[0].Release();
        placeParts_[1].Release();
        fixedMade_ = false;
    }
    condition_.Close();
}

void GameAfterScoreScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    condition_.OpenIn(File(0), "condition_icon_S", heap);
    control.Create(main_.Item(41), main_.Set(), Input(), 130, 5, rowCount_, 1, kCancel, heap);
    for (int32_t r = 0; r < 5; ++r) {
        control.AddRow(49 + r, 0, 0);
    }
    // The score part and its digits.
    scorePart_.Create(parts_.Item(score_.partItem), parts_.Set(), heap);
    scorePart_.AllocSubParts(score_.digitCount);
    for (int32_t d = 0; d < score_.digitCount; ++d) {
        const int32_t anim = score_.digits[d].anim;
        // The digit's animation id picks its item: 150 lies in 148 to 159 and takes item 147, 160
        // and above take 159, lower ids take 135.
        const int32_t item = anim >= 160 ? 159 : anim >= 148 ? 147 : 135;
        scorePart_.AddSubPartWithNumber(score_.digits[d].part, parts_.Item(item), parts_.Set(),
                                        anim);
    }
    control.AddFixedPart(54, &scorePart_, 0, 0);
    // The places: ones digit, and the tens from 10.
    for (int32_t s = 0; s < 2; ++s) {
        ListPart& p = placeParts_[s];
        p.Create(parts_.Item(222), parts_.Set(), heap);
        p.AllocSubParts(2);
        // A negative place shows as 0, and the modulo keeps the tens to one digit. Place 12 gives
        // animation 52 for the ones and 51 for the tens; place 7 gives 57 alone.
        const int32_t place = places_[s] < 0 ? 0 : places_[s] % 100;
        p.AddSubPartWithNumber(226, parts_.Item(49), parts_.Set(), 50 + place % 10);
        if (place >= 10) {
            p.AddSubPartWithNumber(225, parts_.Item(49), parts_.Set(), 50 + place / 10);
        }
        control.AddFixedPart(s == 0 ? 55 : 56, &p, 0, 0);
    }
    fixedMade_ = true;
    for (int32_t i = 0; i < rowCount_; ++i) {
        const ScoreSheetRow& r = rows_[i];
        ListPart& p = rowParts_[i];
        p.Create(parts_.Item(93), parts_.Set(), heap);
        p.AllocAttachSlots(2);
        p.AllocTextBoxes(2);
        p.AllocSubParts(2);
        // A row with event -1 stays an empty part but is still attached below, so it keeps its
        // place in the list.
        if (r.event >= 0) {
            p.AddSubPart(r.side == 0 ? 95 : 96, parts_.Item(r.side == 0 ? 61 : 63), parts_.Set());
            char16_t minute[8];
            FormatInt(minute, 8, r.minute);
            p.AddTextBox(97, 98, minute, 1, 8, 1);
            // A member outside 0 to 22 falls back to slot 0, which keeps the index inside
            // players_.
            const int32_t slot = r.member >= 0 && r.member < 23 ? r.member : 0;
            const int32_t name = r.side == 0 ? 99 : 101;
            p.AddTextBox(name, name + 1, PersonName(players_[r.side][slot]), 0, 24, 1);
            const int32_t marker = r.side == 0 ? 103 : 104;
            const uint8_t* item =
                r.kind == 4 ? condition_.Item(r.markerItem) : parts_.Item(r.markerItem);
            // Kind 4 numbers its marker in the condition layout, so the item and its texture set
            // must be switched together.
            const QlvTextureSet* set = r.kind == 4 ? condition_.Set() : parts_.Set();
            if (r.markerAnim >= 0) {
                p.AddSubPartWithNumber(marker, item, set, r.markerAnim);
            } else {
                p.AddSubPart(marker, item, set);
            }
        }
        control.AttachRowPart(&p, 0);
        // Raised after each row, so ReleaseParts knows how many were built.
        made_ = i + 1;
    }
    control.CreateScrollBar(44, parts_.Item(65), parts_.Set(), 47, 48, parts_.Item(77),
                            parts_.Set());
    control.CreateArrows(45, parts_.Item(67), parts_.Set(), 46, parts_.Item(72), parts_.Set());
}
