/*
 * Draws the area map and keeps it in step with the battle through messages. CreateInterface()
 * builds the frame, the unit count, the condition marker and the map, then runs updateInfluence()
 * twice: first with the remembered stronghold states, then with the current ones, so that
 * differences can be animated. After that OnMessage() drives everything: area changes move the
 * cursor and refresh the count, influence changes rerun the comparison, and a timer steps the
 * marker. strongholdStates_ is the memory behind the comparison and travels between openings
 * through SetMemo() and TakeMemo().
 */
#include "tarn/if/slg/SlgIfMissionMap.h"

#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/slg/SlgIfChipBase.h"
#include "tarn/if/slg/SlgIfMemento.h"
#include "tarn/if/slg/SlgIfMissionMapPart.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kFrameSprite = 8;
constexpr int32_t kMarkerSprite = 2;
constexpr int32_t kMapSlot = 49;
constexpr int32_t kDigitSlot = 2;
constexpr int32_t kStrongholdKind = 4;
// Every road effect carries this one id, by which OnMessage() recognises a finished effect and
// releases it.
constexpr int32_t kRoadEffectId = 7;
constexpr int32_t kConditions = 8;
constexpr float kConditionTime = 60.0f;
constexpr int32_t kAreaKey = 0x41414141;

// Ties a part to an area's place on the map part; used for both the cursor and the headquarters
// marks.
void areaAnchor(IfParts* part, IfParts* map, int32_t area) {
    int32_t name, word;
    SlgIfMissionMapPart::GetAreaAttachKey(area, &name, &word);
    part->Attach(map, name, word);
}

}  // namespace

// Phase 2 is switched on here because Phase2Begin() advances step_; message 16 switches it off
// again.
SlgIfMissionMap::SlgIfMissionMap(SlgInterfaceManager* manager) : SlgIfScreen(manager, 29, 0) {
    ClearFlags(kSkipPhase2);
}

void SlgIfMissionMap::failed(const char* operation) {
    YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", operation);
}

void SlgIfMissionMap::Phase2Begin() {
    stepAfterAreaSelect(&step_);
    SlgIfScreen::Phase2Begin();
}

int SlgIfMissionMap::CreateInterface() {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -600.0f);
    SvSprite* frame = SlgIfModelSprite(kFrameSprite);
    SvObject* frameTexture = SlgIfModelSpriteTexture(kFrameSprite);
    // Returns null when the allocation fails. The chain below stops at the first null, so testing
    // p2 covers all three parts.
    auto sprite = [&](int16_t id, IfParts* parent, int32_t key, int32_t scene) -> IfParts* {
        auto* p = new (std::nothrow) IfPartsSprite(id, this, frame, frameTexture);
        if (!p)
            return nullptr;
        p->Attach(parent, key, 0);
        p->SetAnimation(scene);
        return p;
    };
    IfParts* p0 = sprite(0, root, 0, 0);
    IfParts* p1 = p0 ? sprite(1, p0, kAreaKey, 1) : nullptr;
    IfParts* p2 = p1 ? sprite(2, p0, kAreaKey, 2) : nullptr;
    if (!p2) {
        failed("CreateInterface");
        return 0;
    }
    p2->SetAnimation(2, 0);
    KdMlxResource* digits = SlgIfSlotModel(kDigitSlot);
    count_ = new (std::nothrow)
        IfPartsGlyphNumber(3, this, nullptr, digits ? digits->GetTexture(0) : nullptr);
    if (!count_) {
        failed("CreateInterface");
        return 0;
    }
    count_->Attach(p2, 0x41414242, 0);
    count_->SetWidth(7.0f);
    count_->SetHeight(10.0f);
    updateCount(SlgInterfaceManager::GetCurrentArea());
    marker_ = new (std::nothrow) IfPartsSprite(4, this, SlgIfModelSprite(kMarkerSprite),
                                               SlgIfModelSpriteTexture(kMarkerSprite));
    if (!marker_) {
        failed("CreateInterface");
        return 0;
    }
    marker_->Attach(p2, 0x41414241, 0);
    marker_->SetAnimation(2);
    // Hidden until nextCondition() finds a condition to show.
    marker_->SetFlag(kIfNoDraw);
    KdMlxResource* model = SlgIfSlotModel(kMapSlot);
    map_ = new (std::nothrow) SlgIfMissionMapPart(9, this, SlgIfSlotSprite(kMapSlot, 0),
                                                  model ? model->GetSpriteTexture(0) : nullptr);
    if (!map_) {
        failed("CreateInterface");
        return 0;
    }
    map_->Attach(p0, kAreaKey, 0);
    // Needs map_ attached. It shows the remembered states, and the updateInfluence(true) below
    // then compares them with the current owners; in the reverse order the old states would be
    // overwritten before they were shown.
    initMissionMap();
    map_->SetFlag(kIfPlaying);
    updateInfluence(true);
    // Starts the marker's cycle: message 3 runs nextCondition(), which sets the timer anew each
    // time.
    root->SetTimer(true, 0.0f);
    return 1;
}

void SlgIfMissionMap::initMissionMap() {
    map_->Init(5, 8);
    updateInfluence(false);
    map_->CentreOnAreas();
    cursor_ = new (std::nothrow) IfPartsSprite(6, this, SlgIfModelSprite(kFrameSprite),
                                               SlgIfModelSpriteTexture(kFrameSprite));
    if (!cursor_) {
        failed("_initMissionMap");
        return;
    }
    // Without a current area the cursor is still attached, to area 0, but not drawn. Message 64
    // later moves it and shows it.
    const int32_t area = SlgInterfaceManager::GetCurrentArea();
    areaAnchor(cursor_, map_, area < 0 ? 0 : area);
    cursor_->SetAnimation(5);
    if (area < 0)
        cursor_->SetFlag(kIfNoDraw);
}

// Recomputes strongholds, areas and headquarters marks. With playEffects false it draws the states
// in strongholdStates_ and leaves them alone; with true it replaces them by the current owners. A
// state is the side relation plus one, so own is 1 and enemy is 2, while 0 means nothing has been
// recorded yet.
void SlgIfMissionMap::updateInfluence(bool playEffects) {
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    if (!map_)
        return;
    for (int32_t i = 0; i < 5; ++i) {
        if (!SlgIfAreaExists(i))
            continue;
        bool own = false, enemy = false, ownHq = false, enemyHq = false;
        // Without a map data server the loop has no passes, and each existing area falls to state
        // 3.
        for (SlgMapDataObject* o =
                 server ? server->GetNextObject(nullptr, i, kStrongholdKind, false) : nullptr;
             o; o = server->GetNextObject(o, i, kStrongholdKind, false)) {
            const int32_t relation = SlgIfSideRelation(SlgIfGetStrongholdOwner(o));
            const bool hq = SlgIfIsStrongholdState1(o) != 0;
            own |= relation == 0;
            enemy |= relation == 1;
            ownHq |= relation == 0 && hq;
            enemyHq |= relation == 1 && hq;
            // The flags above are set before this range check, so a stronghold whose number is
            // outside 0 to 11 still counts for its area.
            const int32_t n = SlgIfGetStrongholdNumber(o);
            if (n < 0 || n >= kStrongholds)
                continue;
            int32_t state = strongholdStates_[n];
            bool effect = false;
            if (playEffects) {
                // Only a stronghold with a recorded state may play an effect. One remembered as 1
                // and now held by the enemy becomes 2 with an effect; on a first opening the
                // record is 0, so the owner appears without one.
                effect = state != 0;
                state = relation + 1;
                strongholdStates_[n] = state;
            }
            if (state != 0 && map_->SetStrongholdState(n, state, effect) && effect)
                playRoadEffect(n);
        }
        // Both sides present gives 4, own alone 1, enemy alone 2 and neither 3.
        map_->SetAreaState(i, own && enemy ? 4 : own ? 1 : enemy ? 2 : 3);
        if (!ownHq && !enemyHq)
            continue;
        // One mark per area, made once and kept up to date.
        if (!marks_[i]) {
            marks_[i] = new (std::nothrow)
                IfPartsSprite(int16_t(10 + i), this, SlgIfModelSprite(kFrameSprite),
                              SlgIfModelSpriteTexture(kFrameSprite));
            if (!marks_[i]) {
                failed("_updateInfluence");
                return;
            }
            areaAnchor(marks_[i], map_, i);
        }
        marks_[i]->SetAnimation(4, ownHq && enemyHq ? 2 : ownHq ? 0 : 1);
    }
}

// Makes a new part for each call, so effects on several strongholds can run side by side. The
// counter only goes up; releasing an effect doesn't lower it.
void SlgIfMissionMap::playRoadEffect(int32_t number) {
    auto* p = new (std::nothrow) IfPartsSprite(kRoadEffectId, this, SlgIfModelSprite(kFrameSprite),
                                               SlgIfModelSpriteTexture(kFrameSprite));
    if (!p) {
        failed("_playRoadEffect");
        return;
    }
    int32_t name, word;
    SlgIfMissionMapPart::GetStrongholdAttachKey(number, &name, &word);
    p->Attach(map_, name, word);
    p->SetAnimation(6, 0);
    p->SetFlag(kIfPlaying);
    ++roadEffects_;
}

void SlgIfMissionMap::updateCount(int32_t area) {
    if (!count_)
        return;
    const int32_t count = SlgIfCountOwnUnitsInArea(area);
    const int32_t limit = SlgIfGetAreaSideValue(area);
    // White while there is room, the full colour once the limit is reached: 2 of 3 is white, 3 of
    // 3 is not.
    count_->SetColour(count < limit ? 0xffffffffu : kFullColour);
    count_->SetFormat(1, 0, limit, kIfNumPair);
    count_->SetValue(count);
}

// Looks for the next condition that has an icon, starting after the current one and wrapping
// round. From index 6 it tries 7, 0, 1 and so on up to 6 itself, so a sole condition stays on
// show. If none has an icon the index becomes -1, the marker is hidden and the next search begins
// at 0.
void SlgIfMissionMap::nextCondition() {
    const BmBattleArea* area = BmGetBattleArea(int8_t(SlgInterfaceManager::GetCurrentArea()));
    const int32_t side = BmGetActiveBattlePhase();
    int32_t found = -1, icon = -1;
    for (int32_t k = 1; k <= kConditions && found < 0; ++k) {
        const int32_t d = ((conditionIndex_ + k) % kConditions + kConditions) % kConditions;
        const int32_t e = SlgIfGetAreaConditionIcon(area, d, side);
        if (e >= 0) {
            found = d;
            icon = e;
        }
    }
    conditionIndex_ = found;
    if (marker_) {
        if (found < 0) {
            marker_->SetFlag(kIfNoDraw);
        } else {
            marker_->ClearFlag(kIfNoDraw);
            marker_->SetAnimation(2, icon);
        }
    }
    // Set even when nothing was found, so that the search is repeated. A call from message 64 also
    // restarts the interval.
    if (IfParts* root = GetRoot())
        root->SetTimer(false, kConditionTime);
}

int SlgIfMissionMap::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 2:
            if (sender && sender->GetId() == kRoadEffectId && sender->GetOwner() == this) {
                sender->SetFlag(kIfReleased);
                return 1;
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 3:
            nextCondition();
            return 1;
        case 16:
            SetFlags(kSkipPhase2);
            return SlgIfScreen::OnMessage(sender, message);
        case 63: {
            if (!map_)
                return 1;
            // A stronghold is selected only when the first word is -1 and the second names an
            // object. If that object can't be found the old selection stays; any other combination
            // clears it.
            if (message->words[0].i == -1 && message->words[1].i != 0) {
                SlgMapDataServer* server = SlgMapDataServer::GetInstance();
                if (SlgMapDataObject* o =
                        server ? server->FindObject(message->words[1].i, false) : nullptr)
                    map_->SetSelectedStronghold(SlgIfGetStrongholdNumber(o));
            } else {
                map_->SetSelectedStronghold(-1);
            }
            return 1;
        }
        case 64: {
            // The area is the low byte read as signed: 0xFF becomes -1 and hides the cursor, 3
            // stays 3. A negative area leaves the count as it was.
            const int32_t area = int8_t(message->words[4].i & 0xFF);
            if (cursor_) {
                if (area < 0) {
                    cursor_->SetFlag(kIfNoDraw);
                } else {
                    if (map_)
                        areaAnchor(cursor_, map_, area);
                    cursor_->ClearFlag(kIfNoDraw);
                }
            }
            if (area >= 0)
                updateCount(area);
            // Takes its area from the manager, not from this message, and goes on from the present
            // index.
            nextCondition();
            return 1;
        }
        case 65:
            updateInfluence(true);
            return 1;
        case 83:
            updateCount(SlgInterfaceManager::GetCurrentArea());
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}

// Returns null when the allocation fails; the next map then has no remembered states from this
// one. The memento's array has its own literal size of 12, which must match kStrongholds.
IfProductMemo* SlgIfMissionMap::TakeMemo() {
    auto* m = new (std::nothrow) SlgIfMissionMapMemento;
    if (!m) {
        failed("CreateMemento");
        return nullptr;
    }
    for (int32_t n = 0; n < kStrongholds; ++n)
        m->strongholdStates[n] = strongholdStates_[n];
    return m;
}

// Has to run before CreateInterface() for the old owners to be drawn first. The cast ignores null
// and mementos of another type, leaving the states as they were.
void SlgIfMissionMap::SetMemo(IfProductMemo* memo) {
    if (const auto* m = dynamic_cast<const SlgIfMissionMapMemento*>(memo))
        for (int32_t n = 0; n < kStrongholds; ++n)
            strongholdStates_[n] = m->strongholdStates[n];
}
