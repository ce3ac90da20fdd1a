/*
 * Runs a status panel for one unit, member or map object, in three variants that place and feed
 * the same parts differently. The constructor collects pictures, builds the parts and starts two
 * timers: the root's leads to refresh, the body part's moves the status icon on. Messages 63 and
 * 71 choose what is shown. Units go through showUnit, which redraws fixed parts when the unit
 * changes and the rest on each call. shownUnit_ and shownObject_ keep the choice between messages,
 * and the gauge fields carry a running slide from one refresh to the next.
 */
#include "tarn/if/slg/SlgIfSimpleStatus.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfUtility.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitDeploy.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr int32_t kLayout = 4;
constexpr int32_t kCommonSlot = 2;
constexpr uint32_t kCaptionTwo = 703031001u;
constexpr uint32_t kCaptionMany = 703031002u;
constexpr uint32_t kColourOther = 0xFF00C0FFu;
constexpr uint32_t kColourOwn = 0xFFFFC800u;

enum : int32_t {
    kBody = 0,
    kGauge = 1,
    kVehicleCount = 2,
    kMemberFlag = 3,
    kNetMark = 4,
    kName = 5,
    kFace = 6,
    kBodyValue = 7,
    kVehiclePlate = 8,
    kSideMark = 9,
    kClassMark = 10,
    kDownMark = 11,
    kConditionMark = 12,
    kEmptyWeapon = 13,
    kIcon = 14,
    kIconGroup = 15,
    kIconCell = 16,
    kWeaponIcon = 19,
    kWeaponDecor = 20,
    kObjectPicture = 21,
    kCaption = 22,
    kNeverDrawn = 25,
    kAmmo = 26,
    // First of three consecutive ids: showObject writes its counts to 27, 28 and 29.
    kObjectCounts = 27,
    kPlate = 30,
    // Made by the constructor and not by the layout, so the id has to stay clear of the layout's
    // own ids.
    kNumberTag = 35,
};

// Null both for a missing part and for a part of another class, so one test at the call covers
// both.
IfPartsNumber* number(IfParts* p) {
    return dynamic_cast<IfPartsNumber*>(p);
}

bool isVehicle(const BmMember* m) {
    return m->IsVehicle();
}

int32_t maxBody(const BmMember* m) {
    return isVehicle(m) ? m->Vehicle().GetMaxHp() : m->Char().GetMaxHp();
}

SlgUnit* actingUnit() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return units ? units->GetActingUnit() : nullptr;
}

bool networkMatchOfMany() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    NetworkMatch* m = n ? n->GetMatch() : nullptr;
    return m && m->CountMembers() > 2;
}

// The player entry whose influence plays the active battle phase; null without one.
BmSlgPlayer* activePlayer() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const int32_t phase = BmGetActiveBattlePhase();
    // The test of slg sits in the loop condition, so without game info the loop body never runs
    // and the result is null.
    for (int8_t i = 0; slg && i < 4; ++i)
        if (BmSlgPlayer* p = slg->GetPlayer(i); p && p->IsInUse() && p->GetInfluence() == phase)
            return p;
    return nullptr;
}

}  // namespace

// Variant 0, 1 or 2 becomes screen 16, 17 or 18. The order matters: buildPictures fills the arrays
// handed to BuildFromLayout, GetParts finds the layout's parts after that, and setUpVariant then
// changes them. Without a model or layout the later steps skip themselves, since each part is
// tested before use.
SlgIfSimpleStatus::SlgIfSimpleStatus(SlgInterfaceManager* manager, int32_t variant)
    : SlgIfScreen(manager, 16 + variant, variant), mode_(variant) {
    buildPictures();
    KdMlxResource* model = SlgIfBattleModel();
    KdContainerChunk* layout = model ? model->GetChunkContainer(kLayout) : nullptr;
    if (GetRoot() && layout && layout->GetBody()) {
        IfPartsFactoryEx factory;
        BuildFromLayout(&factory, layout->GetBody(), layout->GetBodySize(), sprites_, textures_,
                        kPictures);
    }
    if (IfParts* classMark = GetParts(kClassMark)) {
        // The unit's number in its area, cut from picture 4's digit row.
        if (auto* tag =
                new (std::nothrow) IfPartsTexSprite(kNumberTag, this, nullptr, textures_[4])) {
            // Matches the 12 by 12 cell that showUnit cuts from the picture; the two have to
            // change together.
            tag->SetWidth(12.0f);
            tag->SetHeight(12.0f);
            tag->Attach(classMark, 0, 0);
            tag->SetPosition(-12.0f, -12.0f, 0.0f);
        }
    }
    if (IfPartsNumber* ammo = number(GetParts(kAmmo))) {
        // A starting format: updateWeapon later replaces the third value with the weapon's limit
        // and keeps the other four.
        ammo->SetFormat(1, 0, 9, 20, 0);
        ammo->SetValue(0);
    }
    if (auto* caption = dynamic_cast<IfPartsTextBase*>(GetParts(kCaption)))
        caption->SetTextId(networkMatchOfMany() ? kCaptionMany : kCaptionTwo);
    for (int32_t id : {22, 23, 24})
        if (IfParts* p = GetParts(id))
            p->SetWidth(10.0f);
    setUpVariant();
    // First start of the rotation timer. OnMessage sets it again on each tick, so the chain
    // depends on this call.
    if (IfParts* body = GetParts(kBody))
        body->SetTimer(true, kRotationTicks);
    if (IfParts* root = GetRoot())
        root->SetName("simple_status");
    announce();
}

// Array positions are fixed by their users: the layout builder gets both arrays whole, and the
// constructor takes textures_[4] for the number tag. Positions 4, 5 and 7 get a texture but no
// sprite here. Without the common model, textures 3 and 7 are left as they were.
void SlgIfSimpleStatus::buildPictures() {
    KdMlxResource* model = SlgIfBattleModel();
    if (!model)
        return;
    for (int32_t i : {0, 1, 2}) {
        sprites_[i] = SlgIfModelSprite(i);
        textures_[i] = SlgIfModelSpriteTexture(i);
    }
    sprites_[3] = SlgIfSlotSprite(kCommonSlot, 0);
    KdMlxResource* common = SlgIfSlotModel(kCommonSlot);
    if (common) {
        textures_[3] = common->GetSpriteTexture(0);
        textures_[7] = pictures_.Surface(common->GetTexture(0));
    }
    textures_[4] = pictures_.Surface(model->GetTexture(5));
    textures_[5] = pictures_.Surface(model->GetTexture(0));
    sprites_[6] = SlgIfModelSprite(7);
    textures_[6] = SlgIfModelSpriteTexture(7);
    sprites_[8] = SlgIfModelSprite(4);
    textures_[8] = SlgIfModelSpriteTexture(4);
}

void SlgIfSimpleStatus::setUpVariant() {
    IfParts* root = GetRoot();
    if (!root)
        return;
    switch (mode_) {
        case 0:
            root->SetPosition(346.0f, 204.0f, -200.0f);
            for (int32_t id : {kPlate, kConditionMark, kEmptyWeapon, kWeaponDecor})
                draw(id, false);
            hide(kObjectPicture, true);
            break;
        case 1:
            root->SetPosition(0.0f, 0.0f, -200.0f);
            if (IfParts* body = GetParts(kBody))
                body->SetPosition(30.0f, 11.0f, 0.0f);
            if (IfParts* plate = GetParts(kPlate)) {
                // The same state followUnit plays when the body comes back; state 5 is its
                // counterpart for going away.
                plate->SetState(3);
                plate->SetFlag(kIfPlaying);
            }
            for (int32_t id : {kConditionMark, kEmptyWeapon, kWeaponDecor})
                draw(id, false);
            hide(18, true);
            hide(kObjectPicture, true);
            break;
        case 2:
            root->SetPosition(346.0f, 216.0f, -200.0f);
            // Starts closed, because this variant has nothing to show until message 63 or 71 names
            // something; showPanel or showObject then opens it.
            root->SetFlag(kIfClosed);
            draw(kPlate, false);
            draw(kWeaponDecor, false);
            hide(18, true);
            // Negates the root position set above, so a change to one has to be made to the other.
            if (IfParts* p = GetParts(kObjectPicture))
                p->SetPosition(-346.0f, -216.0f, 0.0f);
            break;
        default:
            root->SetPosition(0.0f, 0.0f, -200.0f);
            return;
    }
    // Sets off the first refresh, which then sets the timer again by itself. The default case
    // returns before this line and starts no refresh here.
    root->SetTimer(true, 0.0f);
}

void SlgIfSimpleStatus::draw(int32_t id, bool on) {
    if (IfParts* p = GetParts(id)) {
        if (on)
            p->ClearFlag(kIfNoDraw);
        else
            p->SetFlag(kIfNoDraw);
    }
}

// Works on kIfClosed while draw works on kIfNoDraw, and with the opposite sense: hide(id, true)
// sets its flag, draw(id, true) clears its own. The flags are separate, so a part put away by one
// function cannot be brought back by the other.
void SlgIfSimpleStatus::hide(int32_t id, bool on) {
    if (IfParts* p = GetParts(id)) {
        if (on)
            p->SetFlag(kIfClosed);
        else
            p->ClearFlag(kIfClosed);
    }
}

void SlgIfSimpleStatus::motion(int32_t id, int32_t m) {
    if (IfParts* p = GetParts(id))
        p->SetAnimation(p->GetAnimation(), m);
}

// During a slide this is the value the gauge has reached so far, not the unit's HP. It is 0
// without a gauge part.
int32_t SlgIfSimpleStatus::GetGaugeValue() {
    IfParts* g = GetParts(kGauge);
    return g ? g->GetUserValue() : 0;
}

int SlgIfSimpleStatus::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case 0:
            return 0;
        case 3:
            // The sender tells the body's timer from the root's. This tick moves the icon position
            // without drawing; the next refresh shows the change. The timer is set again here
            // because this path does not reach refresh.
            if (sender && sender == GetParts(kBody)) {
                rotation_ = (rotation_ + 1) % 32;
                sender->SetTimer(true, kRotationTicks);
                return 1;
            }
            refresh(sender);
            return 1;
        case 49:
            updateWeapon(actingUnit());
            return 1;
        case 63:
        case 71: {
            // The first id that is set wins: the unit, then the object, then for message 71 the
            // member in word 4. With none of them the panel closes.
            const int32_t unitId = message->words[0].i;
            const int32_t objectId = message->words[1].i;
            if (unitId != -1) {
                showPanel();
                if (SlgUnit* u = SlgFindUnit(unitId))
                    showUnit(u);
                shownObject_ = 0;
            } else if (objectId != 0) {
                showObject(objectId);
                // Kept even when showObject has closed the panel, so that message 83 can try the
                // same object again.
                shownObject_ = objectId;
            } else if (message->id == 63) {
                if (root)
                    root->SetFlag(kIfClosed);
                shownObject_ = 0;
            } else if (message->words[4].i == -1) {
                shownUnit_ = -1;
                shownObject_ = 0;
                if (root)
                    root->SetFlag(kIfClosed);
            } else {
                showPanel();
                // The low byte is read as signed, so 0xFF becomes player index -1.
                showMember(message->words[4].i, int8_t(message->words[5].i & 0xFF));
                shownObject_ = 0;
            }
            return 1;
        }
        case 83:
            if (shownObject_ != 0)
                showObject(shownObject_);
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}

// Each variant has its own source: 0 takes the acting unit, 1 the unit followUnit finds, 2 the
// unit last chosen by a message.
void SlgIfSimpleStatus::refresh(IfParts* sender) {
    switch (mode_) {
        case 0:
            if (SlgUnit* u = actingUnit())
                showUnit(u);
            break;
        case 1:
            followUnit();
            break;
        case 2:
            if (shownUnit_ != -1)
                if (SlgUnit* u = SlgFindUnit(shownUnit_))
                    showUnit(u);
            break;
        default:
            break;
    }
    // A running slide asks for the next call after 1 tick instead of 3, so the gauge moves in
    // finer steps. Without this call the chain of refreshes would end.
    if (sender)
        sender->SetTimer(true, sliding_ ? 1.0f : 3.0f);
}

// Reverses the swap at the end of showObject: the body comes back and the object picture goes.
void SlgIfSimpleStatus::showPanel() {
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfClosed);
    hide(kBody, false);
    hide(kObjectPicture, true);
}

// Puts a newly shown member's HP up at once. Target and start are both set to it, so the
// updateGauges call that follows sees no change, and the gauge does not slide from the previous
// unit's value to this one's.
void SlgIfSimpleStatus::showBody(const BmMember* m) {
    const int32_t max = maxBody(m);
    const int32_t body = m->GetHp();
    if (IfPartsNumber* value = number(GetParts(kBodyValue))) {
        value->SetFormat(5, 0, max, 4, 0);
        value->SetValue(body);
    }
    if (auto* g = dynamic_cast<IfPartsGaugeBase*>(GetParts(kGauge))) {
        // A maximum below 1 is raised to 1, so the gauge never gets an empty range.
        g->SetMaximum(max > 1 ? max : 1);
        g->SetUserValue(body);
    }
    gaugeStart_ = gaugeTarget_ = body;
    sliding_ = 0;
}

// Parts that depend on who the unit is are redrawn when its id differs from shownUnit_; HP, marks
// and icons are updated on each call. The id is stored at the end, after the comparison has used
// the old one. Without a unit or its member nothing changes.
void SlgIfSimpleStatus::showUnit(SlgUnit* unit) {
    BmMember* m = unit ? unit->member : nullptr;
    if (!m)
        return;
    const int32_t side = unit->GetSide();
    if (unit->GetUnitId() != shownUnit_) {
        motion(kBody, side != 0 ? 1 : 0);
        if (IfParts* tag = GetParts(kNumberTag)) {
            tag->ClearFlag(kIfNoDraw);
            const int32_t n = unit->unitNumber;
            // Cells are 12 wide and numbers count from 1: unit 3 is cut from x 24 to 36.
            tag->SetSourceRect(float((n - 1) * 12), 116.0f, float(n * 12), 128.0f);
            tag->SetColour(side != 0 ? kColourOther : kColourOwn);
        }
        updateSideMark(m);
        SlgIfSetMemberMarks(m, GetParts(kSideMark), GetParts(kClassMark), GetParts(kName));
        showBody(m);
    }
    updateGauges(m);
    const uint32_t record = m->GetRecordFlags();
    if (IfParts* down = GetParts(kDownMark)) {
        // Zero HP is tested first and so decides when flag 0x20 is set as well. Its mark is put
        // back to frame 40 on each refresh.
        if (unit->GetHp() == 0) {
            down->ClearFlag(kIfNoDraw);
            down->SetAnimation(2);
            down->SetAnimationFrame(40.0f);
        } else if (record & 0x20u) {
            down->ClearFlag(kIfNoDraw);
            down->SetAnimation(3);
        } else {
            down->SetFlag(kIfNoDraw);
        }
    }
    int32_t condition = -1;
    // The first match wins, and the order is not that of the motion numbers: a unit with flag 0x10
    // and zero HP shows motion 3, not 2.
    if (record & 0x8u)
        condition = 0;
    else if (record & 0x10u)
        condition = 3;
    else if (unit->GetHp() == 0)
        condition = 2;
    else if (m->GetBattleState() >= 1)
        condition = 1;
    if (condition >= 0) {
        motion(kConditionMark, condition);
        draw(kConditionMark, true);
    } else {
        draw(kConditionMark, false);
    }
    if (SlgIfIsNetworkBattle() && side == 0) {
        draw(kNetMark, true);
        motion(kNetMark, unit->GetOwnerPlayerNo());
    } else {
        draw(kNetMark, false);
    }
    // In variant 1 the weapon parts change through message 49 alone.
    if (mode_ != 1)
        updateWeapon(unit);
    updateStatusIcon(m, unit);
    shownUnit_ = unit->GetUnitId();
}

// Fills the panel from a player's member list without any SlgUnit. The number tag and down mark
// are therefore put away, the condition mark rests on record flag 0x40, and the status icon is
// chosen without a stronghold check.
void SlgIfSimpleStatus::showMember(int32_t memberId, int32_t playerIndex) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* player = slg ? slg->GetPlayer(int8_t(playerIndex)) : nullptr;
    // Without a usable player entry the parts keep what they last showed.
    if (!player || player->slot == -1) {
        shownUnit_ = -1;
        return;
    }
    draw(kNumberTag, false);
    if (BmMember* m = player->GetMemberList().FindMemberById(memberId)) {
        motion(kBody, m->GetInfluence() != 0 ? 1 : 0);
        updateSideMark(m);
        SlgIfSetMemberMarks(m, GetParts(kSideMark), GetParts(kClassMark), GetParts(kName));
        showBody(m);
        updateGauges(m);
        draw(kDownMark, false);
        if (m->GetRecordFlags() & 0x40u) {
            draw(kConditionMark, true);
            motion(kConditionMark, 1);
        } else {
            draw(kConditionMark, false);
        }
        updateStatusIcon(m, nullptr);
        const bool mark = SlgIfIsNetworkBattle() && player->GetSide() == 0;
        draw(kNetMark, mark);
        if (mark)
            motion(kNetMark, playerIndex);
    }
    // With no unit on show, variant 2's refresh leaves the panel alone, and the next showUnit
    // redraws the fixed parts too.
    shownUnit_ = -1;
}

void SlgIfSimpleStatus::followUnit() {
    const int32_t id = SlgIfGetStatusTargetUnit();
    IfParts* body = GetParts(kBody);
    IfParts* plate = GetParts(kPlate);
    // The body's closed flag doubles as the memory of whether the panel was out. It has to be read
    // before hide changes it: plate states 3 and 5 are started when the panel comes or goes, not
    // again at each refresh.
    const bool wasHidden = body && body->HasFlag(kIfClosed);
    if (id == -1) {
        if (!wasHidden && plate) {
            plate->SetState(5);
            plate->SetFlag(kIfPlaying);
        }
        hide(kBody, true);
        return;
    }
    SlgUnit* u = SlgFindUnit(id);
    // An id that finds no unit leaves the panel as it was, shown or hidden.
    if (!u)
        return;
    if (wasHidden && plate) {
        plate->SetState(3);
        plate->SetFlag(kIfPlaying);
    }
    hide(kBody, false);
    showUnit(u);
}

// Shows a map object when its owner is the side whose phase is running and a player entry plays
// that phase; otherwise the root is closed. The counts are worked out before the panel is opened
// and the body swapped for the picture.
void SlgIfSimpleStatus::showObject(int32_t instanceId) {
    IfParts* root = GetRoot();
    draw(kNumberTag, false);
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = server ? server->FindObject(instanceId, true) : nullptr;
    if (!o || !o->record) {
        if (root)
            root->SetFlag(kIfClosed);
        return;
    }
    const bool owned = o->ownerSide != 0;
    int32_t m = 0;
    // An owner side other than 0 adds 3 to the motion: kind 0 gives 2 or 5, kind 1 gives 0 or 3,
    // kind 2 gives 1 or 4.
    switch (o->GetKind()) {
        case 0:
            m = owned ? 5 : 2;
            break;
        case 1:
            m = owned ? 3 : 0;
            break;
        case 2:
            m = owned ? 4 : 1;
            break;
        default:
            break;
    }
    motion(kObjectPicture, m);
    const BmInfluenceInfo* active = BmGetActiveInfluenceInfo();
    BmSlgPlayer* p = activePlayer();
    if (!active || o->ownerSide != active->side || !p) {
        if (root)
            root->SetFlag(kIfClosed);
        return;
    }
    const int32_t phase = BmGetActiveBattlePhase();
    int32_t own = 0, here = 0, stock = 0;
    if (SlgUnitSystem* units = SlgUnitSystem::GetInstance())
        for (int32_t i = 0; i < units->GetCount(); ++i) {
            SlgUnit* u = units->GetUnit(i);
            if (!u || !u->listData || u->listData->GetInfluence() != phase)
                continue;
            // Here the owner must be this very player, while the area count below takes units of
            // any player of the phase, so one unit can add to both.
            if (u->GetOwnerPlayerNo() == p->slot)
                ++own;
            // A negative object area matches no unit, even one whose own area index is negative.
            if (o->area >= 0 && u->member && u->member->GetBattleAreaIndex() == o->area)
                ++here;
        }
    const BmMemberList& list = p->GetMemberList();
    // Walks the capacity, not a count of members, so null and unused entries have to be filtered
    // out.
    for (int32_t i = 0; i < list.GetCapacity(); ++i)
        if (const BmMember* mem = list.GetMember(i);
            mem && mem->IsInUse() && mem->GetCategory() == 2)
            ++stock;
    const int32_t limit = SlgGetPlayerUnitLimit(p->memberId);
    // Rows, values and part ids go together by position: own units, units in the area, stock. A
    // change of order has to be made in all three.
    const int32_t formats[3][4] = {{1, 0, limit, 4}, {1, 0, 5, 4}, {2, 0, 20, 0}};
    const int32_t values[3] = {own, here, stock};
    for (int32_t k = 0; k < 3; ++k)
        if (IfPartsNumber* n = number(GetParts(kObjectCounts + k))) {
            n->SetFormat(formats[k][0], formats[k][1], formats[k][2], formats[k][3], 0);
            n->SetValue(values[k]);
        }
    if (root)
        root->ClearFlag(kIfClosed);
    hide(kBody, true);
    hide(kObjectPicture, false);
}

// Also drives the slide, one step for each call, so a running slide depends on refresh being
// repeated.
void SlgIfSimpleStatus::updateGauges(const BmMember* m) {
    const int32_t max = maxBody(m);
    const int32_t body = m->GetHp();
    if (IfPartsNumber* value = number(GetParts(kBodyValue)))
        value->SetValue(body);
    auto* g = dynamic_cast<IfPartsGaugeBase*>(GetParts(kGauge));
    if (g) {
        // A new HP value starts a slide from what the gauge shows now, so a second hit during a
        // slide goes on from there without a jump.
        if (body != gaugeTarget_) {
            gaugeTarget_ = body;
            gaugeStart_ = g->GetUserValue();
            gaugeSteps_ = 0;
            sliding_ = 1;
            gaugeStep_ = float(body - gaugeStart_) / float(kGaugeTicks);
        }
        g->SetMaximum(max > 1 ? max : 1);
        if (sliding_) {
            ++gaugeSteps_;
            const float step = IfFrameTime();
            // Steps times frame time is the time gone by. Going from 100 to 40, the gauge shows 70
            // halfway through kGaugeTicks. The conversion to int drops fractions, so the last step
            // sets the target itself.
            if (int32_t(float(gaugeSteps_) * step) < kGaugeTicks) {
                g->SetUserValue(
                    int32_t(float(gaugeStart_) + gaugeStep_ * step * float(gaugeSteps_)));
            } else {
                g->SetUserValue(gaugeTarget_);
                sliding_ = 0;
            }
        }
    }
    bool empty = false;
    // A slot with weapon id -1 holds nothing and does not count; one weapon with a count of 0
    // among the five slots is enough for the mark.
    for (int32_t slot = 0; slot < 5; ++slot)
        if (m->GetWeaponId(slot) != -1 && m->GetWeaponCount(slot) == 0)
            empty = true;
    draw(kEmptyWeapon, empty);
    draw(kNeverDrawn, false);
    // Characters give 0 and so take the branch that removes both vehicle parts. For vehicles the
    // plate counts the in-use members of the member's list that carry flag 0x20000, with custom
    // passed in its format.
    const int32_t custom = isVehicle(m) ? m->Vehicle().GetCustomValue() : 0;
    if (custom > 0) {
        draw(kVehicleCount, true);
        draw(kVehiclePlate, true);
        int32_t flagged = 0;
        if (const BmMemberList* list = m->GetList())
            for (int32_t i = 0; i < list->GetCapacity(); ++i)
                if (const BmMember* o = list->GetMember(i);
                    o && o->IsInUse() && (o->GetRecordFlags() & 0x20000u))
                    ++flagged;
        if (IfPartsNumber* n = number(GetParts(kVehiclePlate))) {
            n->SetFormat(1, 0, custom, 4, 0);
            n->SetValue(flagged);
        }
    } else {
        draw(kVehicleCount, false);
        draw(kVehiclePlate, false);
    }
}

void SlgIfSimpleStatus::updateWeapon(SlgUnit* unit) {
    BmMember* m = unit ? unit->member : nullptr;
    if (!m)
        return;
    const BmWeaponEntry* w = m->GetWeapon(-1);
    // Without a weapon record the icon keeps its last motion.
    if (w && w->record)
        motion(kWeaponIcon, IfUtility::GetWeaponIcon(BmRd32(w->record, 16)));
    draw(kWeaponDecor, (m->GetRecordFlags() & 0x100u) != 0);
    IfPartsNumber* ammo = number(GetParts(kAmmo));
    if (!ammo)
        return;
    // Narrowed to a signed byte, so 0xFF also reads as -1. That case puts -1 in the number and
    // leaves the format alone; another limit replaces just the third format value, keeping what
    // the constructor chose for the rest.
    const int8_t limit = int8_t(m->GetWeaponCountMax(-1));
    if (limit == -1) {
        ammo->SetValue(-1);
    } else {
        ammo->SetFormat(ammo->GetFormat(0), ammo->GetFormat(1), limit, ammo->GetFormat(3),
                        ammo->GetFormat(4));
        ammo->SetValue(m->GetWeaponCount(-1));
    }
}

void SlgIfSimpleStatus::updateSideMark(const BmMember* m) {
    if (IfParts* face = GetParts(kFace)) {
        face->SetSourceRect(4.0f, 0.0f, 28.0f, 32.0f);
        // The first argument goes with the kind of id: 1 with a vehicle id, 0 with a character id.
        if (auto* picture = dynamic_cast<IfPartsSpriteBase*>(face))
            picture->SetFaceTexture(m->IsVehicle() ? 1 : 0,
                                    m->IsVehicle() ? m->GetVehicleId() : m->GetCharId());
    }
    hide(kMemberFlag, (m->GetFlags() & 1u) == 0);
}

// Shows one active condition at a time. Candidates 0 to 31 are status bits, 32 to 39 area
// conditions, and 40 to 63 are skipped. The scan starts at rotation_ and takes the first that
// holds. With bits 2 and 8 set and no area condition, rotation_ 3 leads to 8; the timer makes it
// 9, and the scan then wraps after 63 and stops at 2.
void SlgIfSimpleStatus::updateStatusIcon(const BmMember* m, SlgUnit* unit) {
    // Cleared first because candidates use different parts, and because no icon may stay when
    // nothing is active.
    for (int32_t id : {kIcon, kIconGroup, kIconCell})
        draw(id, false);
    const uint32_t bits = SlgIfGetStatusBits(m, unit);
    const int32_t area = BmGetCurrentBattleArea();
    const BmBattleArea* battleArea = BmGetBattleArea(int8_t(area));
    const int32_t phase = BmGetActiveBattlePhase();
    for (int32_t i = 0; i < 64; ++i) {
        const int32_t c = (rotation_ + i) % 64;
        if (c < 32) {
            if (!((bits >> c) & 1u))
                continue;
            if (c < 22) {
                // Bits below 22 share a cell in pairs: bits 12 and 13 both give cell 6, with group
                // motion 0 and 1.
                motion(kIconGroup, c & 1);
                motion(kIconCell, c / 2);
                draw(kIconGroup, true);
                draw(kIconCell, true);
            } else {
                motion(kIcon, c == 22 ? 7 : c == 23 ? 8 : c == 24 ? 6 : 0);
                draw(kIcon, true);
            }
        } else if (c < 40) {
            const int32_t icon = SlgIfGetAreaConditionIcon(battleArea, c - 32, phase);
            // Icons 9 and 10 belong to area conditions 6 and 7, which this panel passes over.
            if (icon == -1 || icon == 9 || icon == 10)
                continue;
            // Area conditions 1, 3 and 5 arrive as icons 3, 4 and 5 and need the group and cell
            // parts besides the icon: condition 3 uses cell 6, the other two cell 3.
            if (icon == 3 || icon == 5 || icon == 4) {
                motion(kIconGroup, 1);
                motion(kIconCell, icon == 4 ? 6 : 3);
                draw(kIconGroup, true);
                draw(kIconCell, true);
            }
            motion(kIcon, icon);
            draw(kIcon, true);
        } else {
            continue;
        }
        // Storing the hit keeps the same icon up over the following refreshes, as long as it stays
        // active, until the body's timer moves on.
        rotation_ = c;
        return;
    }
}
