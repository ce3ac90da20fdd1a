/*
 * Builds the radar's parts once in the constructor and then keeps them current through timer
 * messages. The root's timer looks for the acting unit and starts the timer on that unit's chip;
 * that chip's message runs update(), which refreshes the chips, the marker and the area points and
 * arms the chip again. Without an acting unit, control goes back to the root's idle timer.
 * Building and updating share the fixed slots of parts_, and the spare chips must stay last in the
 * chip list because update() finds them by counting from its end.
 */
#include "tarn/if/slg/SlgIfRadar.h"

#include <cmath>
#include <new>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/slg/SlgIfChipList.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfRadarChip.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kSprite = 5;
constexpr int32_t kMapSlot = 49;
constexpr int32_t kLocatorA = 0x41414141;
constexpr int32_t kSceneAreaPlate = 7;
constexpr int32_t kSceneMarker = 3;

int everyUnit(void*, SlgUnit*) {
    return 1;
}
// Category 2 is the stronghold category of the queries; objects of other categories get no chip
// from this filter.
int markedObject(void*, SlgMapDataObject* o) {
    return o->category == 2;
}

template <class F>
void forEachChip(IfPartsGroup* list, F f) {
    SlgIfForEachChip<SlgIfRadarChip>(list, [&f](SlgIfRadarChip* chip) {
        f(chip);
        return true;
    });
}

bool inArea(const SlgUnit* u, int32_t area) {
    // A negative area accepts every unit, even one without a member; otherwise a unit without a
    // member is in no area.
    return area < 0 || (u->member && u->member->GetBattleAreaIndex() == area);
}

}  // namespace

SlgIfRadar::SlgIfRadar(SlgInterfaceManager* manager) : SlgIfScreen(manager, 38, 0) {
    // The area has to be known before anything is built: the map and plate animations and the chip
    // selection depend on it. buildChips() comes after CreateInterface() because it fills the list
    // made there.
    area_ = SlgInterfaceManager::GetCurrentArea();
    CreateInterface();
    announce();
    buildChips();
    if (IfParts* root = GetRoot()) {
        root->SetTimer(true, kIdleTicks);
        root->SetName("rader");
    }
}

IfPartsGroup* SlgIfRadar::GetChipList() const {
    return static_cast<IfPartsGroup*>(parts_[kList]);
}

int SlgIfRadar::CreateInterface() {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    SvSprite* sprite = SlgIfModelSprite(kSprite);
    SvObject* texture = SlgIfModelSpriteTexture(kSprite);
    SvSprite* map = SlgIfSlotSprite(kMapSlot, 0);
    // The id serves both as the part's id and as its index in parts_. The shared texture goes only
    // with the common sprite, so the map sprite gets none.
    auto make = [&](int16_t id, SvSprite* s, IfParts* parent, int32_t key) -> IfParts* {
        auto* p = new (std::nothrow) IfPartsSprite(id, this, s, s == sprite ? texture : nullptr);
        if (!p)
            return nullptr;
        p->Attach(parent, key, 0);
        parts_[id] = p;
        return p;
    };
    IfParts* plate = make(0, sprite, root, 0);
    // Each part is made only if the one before it was, so one failed allocation skips the rest and
    // ends in the !list branch below.
    IfParts* mapPart = plate ? make(1, map, plate, kLocatorA) : nullptr;
    IfParts* areaPlate = mapPart ? make(2, sprite, root, 0) : nullptr;
    IfParts* anchor = areaPlate ? make(3, sprite, areaPlate, 0) : nullptr;
    IfParts* chips = anchor ? make(4, sprite, anchor, kLocatorA) : nullptr;
    bool ok = chips != nullptr;
    for (int16_t i = kFirstAreaPoint; ok && i < kFirstAreaPoint + kAreaPoints; ++i)
        if (IfParts* mark = make(i, sprite, anchor, kLocatorA)) {
            mark->SetAnimation(6);
            // Area marks start hidden; showAreaPoints() reveals one when it has a request to show.
            mark->SetFlag(kIfNoDraw);
        } else {
            ok = false;
        }
    IfParts* marker = ok ? make(kMarker, sprite, chips, 0) : nullptr;
    IfPartsGroup* list = nullptr;
    if (marker) {
        list = new (std::nothrow) IfPartsGroup(kList, this, nullptr, nullptr);
        if (list) {
            list->Attach(chips, 0, 0);
            list->SetFlag(kIfNoDraw);
            parts_[kList] = list;
        }
    }
    if (!list) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return 0;
    }
    plate->SetAnimation(0);
    plate->SetFlag(kIfNoDraw);
    // The map part exists even without a map sprite, and only the animation is skipped then. A
    // negative area shows the picture of area 0.
    if (map) {
        const int32_t a = area_ < 0 ? 0 : area_;
        mapPart->SetAnimation(a);
    }
    areaPlate->SetAnimation(kSceneAreaPlate, area_ < 0 ? 0 : area_);
    anchor->SetAnimation(0);
    anchor->SetFlag(kIfNoDraw);
    chips->SetFlag(kIfNoDraw);
    marker->SetAnimation(kSceneMarker);
    marker->SetFlag(kIfNoDraw);
    root->SetPosition(0.0f, 0.0f, -200.0f);
    return 1;
}

void SlgIfRadar::buildChips() {
    IfPartsGroup* list = GetChipList();
    if (!list)
        return;
    SlgIfChipMaker<SlgIfRadarChip> creator(SlgIfModelSprite(kSprite),
                                           SlgIfModelSpriteTexture(kSprite));
    IfPartsDesc request{kFirstChip, this, nullptr, nullptr, 0};
    SlgIfChipFilters filters;
    filters.unit = everyUnit;
    filters.object = markedObject;
    // Bit 7 of the area word lists every unit (a negative area).
    request.id = int16_t(request.id + SlgIfBuildChipList(&creator, request, list,
                                                         area_ < 0 ? 0x80 : area_, filters));
    // The spares take the ids after the built chips: if the builder returns 8, they get 28, 29 and
    // 30. Unit id -1 marks a spare as unbound, and both armCurrentChip() and update() pass over
    // such a chip.
    for (int32_t i = 0; i < kSpareChips; ++i) {
        SlgIfChipBase* spare = creator.CreateChip(request);
        if (!spare)
            break;
        ++request.id;
        list->AddChild(spare);
        spare->SetUnitId(-1);
    }
    // Object id 0 means a unit chip or a spare. These stay hidden until update() has placed them,
    // while object chips show at once.
    forEachChip(list, [](SlgIfRadarChip* chip) {
        if (chip->GetObjectId() == 0)
            chip->SetFlag(kIfNoDraw);
    });
}

void SlgIfRadar::restartRoot() {
    if (IfParts* root = GetRoot())
        root->SetTimer(true, kIdleTicks);
}

void SlgIfRadar::armCurrentChip() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    if (!acting) {
        restartRoot();
        return;
    }
    const int32_t id = acting->GetUnitId();
    forEachChip(GetChipList(), [id](SlgIfRadarChip* chip) {
        // Object chips and unbound spares never drive the refresh; only a chip bound to the acting
        // unit gets the timer whose message leads to update().
        if (chip->GetObjectId() != 0 || chip->GetUnitId() == -1)
            return;
        if (chip->GetUnitId() == id)
            chip->SetTimer(true, kChipTicks);
        else
            chip->SetFrameGate(1);
    });
}

void SlgIfRadar::update(IfParts* sender) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    // The sender is not armed again on this path, so the root's timer has to take over until a
    // unit acts.
    if (!acting) {
        if (parts_[kMarker])
            parts_[kMarker]->SetFlag(kIfNoDraw);
        restartRoot();
        return;
    }
    IfPartsGroup* list = GetChipList();
    if (list) {
        // Allied units bind the spare chips, the last three of the list, in unit-table order.
        const IfNodeList& children = list->GetChildren();
        const int32_t n = children.GetCount();
        const int32_t own = SlgIfGetOwnMemberId();
        // With 11 children the spares are at 8, 9 and 10. The test next >= 0 in the loop covers a
        // list with fewer than three children, and next < n stops once the spares are used up.
        int32_t next = n - kSpareChips;
        for (int32_t i = 0; next < n && next >= 0 && i < units->GetCount(); ++i) {
            SlgUnit* u = units->GetUnit(i);
            if (!u || !inArea(u, area_))
                continue;
            const int32_t member = u->GetOperatorMemberId();
            // Units without an operator (-1) and those the local member operates use up no spare.
            if (member == -1 || member == own)
                continue;
            if (auto* spare = dynamic_cast<SlgIfChipBase*>(children.GetAt(next)))
                spare->SetUnitId(u->GetUnitId());
            ++next;
        }
    }
    const float step = IfFrameTime();
    forEachChip(list, [step](SlgIfRadarChip* chip) {
        if (chip->GetObjectId() != 0) {
            chip->RefreshOwnerMark();
            return;
        }
        if (chip->GetUnitId() == -1)
            return;
        SlgUnit* u = SlgFindUnit(chip->GetUnitId());
        // A missing unit, one at 0 HP or one with status bit 0x10 hides its chip and leaves it at
        // its last place.
        if (!u || u->GetHp() == 0 || u->HasStatusBits(0x10)) {
            chip->SetFlag(kIfNoDraw);
            return;
        }
        chip->SetWorldPosition(u->GetPositionRef());
        chip->ClearFlag(kIfNoDraw);
        if (u->IsDown()) {
            // Angles count 65536 to a full turn, so 182.04445 units make one degree. The chip of a
            // down unit spins instead of showing a heading: a step of 1 adds 30 degrees, or 5461
            // units.
            chip->SetAngle(chip->GetAngle() + int32_t(step * 30.0f * 182.04445f));
        } else if (const SvMatrix* m = u->GetMatrix()) {
            // The unit's forward axis is turned into world space, and its x and z give the
            // heading. 10430.378 converts radians to angle units (65536 / 2 pi), and 0x4000 adds a
            // quarter turn: a unit facing along +x gets exactly 0x4000.
            const SvVector ahead{0.0f, 0.0f, 1.0f, 0.0f};
            SvVector d;
            SvMtxTransformVector(&d, m, &ahead);
            chip->SetAngle(int32_t(std::atan2(d.z, d.x) * 10430.378f) + 0x4000);
        }
    });
    if (acting->GetHp() != 0 && sender)
        placeCursor(sender);
    else if (parts_[kMarker])
        parts_[kMarker]->SetFlag(kIfNoDraw);
    // Arming the sender again is what keeps the refresh running while a unit acts.
    if (sender)
        sender->SetTimer(true, kChipTicks);
    showAreaPoints();
}

void SlgIfRadar::showAreaPoints() {
    // At most five points of the area (the support strike requests of its list); marks of
    // points that went keep their last state.
    const SlgStrikeManager* points = g_pSlgStrikeManager;
    if (!points)
        return;
    const int32_t count = points->GetRequestCount(area_);
    for (int32_t i = 0; i < count && i < kAreaPoints; ++i) {
        const SlgStrikeRequest* point = points->GetRequestAt(area_, i);
        IfParts* mark = parts_[kFirstAreaPoint + i];
        if (!point || !mark)
            continue;
        // Kind 1 gets the animation the mark was built with; every other kind switches it to 5.
        mark->SetAnimation(SlgIfGetAreaPointKind(point->kind) == 1 ? 6 : 5);
        SvVector at{point->position[0], point->position[1], point->position[2], point->position[3]};
        SlgIfMapToRadar(&at, SlgIfRadarChip::kRadarSize);
        mark->SetPosition(at.x, at.y, 0.0f);
        mark->ClearFlag(kIfNoDraw);
    }
}

void SlgIfRadar::placeCursor(const IfParts* chip) {
    // The marker turns with the battle camera: nothing to show without one.
    IfParts* marker = parts_[kMarker];
    const CamSys* camera = CamSys::GetInstance();
    if (!marker || !camera)
        return;
    if (SlgIfIsMyPhase()) {
        // The marker and the chip list hang on the same parent part, so the chip's position can be
        // copied without conversion.
        const SvVector& p = chip->GetPosition();
        marker->SetPosition(p.x, p.y, p.z);
        marker->SetAngle(-camera->yaw);
        marker->ClearFlag(kIfNoDraw);
    } else {
        marker->SetFlag(kIfNoDraw);
    }
}

int SlgIfRadar::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 0:
            return 0;
        case 3:
            // The sender tells the two timers apart: the root searches for the acting unit's chip,
            // and any other part is taken as the chip that drives update().
            if (sender == GetRoot())
                armCurrentChip();
            else
                update(sender);
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
