/*
 * Runs a panel that offers one or two entries, waits for the pad button of one of them and keeps
 * that entry as the decision. SetEntries turns the entries into hint indices, OnStart builds the
 * panel and its hint instances, and Update moves the phase on whenever the panel's animation ends:
 * from opening to waiting, and from closing to closed after Close. The phase tells Update which
 * step is running, while the status is what callers read. Update has to advance the panel before
 * the hints, because they sit on its parts.
 */
#include "standard/ui/HelpScreen.h"

#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kAnimIdle = 0x10001;
constexpr int32_t kAnimOpen = 0x10002;
constexpr int32_t kAnimClose = 0x10003;
constexpr int32_t kBaseItem = 0;

// Hint index 0..26 -> item of "help_parts".
constexpr int32_t kHintItems[HelpScreen::kHints] = {0,  3,  6,  9,  57, 69, 75, 81, 15,
                                                    18, 21, 24, 27, 30, 33, 36, 39, 42,
                                                    45, 48, 51, 54, 63, 66, 60, 72, 78};
// This table and the paired one differ only for entries 0 to 3, 16 and 18. Entry 0 alone gives
// hint 8, which is item 15 on anchor part 3; in a pair it gives hint 0, which is item 0 on part 2.
constexpr int32_t kSingleHint[HelpScreen::kEntries] = {8,  9,  10, 11, 13, 14, 12, 15, 16, 17,
                                                       18, 19, 20, 21, 4,  24, 22, 23, 25, 26};
constexpr int32_t kPairedHint[HelpScreen::kEntries] = {0,  1,  2,  3,  13, 14, 12, 15, 16, 17,
                                                       18, 19, 20, 21, 4,  24, 7,  23, 5,  26};

bool IsEntry(int32_t e) {
    return e >= 0 && e < HelpScreen::kEntries;
}

}  // namespace

HelpScreen::HelpScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}

HelpScreen::~HelpScreen() {
    ReleaseResources();
}

int32_t HelpScreen::HintOf(int32_t entry, bool paired) {
    if (!IsEntry(entry)) {
        return -1;
    }
    return paired ? kPairedHint[entry] : kSingleHint[entry];
}

// Many entries share a button, so both shown entries may answer to the same one; Update then takes
// the entry in place 0.
int32_t HelpScreen::ButtonOf(int32_t entry) {
    switch (entry) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 8:
        case 10:
        case 13:
        case 18:
        case 19:
            return kPadTriangle;
        default:
            return IsEntry(entry) ? kPadSquare : -1;
    }
}

int32_t HelpScreen::HintItem(int32_t hint) {
    return hint >= 0 && hint < kHints ? kHintItems[hint] : -1;
}

// The instances go before the layouts that created them. The pointers are nulled, so the
// destructor and a restart through OnStart can both run this after an earlier release.
void HelpScreen::ReleaseResources() {
    DrawObjectQlvBase::Destroy(base_);
    base_ = nullptr;
    for (DrawObjectQlvBase*& h : hints_) {
        DrawObjectQlvBase::Destroy(h);
        h = nullptr;
    }
    layoutLayout_.Close();
    partsLayout_.Close();
}

// May be called before OnStart, which applies the stored entries again. One missing entry selects
// the single table: (0, 25) is stored as 0 and -1 and shows hint 8, while (0, 4) shows hints 0 and
// 13.
void HelpScreen::SetEntries(int32_t a, int32_t b) {
    entries_[0] = IsEntry(a) ? a : -1;
    entries_[1] = IsEntry(b) ? b : -1;
    const bool paired = entries_[0] >= 0 && entries_[1] >= 0;
    for (int32_t i = 0; i < 2; ++i) {
        shown_[i] = HintOf(entries_[i], paired);
    }
    for (int32_t h = 0; h < kHints; ++h) {
        visible_[h] = h == shown_[0] || h == shown_[1] ? 1 : 0;
    }
}

void HelpScreen::OnStart() {
    HeapScope scope(heap);
    ReleaseResources();
    layoutLayout_.Open(kCommonPack, "help_layout", heap);
    partsLayout_.Open(kCommonPack, "help_parts", heap);
    base_ = layoutLayout_.Create(kBaseItem, heap);
    DrawObjectQlvBase::PlayAnimation(base_, kAnimOpen);
    // With all hints created here, SetEntries can later switch hints by index alone, without
    // creating instances.
    for (int32_t h = 0; h < kHints; ++h) {
        hints_[h] = partsLayout_.Create(kHintItems[h], heap);
        DrawObjectQlvBase::PlayAnimation(hints_[h], kAnimOpen);
    }
    SetEntries(entries_[0], entries_[1]);
    decided_ = -1;
    phase_ = kPhaseOpening;
    status_ = kWaiting;
}

// The panel's own status counts only once the screen has started; until then the screen state
// answers with 0 or 1.
int32_t HelpScreen::GetStatus() {
    if (state == kLoading) {
        return 0;
    }
    if (state == kReady) {
        return 1;
    }
    return state == kStarted ? status_ : kIdle;
}

int32_t HelpScreen::GetShownHint(int32_t place) const {
    return place == 0 || place == 1 ? shown_[place] : -1;
}

const DrawObjectQlvBase* HelpScreen::GetHintInstance(int32_t hint) const {
    return hint >= 0 && hint < kHints ? hints_[hint] : nullptr;
}

bool HelpScreen::IsHintVisible(int32_t hint) const {
    return hint >= 0 && hint < kHints && visible_[hint] != 0;
}

void HelpScreen::Update() {
    Draw2DContext& ctx = ScreenDraw2D();
    ctx.ResetTransform();
    ctx.Translate(offset_[0], offset_[1]);
    // Without a base there is no animation to wait for, so it counts as finished and the phases
    // still move on.
    int32_t finished = 1;
    if (base_ != nullptr) {
        base_->Update();
        finished = base_->Advance();
    }
    if (status_ >= kWaiting && status_ <= kClosing) {
        switch (phase_) {
            case kPhaseOpening:
                if (finished != 0) {
                    DrawObjectQlvBase::PlayAnimation(base_, kAnimIdle);
                    phase_ = kPhaseWaiting;
                }
                break;
            case kPhaseClosing:
                if (finished != 0) {
                    if (status_ == kClosing) {
                        status_ = kClosed;
                    } else {
                        phase_ = kPhaseFinished;
                        status_ = kDecided;
                    }
                }
                break;
            case kPhaseWaiting:
                if (finished != 0 && base_ != nullptr) {
                    base_->SetTime(0);  // the idle animation loops
                }
                for (int32_t e : entries_) {
                    // The sign test keeps an empty place from asking for button -1. Consuming the
                    // press and leaving the loop makes one press give one decision.
                    if (e >= 0 && input.IsPressed(ButtonOf(e))) {
                        decided_ = e;
                        input.Consume();
                        MenuPlaySe(0);
                        status_ = kDecided;
                        phase_ = kPhaseFinished;
                        break;
                    }
                }
                break;
            default:
                break;
        }
    }
    ShowHints();
}

void HelpScreen::ShowHints() {
    for (int32_t place = 0; place < 2; ++place) {
        const int32_t h = shown_[place];
        if (h < 0 || hints_[h] == nullptr) {
            continue;
        }
        Draw2DContext& ctx = ScreenDraw2D();
        ctx.PushTransform();
        // Without a base or a matching part, the hint is drawn with just the panel's offset.
        const QlvPart* anchor = base_ != nullptr ? base_->FindPartById(HintAnchor(h)) : nullptr;
        if (anchor != nullptr) {
            ctx.SetTransform(anchor->GetDrawnState(), 255);
        }
        hints_[h]->Update();
        // Restarting the idle animation at its end makes it loop. The phase test keeps a hint that
        // has finished closing from jumping back to idle.
        if (hints_[h]->Advance() != 0 && phase_ == kPhaseWaiting) {
            DrawObjectQlvBase::PlayAnimation(hints_[h], kAnimIdle);
        }
        ctx.PopTransform();
    }
}

void HelpScreen::DrawContents() {
    if (state != kStarted || status_ == kClosed) {
        return;
    }
    DrawObjectQlvBase::AddToScene(base_);
    for (int32_t place = 0; place < 2; ++place) {
        if (shown_[place] >= 0) {
            DrawObjectQlvBase::AddToScene(hints_[shown_[place]]);
        }
    }
}

// Rewinds hidden hints too, so one picked later does not appear in an old closing animation. The
// status is left to the caller.
void HelpScreen::ResetInstances() {
    DrawObjectQlvBase::PlayAnimation(base_, kAnimOpen);
    for (DrawObjectQlvBase* h : hints_) {
        DrawObjectQlvBase::PlayAnimation(h, kAnimOpen);
    }
    phase_ = kPhaseOpening;
}

// Input is unlocked in every status, but a waiting panel is not rewound. After a rewind, buttons
// are read again only when the opening has ended.
void HelpScreen::ResetDecision() {
    input.Unlock();
    if (status_ == kDecided || status_ == kClosing || status_ == kClosed) {
        ResetInstances();
        decided_ = -1;
        status_ = kWaiting;
    }
}

// The decided entry survives closing; ResetDecision or OnStart clears it.
void HelpScreen::Close() {
    if (state != kStarted) {
        return;
    }
    status_ = kClosing;
    phase_ = kPhaseClosing;
    DrawObjectQlvBase::PlayAnimation(base_, kAnimClose);
    for (int32_t place = 0; place < 2; ++place) {
        if (shown_[place] >= 0) {
            DrawObjectQlvBase::PlayAnimation(hints_[shown_[place]], kAnimClose);
        }
    }
}

// The layer is not stored, so it must be set again after OnStart has built new instances. Only the
// low 8 bits count: 256 becomes 0.
void HelpScreen::SetSortLayer(int32_t layer) {
    const auto b = static_cast<uint8_t>(layer);
    if (base_ != nullptr) {
        base_->SetPartsSortLayer(b);
    }
    for (DrawObjectQlvBase* h : hints_) {
        if (h != nullptr) {
            h->SetPartsSortLayer(b);
        }
    }
}

void HelpScreen::SetOffset(const float point[2]) {
    offset_[0] = point[0];
    offset_[1] = point[1];
}
