/*
 * Four panels build themselves once, in OnStart, from the two layouts of the office pack. Counts
 * and icon kinds must therefore be set before start, and the status panel shows the season figures
 * as they were at that moment. The shared base acquires the pack, opens the layouts and releases
 * the control ahead of the pack; the icon panel adds the release of its own parts.
 */
#include "standard/menu/system/MainMenuPanels.h"

#include "standard/menu/system/MainMenuScreens.h"
#include "standard/sim/sim_club_level_total.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/DrawObjectQlvBase.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;

}  // namespace

void OfficeViewPanel::AcquireResources() {
    pack_.Acquire(*this, kOfficePack);
}

void OfficeViewPanel::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

bool OfficeViewPanel::OpenLayouts() {
    // Both opens run before the results are joined, so a missing first layout does not keep the
    // second from being opened.
    const bool layout = pack_.Open(kLayout, "sman_layout", heap);
    const bool parts = pack_.Open(kParts, "sman_parts", heap);
    return layout && parts;
}

void ClubStatusPanel::OnStart() {
    OpenLayouts();
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 2);
    // Nine slots: up to six digits, the trend and the two gauge parts.
    control.AllocPartSlots(9);
    // The supporter count, least significant digit first at items 15..20.
    static const char* const kDigitNames[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    int32_t count = sim_state().own.supporter_figure;
    // The cap keeps the number within the six digits that digits_ and items 15 to 20 can take.
    count = count > kSupportersShown ? kSupportersShown : count;
    digitCount_ = 0;
    // The loop below makes no digit for zero, so a count of zero or less gets a single 0 here.
    if (count <= 0) {
        digits_[digitCount_++] = 0;
    }
    // 1234 gives 4, 3, 2, 1, placed at items 15 to 18; no leading zeros are added.
    for (; count > 0 && digitCount_ < 6; count /= 10) {
        digits_[digitCount_++] = count % 10;
    }
    for (int32_t k = 0; k < digitCount_; ++k) {
        control.AddPartInstanceNamed(15 + k, pack_.Item(kParts, 1), pack_.Set(kParts),
                                     kDigitNames[digits_[k]]);
    }
    const int32_t change = sim_supporters_last_change();
    trend_ = change > 0 ? 38 : (change < 0 ? 39 : 40);
    control.AddPartInstance(23, pack_.Item(kParts, 2), pack_.Set(kParts), trend_);
    DrawObjectQlvBase* gauge =
        control.AddPartInstanceNamed(21, pack_.Item(kParts, 3), pack_.Set(kParts), "");
    control.AddPartInstanceNamed(22, pack_.Item(kParts, 4), pack_.Set(kParts), "");
    // One bar of the level total: its stretched middle (part 32) spans the length between the
    // ends (parts 33 and 34); the second bar (35..37) is empty and hidden.
    gauge_ = sim_club_level_total(sim_state().own.squad).total * 66 / 30;
    bar_.SetScaleXRatio(1.0f, static_cast<float>(gauge_));
    bar_.SetScaleYRatio(1.0f, 1.0f);
    hiddenBar_.SetScaleXRatio(1.0f, 0.0f);
    hiddenBar_.SetScaleYRatio(1.0f, 0.0f);
    if (gauge != nullptr) {
        // The modifiers are passed by address, which is why they are members and not locals of
        // this method.
        gauge->SetPartModifierById(32, &bar_);
        for (int32_t p : {35, 36, 37}) {
            gauge->SetPartModifierById(p, &hiddenBar_);
        }
    }
}

void ShortcutButtonPanel::OnStart() {
    OpenLayouts();
    // R answers 0.
    control.Create(pack_.Item(kParts, 8), pack_.Set(kParts), Input(), ViewControl::kFlagConsume, 1,
                   heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 6);
}

void ShortcutFramePanel::OnStart() {
    OpenLayouts();
    // R or cancel answers 0; the frame sits on the part that fits the shown rows.
    control.Create(pack_.Item(kParts, 9), pack_.Set(kParts), Input(), ViewControl::kFlagConsume, 2,
                   heap);
    // The count is held to 0 to 6 and picks the part: 2 entries use part 9, 6 or more use part 13.
    const int32_t rows = count_ < 6 ? (count_ > 0 ? count_ : 0) : 6;
    control.CreatePartsInstance(pack_.Item(kLayout, 1), pack_.Set(kLayout), 7 + rows);
}

NoticeIconPanel::~NoticeIconPanel() {
    // The icons are members of this class and are gone by the time the base destructor runs, so
    // they must be released here.
    NoticeIconPanel::ReleaseResources();
}

void NoticeIconPanel::ReleaseResources() {
    // The control goes first because it was given pointers to the icons. The base call then
    // releases the control once more, followed by the pack.
    control.Release();
    for (PanelPart& p : icons_) {
        p.Release();
    }
    OfficeViewPanel::ReleaseResources();
}

void NoticeIconPanel::SetIcons(const int32_t* kinds, int32_t count) {
    // Only the first three kinds are read, and a kind outside 0 to 2 becomes 0: {2, 7, 1, 1} with
    // count 4 is kept as {2, 0, 1}.
    count_ = count < 0 ? 0 : (count > kMaxIcons ? kMaxIcons : count);
    for (int32_t i = 0; i < count_; ++i) {
        kinds_[i] = kinds[i] >= 0 && kinds[i] <= 2 ? kinds[i] : 0;
    }
}

void NoticeIconPanel::OnStart() {
    OpenLayouts();
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 0, 0, heap);
    control.AllocSubParts(kMaxIcons);
    for (int32_t i = 0; i < count_; ++i) {
        // The kind picks the picture and the position picks the place: the default kinds 0 and 2
        // put item 5 on part 3 and item 7 on part 4.
        icons_[i].Create(pack_.Item(kParts, 5 + kinds_[i]), pack_.Set(kParts), heap);
        control.AddSubPart(3 + i, &icons_[i]);
    }
}
