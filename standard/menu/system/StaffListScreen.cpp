/*
 * Builds a scrolling list with one row part per staff record. The records are copied in before the
 * screen starts, since OnStart makes parts for just the count it finds then. ReleaseResources
 * undoes this in reverse: row parts, then the list control, then the pack.
 */
#include "standard/menu/system/StaffListScreen.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kEntryItem = 10;
constexpr int32_t kFontSize = 18;

}  // namespace

void StaffListScreen::SetEntries(const StaffCandidate* records, int32_t count) {
    count_ = 0;
    // A null array or a negative count leaves the list empty, and records beyond kMax are dropped.
    for (int32_t i = 0; records != nullptr && i < count && i < StartStaffCandidates::kMax; ++i) {
        records_[count_++] = records[i];
    }
}

void StaffListScreen::ReleaseResources() {
    for (int32_t i = 0; i < made_; ++i) {
        entries_[i].Release();
    }
    made_ = 0;
    control.Release();
    pack_.Release(*this);
}

void StaffListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    control.Create(pack_.Item(1, 0), pack_.Set(1), Input(), 0, kRows, StartStaffCandidates::kMax, 1,
                   kCancelResult, heap);
    control.CreateFrameLayout(pack_.Item(0, 0), pack_.Set(0), 1);
    for (int32_t r = 0; r < kRows; ++r) {
        control.AddRow(2 + r, 0, 0);
    }
    for (int32_t i = 0; i < count_; ++i) {
        const StaffCandidate& c = records_[i];
        ListPart& p = entries_[i];
        p.Create(pack_.Item(1, kEntryItem), pack_.Set(1), heap);
        p.AllocAttachSlots(2);
        p.AllocTextBoxes(2);
        p.AddTextBox(
            11, 12,
            c.kind == 0 ? SysMsgTable6Text(c.staff.staff_id) : SysMsgTable7Text(c.staff.staff_id),
            0, 16, kFontSize);
        char16_t cost[24] = {};
        FormatMoney(cost, 24, c.cost);
        p.AddTextBox(13, 14, cost, 2, 16, kFontSize);
        control.AttachRowPart(&p, 0);
        // Raised after each finished part, so that ReleaseResources touches only the parts that
        // were really created.
        made_ = i + 1;
    }
}
