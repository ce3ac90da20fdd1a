/*
 * Polls one member's remaining move and displays it on a chain of four parts built in code. The
 * constructor builds the parts and starts a timer on the points part; each timer message 3 runs a
 * refresh that reads the member afresh and starts the timer again. Messages 63 and 71 just store
 * which unit or group member to display, so a new choice appears at the next refresh. Message 38
 * stores the shown flag and opens or closes the root at once, but a refresh that finds no member
 * closes it again.
 */
#include "tarn/if/slg/SlgIfActionPointGauge.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kFrame = 0, kFill = 1, kPoints = 2, kMark = 3;
constexpr float kPoll = 1.0f;
constexpr uint32_t kLowPointsBit = 0x2000;

}  // namespace

SlgIfActionPointGauge::SlgIfActionPointGauge(SlgInterfaceManager* manager)
    : SlgIfScreen(manager, 19, 0) {
    build();
    announce();
    if (IfParts* root = GetRoot())
        root->SetName("ap");
}

void SlgIfActionPointGauge::build() {
    IfParts* root = GetRoot();
    sprite_ = SlgIfModelSprite(kSprite);
    texture_ = SlgIfModelSpriteTexture(kSprite);
    if (!root)
        return;
    // All four are allocated before any is attached to the root, so when one allocation fails the
    // rest can be deleted here; deleting a null pointer does nothing.
    auto* frame = new (std::nothrow) IfPartsSprite(kFrame, this, sprite_, texture_);
    auto* fill = new (std::nothrow) IfPartsAnimGauge(kFill, this, sprite_, texture_);
    auto* points = new (std::nothrow) IfPartsAnimGauge(kPoints, this, sprite_, texture_);
    auto* mark = new (std::nothrow) IfPartsSprite(kMark, this, sprite_, texture_);
    if (!frame || !fill || !points || !mark) {
        delete frame;
        delete fill;
        delete points;
        delete mark;
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return;
    }
    frame->SetAnimation(0);
    frame->SetPosition(0.0f, 0.0f, -200.0f);
    frame->SetFlag(kIfLoopState4);
    frame->Attach(root, 0, 0);
    fill->SetAnimation(1);
    fill->SetMaximum(kRange);
    fill->Attach(frame, 0, 0);
    points->SetAnimation(2);
    points->SetMaximum(kRange);
    points->Attach(fill, 0, 0);
    mark->SetAnimation(4);
    mark->Attach(points, 0, 0);
    // Starts the polling. A refresh restarts the timer of its sender, so without this first start
    // nothing would set the cycle going.
    points->SetTimer(true, kPoll);
    // Suppressed until message 38 shows it.
    root->SetFlag(kIfClosed);
}

// Groups 0 to 4 are looked up; the idle value 255 fails the range test and gives null.
BmMember* SlgIfActionPointGauge::groupMember() const {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* player = slg && groupIndex_ < 5 ? slg->GetPlayerAt(int8_t(groupIndex_)) : nullptr;
    return player ? player->GetMemberList().FindMemberById(secondId_) : nullptr;
}

// The acting unit comes first, then the unit chosen by message, then the group member. While some
// unit is acting, the stored choice has no effect.
void SlgIfActionPointGauge::tick(IfParts* sender) {
    IfParts* root = GetRoot();
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* unit = units ? units->GetActingUnit() : nullptr;
    if (!unit && unitId_ != -1)
        unit = SlgFindUnit(unitId_);
    BmMember* member = unit ? unit->member : nullptr;
    // Tests the unit and not the member: a unit without a member closes the gauge and does not
    // fall back to the group.
    if (!unit && secondId_ != -1)
        member = groupMember();
    if (!member) {
        if (root)
            root->SetFlag(kIfClosed);
    } else if (shown_) {
        if (root)
            root->ClearFlag(kIfClosed);
        IfParts* frame = GetParts(kFrame);
        IfParts* fill = GetParts(kFill);
        IfParts* points = GetParts(kPoints);
        IfParts* mark = GetParts(kMark);
        const float ap = member->GetRemainingMove();
        if (points) {
            // The unit is null here when the member came from groupMember().
            const bool low = (SlgIfGetStatusBits(member, unit) & kLowPointsBit) != 0;
            points->SetAnimation(low ? 3 : 2);
            points->SetUserValue(int32_t(ap));
        }
        // The fill: what the gauge refills to at the next phase.
        if (fill)
            fill->SetUserValue(
                int32_t(std::clamp(member->GetMoveRange(), 0.0f, member->GetMoveBase())));
        // The state test makes each change happen once per crossing, not at every poll. Falling
        // from 120 to 99.5 sets state 4 and the second mark motion; at 80 nothing restarts; back
        // at 100 state 0 returns.
        if (frame && mark) {
            if (ap < 100.0f && frame->GetState() == 0) {
                frame->SetState(4);
                frame->SetFlag(kIfPlaying);
                mark->SetAnimation(mark->GetAnimation(), 1);
            } else if (ap >= 100.0f && frame->GetState() == 4) {
                frame->SetState(0);
                frame->SetFlag(kIfPlaying);
                mark->SetAnimation(mark->GetAnimation(), 0);
            }
        }
    }
    // Restarted even when hidden or without a member, so that a later refresh can fill or reopen
    // the gauge.
    if (sender)
        sender->SetTimer(true, kPoll);
}

int SlgIfActionPointGauge::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case 0:
            return 0;
        case 3:
            tick(sender);
            return 1;
        case 38:
            if (message->value.i == 6) {
                shown_ = 1;
                if (root)
                    root->ClearFlag(kIfClosed);
            } else if (message->value.i == 5) {
                shown_ = 0;
                if (root)
                    root->SetFlag(kIfClosed);
            }
            return 1;
        case 63:
            unitId_ = message->words[0].i;
            secondId_ = -1;
            groupIndex_ = 255;
            return 1;
        // Words -1, 0 with 12 in word 4 and 2 in word 5 choose member 12 of group 2. Otherwise
        // word 0 is a unit id, and -1 there clears the choice.
        case 71:
            if (message->words[0].i == -1 && message->words[1].i == 0 &&
                message->words[4].i != -1) {
                unitId_ = -1;
                secondId_ = message->words[4].i;
                groupIndex_ = uint8_t(message->words[5].i);
            } else {
                unitId_ = message->words[0].i;
                secondId_ = -1;
                groupIndex_ = 255;
            }
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
