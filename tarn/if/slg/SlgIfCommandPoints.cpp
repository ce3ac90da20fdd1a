/*
 * Makes the gauge follow the active phase's points with a timer on the root part. CreateInterface
 * starts from the remembered points; when the emblem's opening motion ends, OnMessage calls
 * refresh, which arms the timer, and each timer message runs countStep until gauge and points
 * agree. kBusy covers the counting and the closing, and showCostPreview draws nothing while it is
 * set, so a cost that arrives during a count is kept in costPreview_ and drawn once the count
 * rests. On closing, the end of the emblem's motion starts the closing of the root.
 */
#include "tarn/if/slg/SlgIfCommandPoints.h"

#include <initializer_list>
#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/slg/SlgIfGauge.h"
#include "tarn/if/slg/SlgIfGaugeCell.h"
#include "tarn/if/slg/SlgIfMemento.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kMainSprite = 12;
constexpr int32_t kFrameSprite = 4;
constexpr int32_t kDigitTexture = 1;
constexpr int32_t kSoundRise = 301052;
constexpr int32_t kSoundFall = 301053;
constexpr int32_t kStepWait = 5;

// Anything other than side 0 or 1 becomes -1, so callers can test for >= 0 and then index
// sidePoints_ with the result.
int32_t activeSide() {
    const int32_t s = SlgIfGetActivePhaseSide();
    return s == 0 || s == 1 ? s : -1;
}

// The three motions go to state 0 (rest), state 1 (opening, started by open) and state 2 (closing,
// started by close).
void setMotions(IfParts* p, int32_t rest, int32_t opening, int32_t closing) {
    p->SetStateMotion(0, rest);
    p->SetStateMotion(1, opening);
    p->SetStateMotion(2, closing);
}

void open(IfParts* p) {
    p->SetFlag(kIfPlaying);
    p->SetState(1);
}

}  // namespace

SlgIfCommandPoints::SlgIfCommandPoints(SlgInterfaceManager* manager) : SlgIfScreen(manager, 25, 0) {
    SetStatus(kBusy);
    ClearFlags(kSkipPhase2);
}

// Changes only the kBusy bit, so kTurnSet survives a recount.
void SlgIfCommandPoints::setBusy(bool on) {
    SetStatus(on ? (GetStatus() | kBusy) : (GetStatus() & ~kBusy));
}

void SlgIfCommandPoints::Phase2Begin() {
    stepAfterAreaSelect(&step_);
    SlgIfScreen::Phase2Begin();
}

int SlgIfCommandPoints::CreateInterface() {
    SvSprite* main = SlgIfModelSprite(kMainSprite);
    SvObject* mainTexture = SlgIfModelSpriteTexture(kMainSprite);
    SvSprite* frame = SlgIfModelSprite(kFrameSprite);
    SvObject* frameTexture = SlgIfModelSpriteTexture(kFrameSprite);
    IfParts* root = GetRoot();
    if (!main || !mainTexture || !frame || !frameTexture || !root) {
        YqPrintTagged(TagWord(), "[%s]!failed! resource error", "CreateInterface");
        return 0;
    }
    root->SetPosition(0.0f, 0.0f, -800.0f);
    auto fail = [this]() {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return 0;
    };

    IfParts* p3 = new (std::nothrow) IfPartsSprite(3, this, frame, frameTexture);
    if (!p3)
        return fail();
    p3->Attach(root, 0, 0);
    p3->SetAnimation(7);
    setMotions(p3, 1, 0, 8);
    open(p3);
    parts_[3] = p3;

    IfParts* emblem = new (std::nothrow) IfPartsSprite(0, this, main, mainTexture);
    if (!emblem)
        return fail();
    emblem->Attach(root, 0, 0);
    emblem->SetPosition(0.0f, 0.0f, 1.0f);
    emblem->SetAnimation(0);
    // The emblem stands for a side, not for "me". In a network battle a member whose id has a
    // non-zero low byte flips the choice, so member 0 in its own phase and such a member outside
    // its own phase both get motions 1, 0 and 2.
    bool mine = SlgIfIsMyPhase() != 0;
    if (SlgIfIsNetworkBattle())
        if (NetworkProcess* n = NetworkProcess::GetInstance(); n && (n->GetMyMemberId() & 0xFF))
            mine = !mine;
    if (mine)
        setMotions(emblem, 1, 0, 2);
    else
        setMotions(emblem, 4, 3, 5);
    open(emblem);
    parts_[0] = emblem;

    IfParts* p1 = new (std::nothrow) IfPartsSprite(1, this, main, mainTexture);
    if (!p1)
        return fail();
    p1->Attach(root, 0, 0);
    p1->SetPosition(0.0f, 0.0f, 1.0f);
    p1->SetAnimation(1);
    setMotions(p1, 1, 0, 2);
    open(p1);
    parts_[1] = p1;

    KdMlxResource* model = SlgIfBattleModel();
    auto* turn = new (std::nothrow)
        IfPartsGlyphNumber(2, this, nullptr, model ? model->GetTexture(kDigitTexture) : nullptr);
    if (!turn)
        return fail();
    turn->Attach(p1, 0x41414241, 0);
    turn->SetWidth(10.0f);
    turn->SetHeight(16.0f);
    turn->SetFormat(2, 0, 99, kIfNumZeroPad);
    turn->SetValue(turnShown_);
    parts_[2] = turn;
    turn_ = turn;

    auto* gauge = new (std::nothrow) SlgIfGauge(4, this, main, mainTexture);
    if (!gauge)
        return fail();
    gauge->Attach(root, 0, 0);
    gauge->SetPosition(0.0f, 0.0f, 2.0f);
    gauge->SetAnimation(5);
    // The keys must be in place before the cells are attached, because AttachCell reads the key of
    // the next free anchor at that moment.
    for (int32_t i = 0; i < kCells; ++i)
        gauge->SetAnchorKey(i, 0x41414141 + i);
    gauge_ = gauge;
    for (int32_t i = 0; i < kCells; ++i) {
        auto* cell = new (std::nothrow) SlgIfGaugeCell(int16_t(5 + i), this, main, mainTexture);
        if (!cell)
            return fail();
        gauge->AttachCell(cell);
    }
    // The gauge opens with the points last remembered for this side, not the current ones.
    // lastPoints_ takes the same value, so the first countStep plays a sound only if the points
    // have changed since. SetFill comes after the cells are attached because it shows or hides
    // existing children.
    const int32_t s = activeSide();
    gauge->SetFill(s >= 0 ? sidePoints_[s] : 0);
    if (s >= 0)
        lastPoints_ = sidePoints_[s];
    gauge->SetFilledCellsState(1);
    return 1;
}

// Marks the topmost filled cells: with a fill of 8 and a cost of 3, cells 0 to 4 rest in state 0
// and cells 5 to 7 go to state 6. A cost of 0 puts every filled cell back to rest, which is how
// refresh removes the marks.
void SlgIfCommandPoints::showCostPreview(int32_t cost) {
    if ((GetStatus() & kBusy) || !gauge_)
        return;
    const int32_t f = gauge_->GetFill();
    if (f < cost)
        return;
    for (int32_t i = 0; i < f; ++i)
        if (SlgIfGaugeCell* cell = gauge_->GetCell(i)) {
            if (i < f - cost) {
                cell->SetState(0);
            } else {
                cell->SetFlag(kIfPlaying);
                cell->SetState(6);
            }
        }
}

// Moves the fill one cell towards the current points and arms the timer again. With a fill of 5
// and points at 3, the first step plays the falling sound and shows 4, the second shows 3 silently
// because lastPoints_ is already 3, and the third finds both equal and ends the count.
void SlgIfCommandPoints::countStep() {
    IfParts* root = GetRoot();
    if (!gauge_ || !root)
        return;
    const int32_t f = gauge_->GetFill();
    const int32_t p = SlgIfGetActivePhaseCp();
    if (f == p) {
        lastPoints_ = p;
        // The last consumed cell may still be in its state 5 animation when the numbers agree.
        // kBusy stays on until it ends, so cost marks do not appear beside a vanishing cell.
        if (gauge_->IsCellPlaying(5)) {
            root->SetTimer(true, 1.0f);
        } else {
            setBusy(false);
            if (costPreview_ > 0)
                showCostPreview(costPreview_);
        }
    } else {
        if (lastPoints_ != p) {
            lastPoints_ = p;
            IfPlaySe(f < p ? kSoundRise : kSoundFall);
        }
        gauge_->SetFillAnimated(f < p ? f + 1 : f - 1);
        root->SetTimer(true, float(kStepWait));
    }
    // lastPoints_ already holds the target during a count, so a memento taken halfway stores the
    // final points and not the fill on display.
    if (const int32_t s = activeSide(); s >= 0)
        sidePoints_[s] = lastPoints_;
}

void SlgIfCommandPoints::refresh() {
    IfParts* root = GetRoot();
    if (!root)
        return;
    // The marks come off while counting; they return when the count rests.
    if (costPreview_ > 0)
        showCostPreview(0);
    root->SetTimer(true, 0.0f);
    // kTurnSet is never cleared here, so the turn number is read once per screen object and later
    // recounts leave it alone.
    if (!(GetStatus() & kTurnSet)) {
        turnShown_ = SlgIfGetTurnCount();
        if (turn_)
            turn_->SetValue(turnShown_);
        SetStatus(GetStatus() | kTurnSet);
    }
    // This has to follow the showCostPreview(0) above, which returns at once while kBusy is set
    // and would leave the old marks standing.
    setBusy(true);
}

// Starts the closing motions and stops the timer so that no further count step changes the cells
// under them. The turn number is attached to part 1 and gets no motion of its own. kBusy stays set
// until the root reports the end of its closing.
void SlgIfCommandPoints::close() {
    SetFlags(kSkipPhase2);
    for (IfParts* p : {parts_[0], parts_[1], parts_[3]})
        if (p) {
            p->SetFlag(kIfPlaying);
            p->SetState(2);
        }
    if (gauge_)
        gauge_->SetFilledCellsState(2);
    if (IfParts* root = GetRoot())
        root->StopTimer();
    setBusy(true);
}

int SlgIfCommandPoints::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case 2:
            if (sender && sender == parts_[0]) {
                if (message->sub == 1)
                    refresh();
                else if (message->sub == 2 && root) {
                    root->SetFlag(kIfPlaying);
                    root->SetState(2);
                }
                return 1;
            }
            if (sender && sender == root && message->sub == 2)
                setBusy(false);
            return SlgIfScreen::OnMessage(sender, message);
        case 3:
            if (sender && sender == root)
                countStep();
            return 1;
        case 16:
            close();
            return SlgIfScreen::OnMessage(sender, message);
        case 31:
            refresh();
            return 1;
        case 62: {
            const int32_t cost = message->words[4].i;
            if (cost == costPreview_)
                return 1;
            costPreview_ = cost;
            // While the root's timer runs the cost is only stored; countStep draws it when the
            // count comes to rest.
            if (!root || !root->HasFlag(kIfTimer))
                showCostPreview(cost);
            return 1;
        }
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}

IfProductMemo* SlgIfCommandPoints::TakeMemo() {
    auto* m = new (std::nothrow) SlgIfCommandPointsMemento;
    if (!m) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateMemento");
        return nullptr;
    }
    // Points and turn are narrowed to 8 bits here, so values must stay within -128 to 127 to
    // survive the round trip.
    m->sidePoints[0] = int8_t(sidePoints_[0]);
    m->sidePoints[1] = int8_t(sidePoints_[1]);
    m->turn = int8_t(turnShown_);
    return m;
}

// Only fields are written, so this has to run before CreateInterface for the restored points and
// turn to appear when the screen opens. A null memo or one of another type leaves the fields as
// they are.
void SlgIfCommandPoints::SetMemo(IfProductMemo* memo) {
    const auto* m = dynamic_cast<const SlgIfCommandPointsMemento*>(memo);
    if (!m)
        return;
    sidePoints_[0] = m->sidePoints[0];
    sidePoints_[1] = m->sidePoints[1];
    turnShown_ = m->turn;
}
