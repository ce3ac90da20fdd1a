/*
 * Runs an option menu of two level rows and an OK row as a small state machine driven by Poll.
 * Activate loads the levels from the shared match settings bytes and starts the opening animation;
 * later polls take input where the phase allows it, then let Refresh advance the animations and
 * move the phase on. Levels are held as 0-6 here but as 1-7 in the settings and the request. Once
 * the closing animation has ended, Poll fills the request with the edited or the opening levels
 * and returns 1; until then it returns 0.
 */
#include "standard/matchui/MatchOptionMenuControl.h"

#include <algorithm>

#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/MatchOptionControl.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kPartsItem = 73;
constexpr int32_t kRowItem = 44;
constexpr int32_t kValueItem = 64;
// Animation of level 0; levels 0-6 play 65-71, so level 3 plays 68.
constexpr int32_t kValueAnimation = 65;
constexpr int32_t kStateOptionMenu = 13;
constexpr int32_t kPanelPart = 5;
constexpr int32_t kFirstRowPart = 75;
constexpr int32_t kFirstValuePart = 82;
constexpr int32_t kFirstCaptionPart = 78;
constexpr int32_t kFirstCaptionText = 242;
constexpr int32_t kCaptionChars = 10;
constexpr int32_t kAlignCentre = 1;
constexpr uint8_t kLayer = 1;
constexpr uint8_t kPanelPriority = 69;

void PlayFromStart(DrawObjectQlvBase* object, int32_t animation) {
    if (object != nullptr) {
        object->SelectAnimationById(animation);
        object->SetTime(0);
    }
}

}  // namespace

MatchOptionMenuControl::MatchOptionMenuControl(TaskBase* owner, int32_t id, CHeap* heap)
    : MatchControl(owner, id, heap) {
    drawLayer = 6;
}

MatchOptionMenuControl::~MatchOptionMenuControl() {
    // Called from a destructor, the virtual function resolves to this class's version.
    ReleaseResources();
}

void MatchOptionMenuControl::AcquireResources() {
    const MatchLayoutRecord* layout =
        resources->GetLayout(PkbResourceManager::kLayoutOptionMenuLayout);
    const MatchLayoutRecord* parts =
        resources->GetLayout(PkbResourceManager::kLayoutOptionMenuParts);
    if (layout != nullptr) {
        layout_ = layout->CreateItem(0, heap);
    }
    // Without the parts record the panel, rows and values stay null; the phases still move on,
    // because Refresh counts a missing parts_ as ended.
    if (parts != nullptr) {
        parts_ = parts->CreateItem(kPartsItem, heap);
        for (MatchCursorPart& row : rows_) {
            row.Bind(parts->CreateItem(kRowItem, heap));
        }
        for (DrawObjectQlvBase*& value : values_) {
            value = parts->CreateItem(kValueItem, heap);
        }
        captionSlots_.Alloc(parts_, heap, 2);
        captions_.Alloc(heap, 2);
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t at = kFirstCaptionPart + 2 * j;
            if (ControlTextBox* box = captions_.AddBetweenParts(
                    parts_, captionSlots_, "MatchOptionMenuControl", at, at + 1, heap,
                    GetCommonText(kFirstCaptionText + j), kAlignCentre, kCaptionChars)) {
                parts_->AttachById(captionSlots_.Take(), at, box);
            }
        }
    }
}

void MatchOptionMenuControl::ReleaseResources() {
    // The captions and their slots go first, while parts_, which the boxes were attached to, still
    // exists.
    captions_.Release(heap);
    captionSlots_.Reset();
    // Going through the members' addresses lets the loop null them too, so a second release cannot
    // destroy the same object again.
    for (DrawObjectQlvBase** o : {&layout_, &parts_, &values_[0], &values_[1]}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    for (MatchCursorPart& row : rows_) {
        DrawObjectQlvBase::Destroy(row.Object());
        row.Bind(nullptr);
    }
}

void MatchOptionMenuControl::SetSoundLevel(int32_t level) {
    if (matchCore != nullptr) {
        matchCore->SetCrowdLevel(level);
    }
}

void MatchOptionMenuControl::Activate() {
    cursor_ = 0;
    phase_ = kOpening;
    PlayFromStart(parts_, 0x10002);
    confirmed_ = 0;
    TakePad();
    for (MatchCursorPart& row : rows_) {
        row.Reset();
    }
    const uint8_t* settings = MatchOptionBytes();
    for (int32_t i = 0; i < 2; ++i) {
        // Settings bytes count from 1: byte 4 gives level 3, byte 0 is clamped to level 0 and byte
        // 9 to level 6, which keeps the value animation within its range.
        levels_[i] = std::clamp(static_cast<int32_t>(settings[7 + i]) - 1, 0, 6);
        // Kept for a cancel, since row 0 overwrites its settings byte while it is edited.
        openLevels_[i] = levels_[i];
        PlayFromStart(values_[i], kValueAnimation + levels_[i]);
    }
}

void MatchOptionMenuControl::Highlight(int32_t row) {
    // The leaving animation must be played before cursor_ changes, as it belongs to the old row.
    // The caller keeps the new row within 0-2.
    rows_[cursor_].Play(MatchCursorPart::kLeaving);
    cursor_ = row;
    rows_[cursor_].Play(MatchCursorPart::kHighlighting);
    MenuPlaySe(1);
}

void MatchOptionMenuControl::Input() {
    if (input.IsEnterPressed()) {
        // Enter on a level row only jumps to OK, so deciding from there takes a second press.
        if (cursor_ == 2) {
            phase_ = kDecided;
            rows_[2].Play(MatchCursorPart::kDecided);
            confirmed_ = 1;
        } else {
            rows_[cursor_].Play(MatchCursorPart::kLeaving);
            cursor_ = 2;
            rows_[2].Play(MatchCursorPart::kHighlighting);
        }
        MenuPlaySe(0);
    } else if (input.IsCancelPressed()) {
        PlayFromStart(parts_, 0x10003);
        phase_ = kClosing;
        MenuPlaySe(2);
        SetSoundLevel(MatchOptionBytes()[7]);
    } else if ((input.IsPressed(kPadUp) || input.IsRepeat(kPadUp)) && cursor_ > 0) {
        Highlight(cursor_ - 1);
    } else if ((input.IsPressed(kPadDown) || input.IsRepeat(kPadDown)) && cursor_ < 2) {
        Highlight(cursor_ + 1);
    } else if (cursor_ < 2) {
        const int32_t delta = input.IsPressed(kPadLeft) ? -1 : input.IsPressed(kPadRight) ? 1 : 0;
        const int32_t level = levels_[cursor_] + delta;
        if (delta == 0 || level < 0 || level > 6) {
            return;  // a press beyond an end is ignored
        }
        levels_[cursor_] = level;
        PlayFromStart(values_[cursor_], kValueAnimation + level);
        MenuPlaySe(1);
        // Row 0 is written through to the settings and heard at once; row 1 changes only levels_
        // and leaves through the request.
        if (cursor_ == 0) {
            MatchOptionBytes()[7] = static_cast<uint8_t>(level + 1);
            SetSoundLevel(level + 1);
        }
    }
}

void MatchOptionMenuControl::Refresh() {
    const bool partsEnded = parts_ == nullptr || parts_->Advance() != 0;
    if (partsEnded && phase_ == kOpening) {
        phase_ = kRunning;
        if (rows_[0].GetState() == MatchCursorPart::kIdle) {
            rows_[0].Play(MatchCursorPart::kHighlighting);
        }
    } else if (partsEnded && phase_ == kClosing) {
        phase_ = kDone;
    }
    for (int32_t i = 0; i < kRows; ++i) {
        // Advance has already run in this call, so the closing animation started here is first
        // tested for its end in the next Refresh.
        if (rows_[i].Step() == MatchCursorPart::kDecided && i == 2 && phase_ == kDecided) {
            PlayFromStart(parts_, 0x10003);
            phase_ = kClosing;
        }
    }
}

void MatchOptionMenuControl::DrawContents() {
    // The range test relies on the order of Phase: kIdle and kDone fall outside it and draw
    // nothing.
    if (active_ == 0 || phase_ < kOpening || phase_ > kClosing) {
        return;
    }
    // The layout only carries the panel's place; the rows and values go over the panel.
    if (layout_ != nullptr) {
        layout_->SetPartsSortLayer(kLayer);
        layout_->SetPartsSortPriority(kPanelPriority);
        layout_->Update();
    }
    MatchSubmitAtPart(parts_, layout_, kPanelPart, kLayer, kPanelPriority);
    captions_.Place();
    for (int32_t i = 0; i < kRows; ++i) {
        MatchSubmitAtPart(rows_[i].Object(), parts_, kFirstRowPart + i, kLayer, kPanelPriority + 1);
    }
    for (int32_t i = 0; i < 2; ++i) {
        MatchSubmitAtPart(values_[i], parts_, kFirstValuePart + i, kLayer, kPanelPriority + 2);
    }
}

int32_t MatchOptionMenuControl::Poll(MatchRequest& request, int32_t& nextFocus) {
    // Only active_ is dropped here, which stops the drawing; phase and levels stay as they are.
    if (!PanelMayRun(kStateOptionMenu)) {
        active_ = 0;
        return 0;
    }
    side_ = UserSide();
    active_ = 1;
    if (StartWhenReady() != 3) {
        return 0;
    }
    if (phase_ != kOpening && phase_ != kDecided && phase_ != kClosing && phase_ != kDone) {
        Input();
    }
    Refresh();
    if (phase_ != kDone) {
        return 0;
    }
    const int32_t* carried = confirmed_ != 0 ? levels_ : openLevels_;
    uint8_t* settings = MatchOptionBytes();
    if (confirmed_ == 0) {
        // A cancelled menu keeps nothing of what was edited.
        settings[7] = static_cast<uint8_t>(openLevels_[0] + 1);
    }
    request = MatchRequest{};
    request.side = side_;
    request.kind = 14;
    // The payload fills bytes 12-20 of the request: seven options, then the two levels, so the
    // layout of MatchRequest must keep that place for them.
    auto* bytes = reinterpret_cast<uint8_t*>(&request) + 12;
    for (int32_t i = 0; i < 7; ++i) {
        bytes[i] = settings[i];
    }
    bytes[7] = static_cast<uint8_t>(carried[0] + 1);
    bytes[8] = static_cast<uint8_t>(carried[1] + 1);
    SetSoundLevel(carried[0] + 1);
    confirmed_ = 0;
    nextFocus = 0;
    active_ = 0;
    // Back to kIdle, so that the next poll does not report the same result again; ReleasePad
    // answers the TakePad in Activate.
    phase_ = kIdle;
    ReleasePad();
    return 1;
}
