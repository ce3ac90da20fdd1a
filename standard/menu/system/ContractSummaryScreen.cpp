/*
 * Six figures are kept in one array whose order is also the order of the text boxes, so figure i
 * goes to box i. SetFigures may come before start: the values are stored, and the Refresh at the
 * end of OnStart writes them out. Once started, each SetFigures rewrites all six boxes.
 */
#include "standard/menu/system/ContractSummaryScreen.h"

#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kRight = 2;
constexpr int32_t kCentred = 1;
constexpr int32_t kChars = 16;
// The count boxes between parts 2-3, 4-5, 6-7 and 8-9.
constexpr int32_t kFirstCountPart = 2;

}  // namespace

void ContractSummaryScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    started_ = false;
}

void ContractSummaryScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(0, "contract_layout", heap);
    pack_.Open(1, "contract_parts", heap);
    control.Create(pack_.Item(1, 0), pack_.Set(1), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(0, 0), pack_.Set(0), 1);
    control.AllocAttachSlots(kFigures);
    control.AllocTextBoxes(kFigures);
    // Boxes are numbered in the order they are added: the salary must come first as box 0, the
    // four counts next as 1 to 4 and the sum last as 5.
    control.AddEmptyTextBox(12, 13, kRight, kChars);
    for (int32_t i = 0; i < 4; ++i) {
        control.AddEmptyTextBox(kFirstCountPart + 2 * i, kFirstCountPart + 2 * i + 1, kRight,
                                kChars);
    }
    control.AddEmptyTextBox(10, 11, kCentred, kChars);
    control.SetTextBoxFontSize(5, 2);
    started_ = true;
    Refresh();
}

void ContractSummaryScreen::SetFigures(int32_t salary, int32_t keepers, int32_t defenders,
                                       int32_t midfielders, int32_t forwards, int32_t total) {
    const int32_t f[kFigures] = {salary, keepers, defenders, midfielders, forwards, total};
    for (int32_t i = 0; i < kFigures; ++i) {
        figures_[i] = f[i];
    }
    Refresh();
}

void ContractSummaryScreen::Refresh() {
    // Before OnStart and after a release there are no boxes to write to, so the figures only wait
    // in figures_.
    if (!started_) {
        return;
    }
    char16_t text[24] = {};
    FormatMoneyOrNone(text, 24, figures_[0]);
    control.SetText(0, text);
    for (int32_t i = 1; i < kFigures; ++i) {
        FormatCountUnit12(text, 24, figures_[i]);
        control.SetText(i, text);
    }
}
