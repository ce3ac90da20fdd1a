/*
 * Owns the drawn objects of the match screen and plays, places and submits them frame by frame.
 * Setup creates them from the match layouts and Release destroys them; an object whose layout
 * record is missing stays null, and its drawing is skipped. The wipe, cut-in and waiting circle
 * keep their own running state in this class, with start or show calls separate from their step
 * calls. The markers, name plates, banners and countdown take their state from a
 * PkbMatchPresenter, and some report back to it when an animation ends. Most draw methods submit
 * an object first and advance it afterwards, so calling one twice in a frame would also run its
 * animation twice as fast.
 */
#include "standard/matchui/MatchPresentationView.h"

#include <cmath>

#include "standard/core/AppGlobals.h"
#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/MatchLayoutRecord.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kOpen = 0x10000;
constexpr int32_t kLoop = 0x10001;
constexpr int32_t kOpenCircle = 0x10002;
constexpr int32_t kCloseCircle = 0x10003;

// Gives null when the layout has no record, so the objects made through it need a null check
// before they are used directly.
DrawObjectQlvBase* Make(const PkbResourceManager& m, int32_t layout, int32_t item, CHeap* heap,
                        int32_t instance = 0) {
    const MatchLayoutRecord* record = m.GetLayout(layout);
    return record != nullptr ? record->CreateItem(item, heap, instance) : nullptr;
}

void Submit(DrawObjectQlvBase* o, uint8_t layer, uint8_t priority) {
    MatchSubmit(o, layer, priority);
}

void SubmitAt(DrawObjectQlvBase* o, float x, float y, uint8_t layer, uint8_t priority) {
    MatchSubmitAt(o, x, y, layer, priority);
}

void SubmitAtPart(DrawObjectQlvBase* o, const DrawObjectQlvBase* carrier, int32_t part,
                  uint8_t layer, uint8_t priority) {
    MatchSubmitAtPart(o, carrier, part, layer, priority);
}

// Selects without setting the time, for objects used as a still picture; Rewind is for animations
// that must play from their beginning.
void ShowFrame(DrawObjectQlvBase* o, int32_t frame) {
    if (o != nullptr) {
        o->SelectAnimationById(frame);
    }
}

void Rewind(DrawObjectQlvBase* o, int32_t animation) {
    if (o != nullptr) {
        o->SelectAnimationById(animation);
        o->SetTime(0);
    }
}

}  // namespace

void MatchPresentationView::SetupCamera(CameraSet& cameras) {
    Camera3D camera;
    camera.SetEye(-52.0f, 41.0f, 0.0f);
    camera.SetTarget(-11.0f, 0.0f, 0.0f);
    camera.SetFov(8556);
    camera.SetRoll(0);
    cameras.SetCamera(kCameraSlot, camera);
}

void MatchPresentationView::Setup(const PkbResourceManager& m, CHeap* heap) {
    // Releasing first lets Setup be called again without leaking the earlier objects. It must come
    // before heap_ is replaced, because the old text boxes are released with the old heap.
    Release();
    if (gCameraSet != nullptr) {
        SetupCamera(*gCameraSet);
    }
    using R = PkbResourceManager;
    if (const MatchLayoutRecord* wipe = m.GetLayout(R::kLayoutWipe)) {
        wipe_ = wipe->CreateItemByName("game_wipe", heap);
    }
    cutIn_[0] = Make(m, R::kLayoutCutin, 0, heap);
    cutIn_[1] = Make(m, R::kLayoutCutin, 7, heap);
    countdownFrame_ = Make(m, R::kLayoutTimeGaugeLayout, 0, heap);
    label_ = Make(m, R::kLayoutTimeGaugeParts, 0, heap);
    for (DrawObjectQlvBase*& d : digits_) {
        d = Make(m, R::kLayoutTimeGaugeParts, 9, heap);
    }
    gauge_ = Make(m, R::kLayoutTimeGaugeParts, 22, heap);
    circleFrame_ = Make(m, R::kLayoutGameCircleLayout, 0, heap);
    circle_ = Make(m, R::kLayoutGameCircleParts, 0, heap);
    for (int32_t i = 0; i < kMarkers; ++i) {
        // Markers are stored side by side: index = side * kSlots + slot, so index kSlots is slot 0
        // of side 1. DrawMarkers splits the index the same way.
        const int32_t side = i / kSlots;
        const int32_t slot = i % kSlots;
        // Slot 0 of each side uses another item than the rest, and so another starting animation
        // below: 27 instead of 4.
        markers_[i] = Make(m, R::kLayoutGamePlayer, slot == 0 ? 26 : 0, heap, side);
        for (DrawObjectQlvBase*& d : decorations_[i]) {
            d = Make(m, R::kLayoutGamePlayer, 42, heap, side);
        }
        plates_[i] = Make(m, R::kLayoutGamePlayer, 32, heap, side);
        highlights_[i] = Make(m, R::kLayoutGamePlayer, 54, heap, side);
        Rewind(markers_[i], slot == 0 ? 27 : 4);
    }
    ball_ = Make(m, R::kLayoutGame, 38, heap);
    ballShadow_ = Make(m, R::kLayoutGame, 22, heap);
    if (ball_ != nullptr) {
        ball_->SelectAnimationByName("DefaultAnim");
        ball_->SetTime(0);
    }
    board_ = Make(m, R::kLayoutGame, 5, heap);
    boardFrame_ = Make(m, R::kLayoutGame, 14, heap);
    for (DrawObjectQlvBase*& s : scores_) {
        s = Make(m, R::kLayoutGame, 25, heap);
    }
    for (DrawObjectQlvBase*& c : clock_) {
        c = Make(m, R::kLayoutGame, 27, heap);
    }
    lamps_ = Make(m, R::kLayoutGame, 28, heap);
    banners_[0] = Make(m, R::kLayoutGame, 583, heap);
    banners_[1] = Make(m, R::kLayoutGame, 573, heap);
    // Remembered because Release has to give panelBoxes_ the heap it was allocated with.
    heap_ = heap;
    panelBoxes_.Alloc(heap, 2 * kPanelTexts);
    for (int32_t side = 0; side < 2; ++side) {
        panels_[side] = Make(m, R::kLayoutGame, side == 0 ? 461 : 517, heap);
        if (panels_[side] == nullptr) {
            // The text pointers of a missing panel stay null from the Release above, and
            // DrawNamePlates skips null boxes.
            continue;
        }
        panelSlots_[side].Alloc(panels_[side], heap, kPanelTexts);
        const int32_t first = side == 0 ? 464 : 520;
        for (int32_t k = 0; k < kPanelTexts; ++k) {
            // Text k lies between two neighbouring parts: on side 0, k = 1 takes parts 466 and
            // 467; on side 1 it takes 522 and 523.
            ControlTextBox* box = panelBoxes_.AddBetweenParts(
                panels_[side], panelSlots_[side], "MatchPresentationView", first + 2 * k,
                first + 2 * k + 1, heap, nullptr, 0, 32);
            if (box != nullptr) {
                panels_[side]->AttachById(panelSlots_[side].Take(), first + 2 * k, box);
            }
            // A second pointer for filling the text later; the box itself is released through
            // panelBoxes_.
            panelTexts_[side][k] = box;
        }
    }
    userMarks_[0] = Make(m, R::kLayoutGame, 445, heap);
    userMarks_[1] = Make(m, R::kLayoutGame, 447, heap);
    for (DrawObjectQlvBase* u : userMarks_) {
        if (u != nullptr) {
            u->SelectAnimationByName("DefaultAnim");
            u->SetTime(0);
        }
    }
    Reset();
}

void MatchPresentationView::Release() {
    // A new single object must be added here and in ObjectCount. The clock figures and the
    // per-marker objects have their own loops below.
    DrawObjectQlvBase** singles[] = {
        &wipe_,       &cutIn_[0],   &cutIn_[1],     &countdownFrame_, &label_,      &digits_[0],
        &digits_[1],  &digits_[2],  &gauge_,        &circleFrame_,    &circle_,     &board_,
        &boardFrame_, &scores_[0],  &scores_[1],    &lamps_,          &banners_[0], &banners_[1],
        &ball_,       &ballShadow_, &userMarks_[0], &userMarks_[1],   &panels_[0],  &panels_[1]};
    for (DrawObjectQlvBase** o : singles) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    panelBoxes_.Release(heap_);
    for (int32_t side = 0; side < 2; ++side) {
        panelSlots_[side].Reset();
        // These point at boxes panelBoxes_ has just released, so they must not outlive them.
        for (ControlTextBox*& box : panelTexts_[side]) {
            box = nullptr;
        }
    }
    heap_ = nullptr;
    for (DrawObjectQlvBase*& c : clock_) {
        DrawObjectQlvBase::Destroy(c);
        c = nullptr;
    }
    for (int32_t i = 0; i < kMarkers; ++i) {
        // This array holds copies of the pointers, so the members have to be nulled separately
        // after the loop.
        DrawObjectQlvBase* per[] = {markers_[i],        plates_[i],         highlights_[i],
                                    decorations_[i][0], decorations_[i][1], decorations_[i][2]};
        for (DrawObjectQlvBase* o : per) {
            DrawObjectQlvBase::Destroy(o);
        }
        markers_[i] = plates_[i] = highlights_[i] = nullptr;
        decorations_[i][0] = decorations_[i][1] = decorations_[i][2] = nullptr;
    }
    // Clearing the running flags matters here: StepWipe and StepCutIn use their objects without a
    // null check while those flags are set.
    Reset();
}

// Clears only the state of the running effects; the objects keep their animation and time until a
// start call rewinds them.
void MatchPresentationView::Reset() {
    wipeActive_ = 0;
    cutInActive_ = 0;
    bannerShown_[0] = bannerShown_[1] = 0;
    userMarkRestarts_[0] = userMarkRestarts_[1] = 0;
    waitState_ = 0;
    waitValue_ = 0;
}

// Counts the objects that were really created: up to 29 single ones, the five clock figures
// included, and six for each marker.
int32_t MatchPresentationView::ObjectCount() const {
    const DrawObjectQlvBase* singles[] = {
        wipe_,       cutIn_[0],     cutIn_[1],     countdownFrame_, label_,      digits_[0],
        digits_[1],  digits_[2],    gauge_,        circleFrame_,    circle_,     board_,
        boardFrame_, scores_[0],    scores_[1],    lamps_,          banners_[0], banners_[1],
        clock_[0],   clock_[1],     clock_[2],     clock_[3],       clock_[4],   ball_,
        ballShadow_, userMarks_[0], userMarks_[1], panels_[0],      panels_[1]};
    int32_t n = 0;
    for (const DrawObjectQlvBase* o : singles) {
        n += o != nullptr ? 1 : 0;
    }
    for (int32_t i = 0; i < kMarkers; ++i) {
        const DrawObjectQlvBase* per[] = {markers_[i],        plates_[i],
                                          highlights_[i],     decorations_[i][0],
                                          decorations_[i][1], decorations_[i][2]};
        for (const DrawObjectQlvBase* o : per) {
            n += o != nullptr ? 1 : 0;
        }
    }
    return n;
}

// Starts over if the wipe is already running. Returns false when there is no wipe object, in which
// case StepWipe reports the end at once.
bool MatchPresentationView::StartWipe() {
    if (wipe_ != nullptr) {
        Rewind(wipe_, kOpen);
        wipeActive_ = 1;
    }
    return wipeActive_ != 0;
}

// Returns 1 when the wipe is over or was not started, 0 while it runs. wipeActive_ is set only
// with a wipe object present, so none is tested here. On the call that reaches the end nothing is
// submitted.
int32_t MatchPresentationView::StepWipe() {
    if (wipeActive_ == 0) {
        return 1;
    }
    if (wipe_->Advance(0) != 0) {
        wipeActive_ = 0;
        return 1;
    }
    SubmitAt(wipe_, 0, 0, 0, 77);
    return 0;
}

int32_t MatchPresentationView::StartCutIn(uint32_t rgba) {
    // Both objects are required, which lets the step and the getters use them unchecked while
    // cutInActive_ is set.
    if (cutIn_[0] == nullptr || cutIn_[1] == nullptr) {
        return 0;
    }
    // A running cut-in is left alone and keeps its first colour, yet the call still counts as a
    // success.
    if (cutInActive_ != 0) {
        return 1;
    }
    // Red sits in the top byte and alpha in the lowest: 0xFF800040 gives 255, 128, 0, 64. The
    // components stay in the range 0-255.
    const float colour[4] = {static_cast<float>(rgba >> 24), static_cast<float>((rgba >> 16) & 255),
                             static_cast<float>((rgba >> 8) & 255), static_cast<float>(rgba & 255)};
    cutInColour_.SetColor(colour);
    cutIn_[0]->SetPartModifierById(3, &cutInColour_);
    Rewind(cutIn_[0], kOpen);
    Rewind(cutIn_[1], kOpen);
    cutInActive_ = 1;
    return 1;
}

int32_t MatchPresentationView::StepCutIn() {
    if (cutInActive_ == 0) {
        return 1;
    }
    // The first object alone decides how long the cut-in lasts; when the second ends earlier, it
    // is just no longer submitted.
    if (cutIn_[0]->Advance(0) != 0) {
        cutInActive_ = 0;
        return 1;
    }
    SubmitAt(cutIn_[0], 0, 0, 0, 45);
    if (cutIn_[1]->Advance(0) == 0) {
        SubmitAt(cutIn_[1], 0, 0, 0, 46);
    }
    return 0;
}

// Takes parts 5 and 6 of the running cut-in as two opposite corners. Returns false and leaves rect
// untouched when no cut-in runs or a part is not found.
bool MatchPresentationView::GetCutInRect(CutInRect* rect) const {
    const QlvPart* a = cutInActive_ != 0 ? cutIn_[0]->FindPartById(5) : nullptr;
    const QlvPart* b = cutInActive_ != 0 ? cutIn_[0]->FindPartById(6) : nullptr;
    if (a == nullptr || b == nullptr) {
        return false;
    }
    float x0, y0, x1, y1;
    a->GetPosition(&x0, &y0);
    b->GetPosition(&x1, &y1);
    rect->x = static_cast<int32_t>(std::lround(x0));
    rect->y = static_cast<int32_t>(std::lround(y0));
    // The size is the difference of the rounded corners, so that x + width lands on the rounded
    // far edge: 10.4 and 20.6 give x 10 and width 11, where rounding the distance 10.2 would give
    // 10.
    rect->width = static_cast<int32_t>(std::lround(x1)) - rect->x;
    rect->height = static_cast<int32_t>(std::lround(y1)) - rect->y;
    return true;
}

// Works like GetCutInRect, for the single part 2: the outputs are written only when true is
// returned.
bool MatchPresentationView::GetCutInAnchor(int32_t* x, int32_t* y, int32_t* value) const {
    const QlvPart* p = cutInActive_ != 0 ? cutIn_[0]->FindPartById(2) : nullptr;
    if (p == nullptr) {
        return false;
    }
    float fx, fy;
    p->GetPosition(&fx, &fy);
    *x = static_cast<int32_t>(std::lround(fx));
    *y = static_cast<int32_t>(std::lround(fy));
    *value = p->GetDrawnState().value;
    return true;
}

// Whole frames since the start of the cut-in, with part frames cut off; -1 means that none is
// running, as 0 is a valid frame.
int32_t MatchPresentationView::GetCutInFrame() const {
    return cutInActive_ != 0 ? cutIn_[0]->GetLocalTime() / DrawObjectQlvBase::kTicksPerFrame : -1;
}

bool MatchPresentationView::StepVersusCountdown(PkbMatchPresenter& presenter) {
    // The presenter steps first, so the picture shows the countdown after this step; its result is
    // passed on unchanged.
    const bool out = presenter.CountdownStep();
    DrawVersusCountdown(presenter);
    return out;
}

void MatchPresentationView::DrawVersusCountdown(const PkbMatchPresenter& presenter) {
    if (!presenter.IsCountdownShown()) {
        return;
    }
    const PkbMatchPresenter::CountdownView v = presenter.GetCountdownView();
    SubmitAt(countdownFrame_, 0, 0, kCountdownLayer, 78);
    SubmitAt(label_, 0, 0, kCountdownLayer, 78);
    // The digits' places on the label: three at parts 3-5, two at 6-7, one at 8.
    const int32_t first = v.digitCount == 3 ? 3 : v.digitCount == 2 ? 6 : 8;
    // The limit of 3 guards digits_, which has three objects, should the count ever be larger.
    for (int32_t i = 0; i < v.digitCount && i < 3; ++i) {
        ShowFrame(digits_[i], v.digitFrames[i]);
        SubmitAtPart(digits_[i], label_, first + i, kCountdownLayer, 79);
    }
    if (gauge_ != nullptr) {
        // The time is set straight from the step and never advanced here, so the gauge shows a
        // still that follows the countdown.
        gauge_->SetTime(v.gaugeStep);
        SubmitAtPart(gauge_, label_, 2, kCountdownLayer, 79);
    }
}

// waitState_ is 0 hidden, 1 opening, 2 looping, 3 closing. Calling this again while opening or
// looping changes only the value; during closing it opens again from the start.
void MatchPresentationView::ShowWaiting(int32_t value) {
    if (waitState_ == 0 || waitState_ == 3) {
        Rewind(circle_, kOpenCircle);
        waitState_ = 1;
    }
    waitValue_ = value;
}

// Only starts the closing animation; StepWaiting goes on drawing until that has ended and then
// sets state 0. When hidden or already closing, just the value is cleared.
void MatchPresentationView::HideWaiting() {
    if (waitState_ == 1 || waitState_ == 2) {
        Rewind(circle_, kCloseCircle);
        waitState_ = 3;
    }
    waitValue_ = 0;
}

void MatchPresentationView::StepWaiting() {
    if (waitState_ == 0) {
        return;
    }
    SubmitAt(circleFrame_, 0, 0, 0, 80);
    // With no animation to wait for, the state moves on at once: closing becomes hidden and
    // opening or looping becomes looping.
    if (circle_ == nullptr) {
        waitState_ = waitState_ == 3 ? 0 : 2;
        return;
    }
    SubmitAtPart(circle_, circleFrame_, 1, 0, 80);
    if (circle_->Advance(0) != 0) {
        if (waitState_ == 3) {
            waitState_ = 0;
        } else {
            // Reached both when the opening ends and at the end of each loop, so the loop repeats
            // until HideWaiting changes the state.
            Rewind(circle_, kLoop);
            waitState_ = 2;
        }
    }
}

void MatchPresentationView::DrawMarkers(const MarkerPoint points[kMarkers],
                                        PkbMatchPresenter& presenter) {
    int32_t keys[kMarkers];
    for (int32_t i = 0; i < kMarkers; ++i) {
        // The height on the screen is the sorting key for the drawing priority; a disabled marker
        // gets the reserved key in place of its y.
        keys[i] = points[i].enabled != 0 ? points[i].y : PkbMatchPresenter::kNoMarkerKey;
    }
    int32_t priorities[kMarkers];
    PkbMatchPresenter::MarkerPriorities(keys, priorities);
    const int32_t mode = presenter.GetNumberMode();
    Draw2DContext& ctx = ScreenDraw2D();
    for (int32_t i = 0; i < kMarkers; ++i) {
        const MarkerPoint& p = points[i];
        DrawObjectQlvBase* marker = markers_[i];
        if (p.enabled == 0 || marker == nullptr) {
            continue;
        }
        const auto priority = static_cast<uint8_t>(priorities[i]);
        const int32_t side = i / kSlots;
        const int32_t slot = i % kSlots;
        // The engine's icon for the player (a change request with it) plays instead of his
        // own marker until its animation ends.
        const int32_t icon = presenter.GetIconKind(side, slot);
        const int32_t animation = icon != 0 ? icon : p.animation;
        // Rewinding only on a change lets the animation run on from frame to frame; doing it each
        // time would hold it at its first frame.
        if (marker->GetAnimationId() != animation) {
            Rewind(marker, animation);
        }
        // Animations 14-17 are drawn exactly at the point's x and are never mirrored. The others
        // are shifted 8 towards the side they face: x 100 becomes 108 facing right and 92 facing
        // left.
        const bool special = animation >= 14 && animation <= 17;
        const float x = static_cast<float>(p.x) + (special ? 0.0f : p.facingRight ? 8.0f : -8.0f);
        // The marker is submitted without a position, so this transform places it. It has to be
        // reset first, or the previous marker's shift and mirroring would add up, and scaling
        // after the translation mirrors the picture about its own point.
        ctx.ResetTransform();
        ctx.Translate(x, static_cast<float>(p.y - 6));
        if (!special && p.facingRight == 0) {
            ctx.Scale(-1, 1);
        }
        marker->SetPartsSortOrder(1);
        Submit(marker, 0, priority);
        if (marker->Advance(0) != 0) {
            // An icon with a non-zero mode plays once, is cleared in the presenter and gives way
            // to the player's own animation. With mode 0 it loops like an ordinary marker until
            // the presenter changes it.
            if (icon != 0 && presenter.GetIconMode(side, slot) != 0) {
                presenter.SetIcon(0, 0, side, slot);
                Rewind(marker, p.animation);
            } else {
                marker->SetTime(0);
            }
        }
        // The number plate while the mode names the side: line animation 33-36, the digits.
        DrawObjectQlvBase* plate = plates_[i];
        // Mode 1 shows the plates of side 0 and mode 2 those of side 1.
        if (plate != nullptr && mode == side + 1) {
            int32_t digits[2];
            const int32_t n = PkbMatchPresenter::SquadNumberDigits(p.squadNumber, digits);
            if (n > 0) {
                ShowFrame(plate, 33 + (p.line >= 0 && p.line <= 3 ? p.line : 0));
                plate->SetPartsSortOrder(4);
                SubmitAt(plate, x, static_cast<float>(p.y - 6), 0, priority);
                // The digits: one at part 41, two at parts 39 and 40 (the first the tens).
                for (int32_t k = 0; k < n; ++k) {
                    // A lone digit has its own object, index 2, while a pair uses 0 and 1: number
                    // 7 draws object 2 at part 41, and 23 draws objects 0 and 1 at parts 39 and
                    // 40.
                    DrawObjectQlvBase* digit = decorations_[i][n == 1 ? 2 : k];
                    if (digit != nullptr) {
                        // The figure is picked by time, so the digit's value is set as the time
                        // and the object is never advanced.
                        digit->SetTime(digits[k]);
                        digit->SetPartsSortOrder(4);
                        SubmitAtPart(digit, plate, n == 1 ? 41 : 39 + k, 0, priority);
                    }
                }
            }
        }
    }
}

void MatchPresentationView::DrawBall(const BallPoint& ball) {
    if (ball.enabled == 0) {
        return;
    }
    // The shadow has its own ground position and a lower priority than the ball, and is submitted
    // even when there is no ball object.
    SubmitAt(ballShadow_, ball.groundX, ball.groundY, 0, 7);
    if (ball_ == nullptr) {
        return;
    }
    SubmitAt(ball_, ball.x, ball.y, 0, 39);
    // A ball slower than 0.1 along the ground is still drawn but keeps its current frame; the
    // animation goes on when it moves again.
    if (ball.groundSpeed >= 0.1f && ball_->Advance(0) != 0) {
        ball_->SetTime(0);
    }
}

void MatchPresentationView::DrawBoard(const Board& b) {
    if (board_ == nullptr) {
        return;
    }
    ShowFrame(board_, b.versus != 0 ? 7 : 6);
    SubmitAt(board_, 0, 0, 0, 1);
    SubmitAt(boardFrame_, 0, 0, 0, 2);
    // The figures are placed on the frame's parts; without a frame the board itself serves as the
    // carrier.
    const DrawObjectQlvBase* frame = boardFrame_ != nullptr ? boardFrame_ : board_;
    for (int32_t side = 0; side < 2; ++side) {
        if (scores_[side] != nullptr) {
            scores_[side]->SetTime(b.score[side] < 0 ? 0 : b.score[side]);
            SubmitAtPart(scores_[side], frame, 16 + side, 0, 10);
        }
    }
    // Minutes in three digits (the hundreds hidden when 0), seconds in two.
    const int32_t time = b.timeFrames < 0 ? 0 : b.timeFrames;
    // The clock counts 30 frames a second, 1800 a minute: 5475 frames are 3 minutes with 75 left
    // over, which is 2 seconds, so the figures are 0, 0, 3, 0, 2.
    const int32_t minutes = time / 1800;
    const int32_t seconds = time % 1800 / 30;
    const int32_t figures[5] = {minutes / 100 % 10, minutes / 10 % 10, minutes % 10, seconds / 10,
                                seconds % 10};
    for (int32_t i = 0; i < 5; ++i) {
        if (clock_[i] == nullptr || (i == 0 && figures[0] == 0)) {
            continue;
        }
        clock_[i]->SetTime(figures[i]);
        SubmitAtPart(clock_[i], frame, 20, 0, 5);
    }
    if (lamps_ != nullptr) {
        const int32_t level = b.speedLevel < 0 ? 0 : b.speedLevel > 2 ? 2 : b.speedLevel;
        // The level is limited to 0-2, giving animations 0x10001 to 0x10003; the alternate display
        // takes 0x10004 whatever the level is.
        ShowFrame(lamps_, b.lampAlternate != 0 ? 0x10004 : 0x10001 + level);
        SubmitAtPart(lamps_, frame, 21, 0, 6);
    }
}

void MatchPresentationView::DrawUserMark(const PkbMatchPresenter& presenter, int32_t userSide,
                                         bool shown) {
    // Restarts are followed for both sides even when no mark is shown, so a mark that appears
    // later does not carry on from before the restart.
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t restarts = presenter.GetAnimationRestarts(side);
        if (restarts != userMarkRestarts_[side] && userMarks_[side] != nullptr) {
            userMarks_[side]->SelectAnimationByName("DefaultAnim");
            userMarks_[side]->SetTime(0);
        }
        // The count is stored even when the object is missing; only a difference from the last
        // call triggers a rewind.
        userMarkRestarts_[side] = restarts;
    }
    DrawObjectQlvBase* mark = UserMark(userSide);
    if (!shown || mark == nullptr) {
        return;
    }
    SubmitAtPart(mark, boardFrame_ != nullptr ? boardFrame_ : board_, 12 + userSide, 0, 4);
    if (mark->Advance(0) != 0) {
        mark->SetTime(0);
    }
}

void MatchPresentationView::DrawNamePlates(PkbMatchPresenter& presenter, PkbMatchCore* core,
                                           int32_t speedLevel) {
    for (int32_t team = 0; team < 2; ++team) {
        const PkbMatchPresenter::NamePlate plate = presenter.GetNamePlate(team);
        DrawObjectQlvBase* panel = panels_[team];
        // State 1 is a plate waiting to be shown: its texts are filled in and the panel rewound
        // once, before StartNamePlate. State 2 is a plate that is playing.
        if (plate.state == 1) {
            if (panel == nullptr) {
                // Without a panel no animation could ever end the plate, so it is ended right
                // away.
                presenter.EndNamePlate(team);
                continue;
            }
            PkbTeam* t = core != nullptr ? core->GetTeam(team) : nullptr;
            const char16_t* club = t != nullptr && t->IsBound() ? t->GetClubName1() : nullptr;
            const PkbMatchLogic::TeamInstructionRow& row =
                PkbMatchLogic::TeamInstruction(plate.instruction);
            const MessageTable table = PkbMatchMessageTable(3);
            for (int32_t k = 0; k < kPanelTexts; ++k) {
                ControlTextBox* box = panelTexts_[team][k];
                if (box == nullptr) {
                    continue;
                }
                // Cleared first because a message without text sets nothing below, and the words
                // of the previous plate would remain.
                box->font.Clear();
                if (k == 0) {
                    box->font.SetText(GetCommonText(110));
                } else if (k == 1) {
                    box->font.SetText(club);
                } else if (PkbMatchMessageHasText(table, row.texts[k - 2])) {
                    box->font.SetMessage(table, row.texts[k - 2]);
                }
                box->font.SetVisibleLength(32);
            }
            panel->SelectAnimationByName("DefaultAnim");
            panel->SetTime(0);
            presenter.StartNamePlate(team);
        }
        // The state is asked for again because plate is a copy taken before StartNamePlate; a
        // plate started above can thus be drawn in the same call.
        if (presenter.GetNamePlate(team).state != 2 || panel == nullptr) {
            continue;
        }
        // Speed level 0 plays at speed 1, so the panel never stands still at the lowest level.
        panel->SetSpeed(speedLevel + 1);
        SubmitAt(panel, 0, 0, 0, 54);
        // The texts are placed before the panel advances, so they belong to the same frame of the
        // animation as the panel just submitted.
        for (ControlTextBox* box : panelTexts_[team]) {
            if (box != nullptr) {
                box->Place();
            }
        }
        if (panel->Advance(0) != 0) {
            presenter.EndNamePlate(team);
        }
    }
}

void MatchPresentationView::DrawBanners(PkbMatchPresenter& presenter, int32_t speedLevel) {
    for (int32_t side = 0; side < 2; ++side) {
        DrawObjectQlvBase* banner = banners_[side];
        const int32_t state = presenter.GetBannerState(side);
        // States 2 (open) and 3 (closing) are the ones drawn. Clearing bannerShown_ in the others
        // makes the next showing start with the opening animation.
        if (banner == nullptr || (state != 2 && state != 3)) {
            bannerShown_[side] = 0;
            continue;
        }
        if (bannerShown_[side] == 0) {
            Rewind(banner, kOpen);
            bannerShown_[side] = 1;
        }
        // Closing: 575 on side 1, 585 on side 0.
        const int32_t closing = side == 1 ? 575 : 585;
        // The test of the current animation keeps the closing one from being restarted on each
        // frame of state 3, also when it was already started at the end of this loop.
        if (state == 3 && banner->GetAnimationId() != closing) {
            Rewind(banner, closing);
        }
        banner->SetSpeed(speedLevel + 1);
        SubmitAt(banner, 0, 0, 0, 66);
        if (banner->Advance(0) == 0) {
            continue;
        }
        if (state == 3) {
            presenter.EndNoticeBanner(side);
        } else if (presenter.StepNoticeBanner(side, speedLevel)) {
            Rewind(banner, closing);
        }
    }
}
