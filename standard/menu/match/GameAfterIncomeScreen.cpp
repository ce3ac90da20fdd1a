/*
 * Turns an income report into seven figures and builds the page that shows them. SetReport fills
 * the values and OnStart lays them out as text boxes, so SetReport has to come first: a later call
 * changes what Figure returns but not the boxes already made. FormatValue picks the text form from
 * the row index.
 */
#include "standard/menu/match/GameAfterIncomeScreen.h"

#include "standard/sim/sim_match_money.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

void GameAfterIncomeScreen::SetReport(const IncomeReport& report) {
    const MatchIncomeRecord& m = report.income;
    values_[kTicket] = m.price_per_head;
    values_[kAttendance] = sim_attendance_total(report.crowd);
    values_[kGate] = m.gate;
    values_[kSecond] = m.spending;
    values_[kThird] = m.other;
    values_[kIncentives] = m.promise_bonuses;
    // The word that stays zero is not part of the total.
    values_[kTotal] = m.gate + m.spending + m.other + m.promise_bonuses;
}

void GameAfterIncomeScreen::FormatValue(char16_t* out, size_t capacity, int32_t i, int32_t value) {
    if (i == kTicket) {
        FormatCurrency(out, capacity, value);
    } else if (i == kAttendance) {
        FormatCountUnit12(out, capacity, value);
    } else {
        FormatMoney(out, capacity, value);
    }
}

void GameAfterIncomeScreen::OnStart() {
    if (!OpenLayouts()) {
        return;
    }
    HeapScope scope(heap);
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0, 4, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), 1);
    control.AllocAttachSlots(12);
    control.AllocTextBoxes(11);
    static constexpr int32_t kCaptions[4] = {16, 18, 19, 20};
    // Caption i takes items 3 + 2i and 4 + 2i, so the four captions end at 10 and the seven values
    // run from 11 to 24; together they fill the eleven text boxes.
    for (int32_t i = 0; i < 4; ++i) {
        control.AddTextBox(3 + 2 * i, 4 + 2 * i, SysMsgTable16Text(kCaptions[i]), 0, 18);
    }
    for (int32_t i = 0; i < kValues; ++i) {
        char16_t text[kTextUnits];
        FormatValue(text, kTextUnits, i, values_[i]);
        control.AddTextBox(11 + 2 * i, 12 + 2 * i, text, 2, 18);
    }
    control.AllocAttachedObjects(1);
}
