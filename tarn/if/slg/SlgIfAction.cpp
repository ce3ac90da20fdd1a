/*
 * Drives the action display: icons for the acting unit's state, stronghold and target, the names
 * of actions, and markers on units operated by other network members. The constructor builds the
 * parts from the model's layout, hides the changeable ones and starts staggered timers. Message 3
 * then arrives with a part as sender; tick refreshes that part and starts its timer again.
 * Messages 41 to 43 control the phase icon, the action names and the network markers. A part may
 * be missing, so lookups are tested before use.
 */
#include "tarn/if/slg/SlgIfAction.h"

#include <cstring>
#include <new>

#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SlgTargetRecord.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/SvProjectToScreen.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr int32_t kSprites = 16;
constexpr int32_t kNamePart = 0, kNameText = 1, kTargetNeeded = 2, kStateIcon = 3,
                  kStrongholdIcon = 4, kTargetMarker = 5, kAttributeIcon = 7, kSecondName = 14,
                  kSecondText = 15, kNoPointsIcon = 16, kAttackIcon = 18, kPhaseIcon = 23;
// Markers and labels are paired by index: 8 with 25, 10 with 26, 12 with 27.
constexpr int32_t kMarkers[3] = {8, 10, 12};
constexpr int32_t kLabels[3] = {25, 26, 27};
constexpr int32_t kNodeAda4 = 0x34414441;  // "ADA4"
// Timer lengths. A part is normally refreshed after 4; a marker that follows a unit on the screen
// asks for 1 to keep up with its movement.
constexpr float kRefresh = 4.0f;
constexpr float kFollow = 1.0f;
constexpr uint32_t kTargetDisplayBit = 0x10;
// Text id of action kind 0; kind 3 is thus 703050004.
constexpr uint32_t kActionNameText = 703050001u;

// The layout's texts take the font, so they draw and take a size.
class ActionFactory : public IfPartsFactoryEx {
  public:
    IfParts* CreateText(const IfPartsDesc& d) override {
        return new (std::nothrow) IfPartsFontText(d.id, d.owner, d.sprite, d.texture);
    }
};

// Null and parts of another type fail the cast and are left alone, so callers can pass a lookup
// result directly.
void setSize(IfParts* part, float size) {
    if (auto* t = dynamic_cast<IfPartsFontText*>(part))
        t->SetFontSize(size);
}

void setText(IfParts* part, const char* text) {
    if (auto* t = dynamic_cast<IfPartsTextBase*>(part))
        t->SetText(text ? text : "");
}

SlgUnit* actingUnit() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return units ? units->GetActingUnit() : nullptr;
}

}  // namespace

SlgIfAction::SlgIfAction(SlgInterfaceManager* manager) : SlgIfScreen(manager, 37, 0) {
    build();
    if (IfParts* root = GetRoot())
        root->SetName("action");
    announce();
}

// Without root, model or layout nothing is built; the screen then stays without these parts, and
// later lookups come to nothing.
void SlgIfAction::build() {
    KdMlxResource* model = SlgIfBattleModel();
    KdContainerChunk* layout = model ? model->GetChunkContainer(kLayout) : nullptr;
    if (!GetRoot() || !layout || !layout->GetBody())
        return;
    SvSprite* sprites[kSprites] = {};
    SvObject* textures[kSprites] = {};
    for (int32_t i = 0; i < kSprites; ++i) {
        sprites[i] = SlgIfModelSprite(i);
        textures[i] = SlgIfModelSpriteTexture(i);
    }
    ActionFactory factory;
    BuildFromLayout(&factory, layout->GetBody(), layout->GetBodySize(), sprites, textures,
                    kSprites);
    // The name labels of the network markers.
    for (int32_t i = 0; i < 3; ++i) {
        IfParts* marker = GetParts(kMarkers[i]);
        auto* label =
            new (std::nothrow) IfPartsFontText(int16_t(kLabels[i]), this, nullptr, nullptr);
        if (!label)
            continue;
        // A label hangs on its marker, or on the root if the layout has no such marker.
        label->Attach(marker ? static_cast<IfNode*>(marker) : GetRoot(), kNodeAda4, 0);
    }
    for (int32_t id : {0, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 23})
        show(id, false);
    if (IfParts* p = GetParts(kStrongholdIcon)) {
        p->SetFlag(kIfLoopState0 | kIfPlaying);
        p->SetState(0);
    }
    if (IfParts* p = GetParts(kAttackIcon)) {
        p->SetState(2);
        p->SetAnimation(p->GetAnimation(), 0);
        p->SetPosition(136.0f, 206.0f, 0.0f);
    }
    // Has to follow the creation of the labels above, since 25 to 27 are among the parts that get
    // their size here.
    for (int32_t id : {1, 9, 11, 13, 15, 17, 19, 25, 26, 27})
        setSize(GetParts(id), 10.0f);
    // The first refreshes, one part after another.
    const float first[][2] = {{float(kStateIcon), 10.0f},
                              {float(kStrongholdIcon), 12.0f},
                              {float(kTargetMarker), 14.0f},
                              {float(kAttributeIcon), 16.0f},
                              {float(kMarkers[0]), 18.0f}};
    // Start times from 10 to 18 spread the first ticks over time. Of the three network markers
    // just the first is started, because its tick places them all.
    for (const auto& f : first)
        if (IfParts* p = GetParts(int32_t(f[0])))
            p->SetTimer(true, f[1]);
}

void SlgIfAction::show(int32_t id, bool on) {
    if (IfParts* p = GetParts(id)) {
        if (on)
            p->ClearFlag(kIfClosed);
        else
            p->SetFlag(kIfClosed);
    }
}

// Runs on the tick of the state icon but also handles two icons that get no timer of their own. A
// remaining move of 0.01 or less counts as used up, so a tiny float remainder does not matter; a
// unit without member does not show that icon.
void SlgIfAction::stateIcons(SlgUnit* unit) {
    const uint32_t status = unit->GetStatusWord();
    show(kNoPointsIcon, unit->member && unit->member->GetRemainingMove() <= 0.01f);
    if (status & kSlgStatusAttacked)
        show(kAttackIcon, false);
    show(kStateIcon, (status & 0x200000u) != 0);
}

void SlgIfAction::strongholdIcon(IfParts* icon, SlgUnit* unit) {
    // Relation 1 plays state 4, 2 state 0; each started only when not already in it.
    const int32_t relation = SlgIfGetStrongholdRelation(unit);
    if (relation != 1 && relation != 2) {
        icon->SetFlag(kIfClosed);
        return;
    }
    const int32_t state = relation == 1 ? 4 : 0;
    icon->ClearFlag(kIfClosed);
    if (icon->GetState() != state) {
        icon->SetState(state);
        icon->SetFlag(kIfPlaying);
    }
}

// Shows the marker if the target record has state 1, its unit can be found and the display bit is
// set; otherwise the marker is closed.
void SlgIfAction::targetMarker(IfParts* marker, SlgUnit* unit) {
    const SlgTargetRecord& t = SlgGetTargetRecord();
    SlgUnit* target = t.state == 1 ? SlgFindUnit(t.unitId) : nullptr;
    if (target && SlgInterfaceManager::IsDisplayFlag(kTargetDisplayBit)) {
        marker->ClearFlag(kIfClosed);
        // Scene 5 when one of the two is the local player's custom vehicle and the other can
        // board it now.
        SlgUnit* vehicle = g_pSlgSystem ? g_pSlgSystem->GetCustomVehicleUnit() : nullptr;
        // Works in both directions: the vehicle may be the target or the acting unit. CanRideWith
        // is asked of the other one in each case.
        const bool boards = vehicle && ((target == vehicle && unit->CanRideWith(vehicle)) ||
                                        (unit == vehicle && target->CanRideWith(vehicle)));
        const bool sameSide = target->GetSide() == unit->GetSide();
        if (boards)
            marker->SetAnimation(5);
        else
            marker->SetAnimation(4, sameSide ? (t.flags ? 1 : 0) : (t.flags ? 2 : 0));
        SvVector at = *target->GetPositionRef();
        // Added in world space, before the projection, so the distance on the screen changes with
        // the view.
        at.y += 23.0f;
        SvVector screen;
        SvProjectToScreenMain(&screen, &at);
        marker->SetPosition(screen.x, screen.y, 0.0f);
        marker->SetTimer(true, kFollow);
        return;
    }
    if (t.state == 2)
        marker->SetAnimation(4, 3);
    marker->SetFlag(kIfClosed);
}

// Closes the three markers, then hands them out in unit order to units that another member
// operates. Units beyond the third get none. A negative current area switches the area test off.
void SlgIfAction::networkMarkers() {
    for (int32_t id : kMarkers)
        show(id, false);
    NetworkProcess* n = NetworkProcess::GetInstance();
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (!networkMarkers_ || !n || !n->IsConnected() || !units)
        return;
    const int32_t area = BmGetCurrentBattleArea();
    const int32_t own = n->GetMyMemberId();
    int32_t placed = 0;
    for (int32_t i = 0; i < units->GetCount() && placed < 3; ++i) {
        SlgUnit* u = units->GetUnit(i);
        // An empty slot gives -1 and is passed over together with units that no member operates.
        const int32_t member = u ? u->GetOperatorMemberId() : -1;
        if (!u || member < 0 || member == own || !u->member)
            continue;
        if (area >= 0 && u->member->GetBattleAreaIndex() != area)
            continue;
        const NetworkMemberInfo* info = nullptr;
        // Looks for the operator in the four member slots; if it is not listed, the unit is
        // skipped without using up a marker.
        for (int32_t m = 0; m < 4 && !info; ++m)
            if (const NetworkMemberInfo* r = n->GetMember(m); r && r->memberId == member)
                info = r;
        if (!info)
            continue;
        IfParts* marker = GetParts(kMarkers[placed]);
        if (marker) {
            SvVector at = *u->GetPositionRef();
            at.y += 20.0f;
            SvVector screen;
            SvProjectToScreenMain(&screen, &at);
            marker->SetPosition(screen.x, screen.y, 0.0f);
            marker->ClearFlag(kIfClosed);
            // In a network battle a player number other than 0 becomes 4; otherwise the number
            // itself is used. Player 2 gives 4 or 2, player 0 gives 0 in both cases.
            const int32_t player = u->GetOperatorPlayerNo();
            marker->SetAnimation(marker->GetAnimation(),
                                 SlgIfIsNetworkBattle() && player != 0 ? 4 : player);
            marker->SetTimer(true, kFollow);
        }
        setText(GetParts(kLabels[placed]), info->name);
        ++placed;
    }
}

// Without an acting unit the sender is closed, yet its timer is started again, so the part can
// come back once a unit acts.
void SlgIfAction::tick(IfParts* sender) {
    if (!sender)
        return;
    SlgUnit* unit = actingUnit();
    const int32_t id = sender->GetId();
    if (!unit) {
        sender->SetFlag(kIfClosed);
    } else if (id == kStateIcon) {
        stateIcons(unit);
    } else if (id == kStrongholdIcon) {
        strongholdIcon(sender, unit);
    } else if (id == kTargetMarker) {
        targetMarker(sender, unit);
    } else if (id == kAttributeIcon) {
        show(kAttributeIcon, (unit->unitFlags & 0x400u) != 0);
    } else if (id == kMarkers[0]) {
        // Ticks of the other two markers match no branch, as this call has already dealt with
        // them.
        networkMarkers();
    }
    // A timer started within the tick (a shown marker follows its unit) stays.
    sender->SetTimer(false, kRefresh);
}

// The mode picks the line: -1 and 16 the main name, 2 and 23 the second. Kind -1 clears it, and
// combinations not listed change nothing. Kind 3 in mode 16 shows text 703050004 and draws part 2;
// kind 1 shows 703050002 and hides that part.
void SlgIfAction::actionName(int32_t kind, int32_t mode) {
    if ((mode == -1 || mode == 16) && kind == -1) {
        show(kNamePart, false);
        if (IfParts* p = GetParts(kTargetNeeded))
            p->SetFlag(kIfNoDraw);
        return;
    }
    if ((mode == -1 || mode == 16) && kind >= 0 && kind <= 24) {
        show(kNamePart, true);
        setText(GetParts(kNameText), IfGetText(kActionNameText + uint32_t(kind)));
        if (IfParts* p = GetParts(kTargetNeeded)) {
            const bool needed = kind == 0 || kind == 3 || kind == 6 || kind == 8 || kind == 15 ||
                                kind == 18 || kind == 20;
            if (needed)
                p->ClearFlag(kIfNoDraw);
            else
                p->SetFlag(kIfNoDraw);
        }
        return;
    }
    if ((mode == 2 || mode == 23) && (kind == 2 || kind == 23)) {
        show(kSecondName, true);
        setText(GetParts(kSecondText), IfGetText(kActionNameText + uint32_t(kind)));
        return;
    }
    if ((mode == 2 || mode == 23) && kind == -1)
        show(kSecondName, false);
}

int SlgIfAction::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 3:
            tick(sender);
            return 1;
        case 41:
            // Closed first, so the icon stays open just after a message with value 6 during the
            // player's own phase.
            show(kPhaseIcon, false);
            if (SlgGetMyInfluence() == BmGetActiveBattlePhase()) {
                if (message->value.i == 6)
                    show(kPhaseIcon, true);
            }
            return 1;
        case 42:
            actionName(message->words[4].i, message->words[5].i);
            return 1;
        case 43:
            // Switching off closes the markers at once; switching on takes effect at the next tick
            // of marker 8.
            networkMarkers_ = message->value.i == 6 ? 1 : 0;
            if (!networkMarkers_)
                for (int32_t id : kMarkers)
                    show(id, false);
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
