/*
 * Runs the choice of a talk option: a row of four category tabs above one option list per
 * category. Open picks the tab row for the mode, works out which options are recommended, fills
 * the lists and shows the first enabled category. Update then follows the tab cursor, takes the
 * decision from the visible list, writes category and option to the caller's pointers and waits
 * for the screens to close. The steps must come in the order CreateScreens, Update until it
 * returns 1, Start, Open, then Update until it returns 3.
 */
#include "standard/menu/event/TalkPicker.h"

#include <algorithm>

#include "standard/app/MenuTextFile.h"
#include "standard/app/TaskBase.h"
#include "standard/sim/sim_negotiation.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kPartsSlot = 0;
constexpr int32_t kHidden = 1;
constexpr int32_t kClosed = 6;

// Option text ids of file 345: mode base + 100 x category + option.
constexpr int32_t kTextBase[3] = {1000, 2000, 3000};

// Mode 0 has four options per category and the other modes three, so four categories give at most
// 16, the size of the arrays in Open.
int32_t OptionCount(int32_t mode) {
    return mode == 0 ? 4 : 3;
}

void FloatsOf(uint32_t rgba, float* out4) {
    for (int32_t i = 0; i < 4; ++i) {
        // The top byte comes first and the values stay in 0..255: 0x982626FF gives 152, 38, 38,
        // 255.
        out4[i] = static_cast<float>((rgba >> (24 - 8 * i)) & 0xFFu);
    }
}

}  // namespace

// ---- tabs

TalkTabs::TalkTabs(TaskBase* owner, int32_t id, CHeap* heap, int32_t firstPart)
    : MenuGridScreen(owner, id, heap), firstPart_(firstPart) {}

void TalkTabs::Tint::Apply(QlvPart* part) {
    float rgba4[4];
    FloatsOf(rgba, rgba4);
    part->SetColourProperty(QlvPart::kColour, rgba4);
}

void TalkTabs::ReleaseResources() {
    control.Release();
    // Tab states set from now on are only stored, until the next OnStart applies them.
    made_ = false;
    pack_.Release(*this);
}

void TalkTabs::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kPartsSlot, "parts", heap);
    // The tabs only move (L, R): decisions and cancel are the option lists'.
    control.Create(pack_.Item(kPartsSlot, kTabRowItem), pack_.Set(kPartsSlot), Input(),
                   GridControl::kFlagNoDecide | GridControl::kFlagNoCancel, 1, 0, 10000, 1, heap,
                   kTabs);
    control.AllocCells(kTabs);
    for (int32_t i = 0; i < kTabs; ++i) {
        control.AddCell(i, firstPart_ + i, nullptr, firstPart_ + i, 0);
    }
    control.SetPageAnimNames("L_move", "R_move");
    // Set before ApplyStates, which returns at once without it; states given before the start take
    // effect here.
    made_ = true;
    ApplyStates();
}

void TalkTabs::ApplyStates() {
    if (!made_) {
        return;
    }
    for (int32_t i = 0; i < kTabs; ++i) {
        control.SetCellDisabled(i, disabled_[i]);
        if (control.Main() != nullptr) {
            if (QlvPart* part = control.Main()->FindPartById(firstPart_ + i)) {
                // The part gets a pointer to this tab's own tint, a member that SetTabStates
                // recolours.
                part->SetModifier(&tints_[i]);
            }
        }
    }
    // Comes after the loop because it depends on which cells have just been disabled.
    control.SetCursorToFirstEnabled();
}

void TalkTabs::SetTabStates(const int32_t* disabled4, int32_t* first) {
    int32_t firstEnabled = -1;
    for (int32_t i = 0; i < kTabs; ++i) {
        disabled_[i] = disabled4[i] != 0 ? 1 : 0;
        tints_[i].rgba = disabled_[i] != 0 ? kDisabledRgba : kEnabledRgba;
        // Keeps the lowest enabled tab: with disabled flags 1, 0, 1, 0 the result is 1.
        if (disabled_[i] == 0 && firstEnabled < 0) {
            firstEnabled = i;
        }
    }
    ApplyStates();
    // With all four tabs disabled, the caller's value is left unchanged.
    if (firstEnabled >= 0 && first != nullptr) {
        *first = firstEnabled;
    }
}

void TalkTabs::Reset() {
    // All zero means no tab is disabled.
    const int32_t none[kTabs] = {};
    SetTabStates(none, nullptr);
}

// ---- option list

void TalkOptionList::SetOption(int32_t row, const MessageTable* table, int32_t textId, bool hinted,
                               bool used) {
    SetRowText(row, table, textId);
    SetRowMark(row, hinted ? 121 : 120, used ? 1 : 0);
}

// ---- picker

MenuCtrl_EvTransferSub::~MenuCtrl_EvTransferSub() = default;

void MenuCtrl_EvTransferSub::SetLayer(int32_t layer) {
    // This sets every screen of the picker, so the tabs are raised one layer above the lists only
    // afterwards.
    SetScreensLayer(layer);
    for (const int32_t h : tabs_) {
        SetScreenLayer(h, layer + 1);
    }
}

void MenuCtrl_EvTransferSub::CreateScreens() {
    // Set before the owner check, so Update reports loading even when no screens could be made.
    state_ = kLoading;
    AllocScreenHandles(8);
    TaskBase* task = Owner();
    if (task == nullptr) {
        return;
    }
    CHeap* heap = Heap();
    // The index is the mode that Open uses to choose its tab row.
    tabs_[0] = task->AddNode<TalkTabsContract>(heap);
    tabs_[1] = task->AddNode<TalkTabsFee>(heap);
    tabs_[2] = task->AddNode<TalkTabsRenewal>(heap);
    for (const int32_t h : tabs_) {
        AddScreenHandle(h);
    }
    for (int32_t& h : lists_) {
        h = task->AddNode<TalkOptionList>(heap);
        AddScreenHandle(h);
    }
    CreateMessageWindow(heap);
    info_.Acquire(*this, kInfoFile);
    texts_ = AcquireMenuTextFile(*this, kOptionTextFile);
}

void MenuCtrl_EvTransferSub::ReleaseScreens() {
    ReleaseScreenHandles();
    info_.Release(*this);
    ReleaseMenuTextFile(*this, texts_);
    // The handles were released above; -1 keeps later calls from using them.
    for (int32_t& h : tabs_) {
        h = -1;
    }
    for (int32_t& h : lists_) {
        h = -1;
    }
    current_ = -1;
}

void MenuCtrl_EvTransferSub::Start() {
    for (const int32_t h : tabs_) {
        SetScreenInput(h, GetPadState());
    }
    for (const int32_t h : lists_) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    // Everything starts hidden; Open reveals one tab row and one list.
    SetScreensFlags(kHidden);
    state_ = kStarted;
}

bool MenuCtrl_EvTransferSub::Recommended(int32_t category, int32_t option) const {
    // An index outside the 4 x 4 table gives false instead of reading past it.
    return category >= 0 && category < 4 && option >= 0 && option < 4 &&
           recommended_[category][option] != 0;
}

void MenuCtrl_EvTransferSub::Open() {
    // A mode outside 0..2 falls back to 0, which keeps the indexing of tabs_ and kTextBase in
    // range.
    const int32_t mode = start_.mode >= 0 && start_.mode < 3 ? start_.mode : 0;
    current_ = tabs_[mode];
    if (auto* tabs = dynamic_cast<TalkTabs*>(GetScreen(current_))) {
        // Also moves category_ to the first enabled tab, which ShowCategory uses further down.
        tabs->SetTabStates(start_.disabled, &category_);
    }
    // The enabled categories' option ids, marked by the season rules.
    int32_t ids[16];
    int32_t count = 0;
    for (int32_t c = 0; c < 4; ++c) {
        if (start_.disabled[c] != 0) {
            continue;
        }
        for (int32_t o = 0; o < OptionCount(mode); ++o) {
            ids[count++] = sim_talk_option_id(mode, c, o);
        }
    }
    uint8_t marks[16] = {};
    sim_mark_talk_hints(marks, ids, count, start_.club, start_.player);
    // Clears marks of an earlier opening, which disabled categories would otherwise keep.
    std::fill(&recommended_[0][0], &recommended_[0][0] + 16, uint8_t{0});
    int32_t k = 0;
    for (int32_t c = 0; c < 4; ++c) {
        // This must skip the same categories in the same order as the loop that filled ids, or the
        // marks shift. In mode 1 with only category 0 disabled, marks[0..2] belong to category 1
        // and marks[3] to category 2, option 0.
        if (start_.disabled[c] != 0) {
            continue;
        }
        for (int32_t o = 0; o < OptionCount(mode); ++o) {
            recommended_[c][o] = marks[k++];
        }
    }
    // Kept in a member because the list rows are given its address.
    textTable_ = MenuTextFileTable(texts_);
    for (int32_t c = 0; c < 4; ++c) {
        auto* list = dynamic_cast<TalkOptionList*>(GetScreen(lists_[c]));
        if (list == nullptr) {
            continue;
        }
        list->SetRows(OptionCount(mode));
        for (int32_t o = 0; o < OptionCount(mode); ++o) {
            // For example, mode 1, category 2, option 1 reads text 2000 + 200 + 1 = 2201. The
            // recommendation is shown only when the caller asked for hints.
            list->SetOption(o, &textTable_, kTextBase[mode] + 100 * c + o,
                            start_.hint != 0 && recommended_[c][o] != 0, start_.used[c][o] != 0);
        }
    }
    ClearScreenFlags(current_, kHidden);
    SetScreenInput(current_, GetPadState());
    ShowCategory(category_);
    OpenScreen(current_);
    for (const int32_t h : lists_) {
        OpenScreen(h);
    }
    OpenMessageWindow(1);
    info_.Forget();
    state_ = kChoosing;
}

void MenuCtrl_EvTransferSub::ShowCategory(int32_t category) {
    // One list at a time is visible and reads the pad; the others lose their input, so a hidden
    // list cannot take a decision.
    for (int32_t c = 0; c < 4; ++c) {
        if (c == category) {
            ClearScreenFlags(lists_[c], kHidden);
            SetScreenInput(lists_[c], GetPadState());
        } else {
            SetScreenFlags(lists_[c], kHidden);
            SetScreenInput(lists_[c], nullptr);
        }
    }
    category_ = category;
}

int32_t MenuCtrl_EvTransferSub::Update() {
    switch (state_) {
        case kLoading:
            // Returns 1 once files and screens are ready, and keeps doing so until Start changes
            // the state.
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case kChoosing: {
            // The guide has to wait until its message table is available, so this is tried on each
            // update.
            if (info_.Page() != kGuide && info_.Message() != nullptr) {
                info_.Show(*this, kGuide);
                SetGuide(1, info_.Message(), kGuide);
            }
            const int32_t list = lists_[category_];
            MenuScreen* listScreen = GetScreen(list);
            if (listScreen != nullptr && listScreen->GetDecisionFlag() != 0) {
                const int32_t decision = listScreen->GetDecidedIndex();
                // A negative index counts as option 0.
                const int32_t option = decision < 0 ? 0 : decision;
                // The range test comes first so that the lookup in used stays inside its four
                // columns. A used option only brings up a message and reopens the list; nothing is
                // written to the caller.
                if (option >= 4 || start_.used[category_][option] != 0) {
                    info_.ShowTimed(*this, kUsedMessage, 1);
                    OpenScreen(list);
                    return 2;
                }
                // Either result pointer may be null when the caller does not want that value.
                if (start_.category != nullptr) {
                    *start_.category = category_;
                }
                if (start_.option != nullptr) {
                    *start_.option = option;
                }
                CloseScreen(current_);
                for (const int32_t h : lists_) {
                    CloseScreen(h);
                }
                CloseMessageWindow();
                state_ = kClosing;
                return 2;
            }
            // Read after the decision check, so a decision counts for the category that was on
            // show when it was made.
            const int32_t tab = GetScreenCursor(current_);
            if (tab >= 0 && tab < 4 && tab != category_) {
                ShowCategory(tab);
            }
            return 2;
        }
        case kClosing: {
            // The tab row and all lists must have closed before the screens are hidden and the
            // picker reports 3 on the next update.
            bool closed = IsScreenStatus(current_, kClosed);
            for (const int32_t h : lists_) {
                closed = closed && IsScreenStatus(h, kClosed);
            }
            if (closed) {
                SetScreensFlags(kHidden);
                state_ = kDone;
            }
            return 2;
        }
        case kDone:
            return 3;
        default:
            return 2;
    }
}
