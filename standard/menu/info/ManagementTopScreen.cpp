/*
 * Shows five money amounts and a club name, and accepts the figures before or after the view
 * exists. SetFigures stores a copy and redraws only when built_ is set. OnStart creates the text
 * boxes, sets built_ and ends with Refresh, which puts figures stored earlier on show.
 * ReleaseResources clears built_, so later figures are again just stored.
 */
#include "standard/menu/info/ManagementTopScreen.h"

#include <cstdio>
#include <limits>

#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kViewItem = 0;
constexpr int32_t kPlace = 1;
constexpr int32_t kFirstMoneyPart = 2;
constexpr int32_t kNamePart = 12;
constexpr int32_t kFont = 18;
constexpr int32_t kChars = 24;

// Adds in 64 bits and clamps: 2000000000 + 2000000000 gives 2147483647 instead of overflowing.
int32_t Sum32(int32_t a, int32_t b) {
    const int64_t s = int64_t{a} + b;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(s < lo ? lo : (s > hi ? hi : s));
}

}  // namespace

ManagementTopScreen::~ManagementTopScreen() {
    ManagementTopScreen::ReleaseResources();
}

void ManagementTopScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
}

void ManagementTopScreen::ReleaseResources() {
    control.Release();
    main_.Close();
    parts_.Close();
    pack_.Release(*this);
    built_ = false;
}

void ManagementTopScreen::OnStart() {
    HeapScope scope(heap);
    if (!main_.OpenIn(pack_.File(), "management_top_layout", heap) ||
        !parts_.OpenIn(pack_.File(), "management_top_parts", heap)) {
        std::fprintf(stderr, "management figures: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
        return;
    }
    control.Create(parts_.Item(kViewItem), parts_.Set(), Input(), 0, 0, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), kPlace);
    control.AllocAttachSlots(6);
    control.AllocTextBoxes(6);
    // Box k takes parts 2 + 2k and 3 + 2k, so five boxes use parts 2 to 11. The name box must be
    // added after them, because it is addressed as box 5.
    for (int32_t k = 0; k < kMoneyTexts; ++k) {
        control.AddEmptyTextBox(kFirstMoneyPart + 2 * k, kFirstMoneyPart + 2 * k + 1, 2, kChars);
        control.SetTextBoxFontSize(k, kFont);
    }
    control.AddEmptyTextBox(kNamePart, kNamePart + 1, 0, kChars);
    control.SetTextBoxFontSize(kMoneyTexts, kFont);
    built_ = true;
    Refresh();
}

void ManagementTopScreen::SetFigures(const ManagementFigures& f) {
    figures_ = f;
    if (built_) {
        // OnStart already holds a heap scope when it calls Refresh; a call from outside has to
        // open its own.
        HeapScope scope(heap);
        Refresh();
    }
}

void ManagementTopScreen::Refresh() {
    const int32_t values[kMoneyTexts] = {figures_.word892, figures_.word896,
                                         Sum32(figures_.word892, figures_.word896),
                                         figures_.amounts, figures_.weighted};
    for (int32_t k = 0; k < kMoneyTexts; ++k) {
        // 32 is the length of one texts_ row, so the two must change together.
        FormatMoney(texts_[k], 32, values[k]);
        control.SetText(k, texts_[k]);
    }
    club_ = ClubNameTable2(figures_.club);
    control.SetText(kMoneyTexts, club_);
}
