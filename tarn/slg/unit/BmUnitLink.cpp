/*
 * Ties a battle unit to the character or vehicle it stands for, turns potentials into rates, and
 * copies units through lists of creators. A character link owns its two model instances, while a
 * vehicle link only keeps pointers to its record and model objects. A copy takes the id from a
 * link, finds a row with that id in the matching list, and lets the row's function build the unit
 * before the old unit's settings are laid over it. Both list heads are shared by all callers, so a
 * creator must be registered before a copy can find it.
 */
#include "tarn/slg/unit/BmUnitLink.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "tarn/framework/BmUnit.h"
#include "tarn/framework/KdMotionPlayer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/sv/object/SvModel.h"

// The instances come from a non-throwing new, so either can be null; that is why the later uses
// test the pointer first.
BmUnitCharacterLink::BmUnitCharacterLink(BmUnit* unit, int32_t characterId, int32_t createValue)
    : BmUnitLink(unit),
      characterId_(characterId),
      mainInstance_(new (std::nothrow) SvModelObject()),
      secondInstance_(new (std::nothrow) SvModelObject()),
      createValue_(createValue) {
    // The soldier's behaviour plays its motions through the unit's motion controller, whose
    // root motion (node 0) carries the soldier as it walks.
    if (unit && unit->CreateMotionController())
        unit->motionController->EnableRootMotion(1);
}

BmUnitCharacterLink::~BmUnitCharacterLink() {
    // Release leaves both pointers null, so a link released earlier has nothing left to delete
    // here.
    BmUnitCharacterLink::Release();
}

void BmUnitCharacterLink::Release() {
    delete mainInstance_;
    delete secondInstance_;
    mainInstance_ = secondInstance_ = nullptr;
}

int BmUnitCharacterLink::DrawSecondInstance() {
    return secondInstance_ ? secondInstance_->Draw() : 0;
}

void BmUnitCharacterLink::SetSecondPart(SvModel* model, SvObject* texture) {
    if (!secondInstance_)
        return;
    secondInstance_->SetModel(model);
    secondInstance_->SetTexture(texture);
}

BmCharacterEntry* BmUnitCharacterLink::GetCharacterEntry() const {
    return BmGetCharacter(characterId_);
}

BmUnitVehicleLink::BmUnitVehicleLink(BmUnit* unit, int32_t vehicleId, int32_t createValue)
    : BmUnitLink(unit), vehicleRecord_(BmGetVehicle(vehicleId)), createValue_(createValue) {
    if (!unit)
        return;
    unit->CreateMotionController();
    // The unit's array sets the length of the copy, so the record's resource block must hold at
    // least that many bytes.
    if (vehicleRecord_ && vehicleRecord_->resource)
        std::memcpy(unit->resourceIds, vehicleRecord_->resource, sizeof unit->resourceIds);
    unit->SetLightMode(1);
}

int32_t BmUnitVehicleLink::GetVehicleId() const {
    // The id is read back from the start of the record, not kept from the constructor, so a link
    // without a record answers -1.
    return vehicleRecord_ && vehicleRecord_->record ? BmRd32(vehicleRecord_->record, 0) : -1;
}

int32_t BmUnitVehicleLink::GetVehicleWord2() const {
    return vehicleRecord_ && vehicleRecord_->resource ? 1 : 0;
}

void BmUnitVehicleLink::SetModel(int32_t, SvModelObject* model) {
    model_ = model;
}

void BmUnitVehicleLink::SetModel2(int32_t, SvModelObject* model) {
    model2_ = model;
}

void BmUnitVehicleLink::SelectVariant(int32_t n) {
    variant_ = n;
    if (model_)
        variantReset_ = 0;
}

float BmSumPotentialRates(const BmMember* m, int32_t kind) {
    if (!m || !g_pBmGameInfo)
        return 0.0f;
    float v = 0.0f;
    // A potential the member does not hold adds nothing. With kind 32, a member holding only 13
    // and 18 gets rate 0 of 13 plus rate 1 of 18.
    auto add = [&](int32_t id, int32_t index) {
        if (m->HasPotential(id))
            v += BmGetPotentialRate(id, index);
    };
    if (kind == 31) {
        add(29, 0);
        add(28, 0);
    } else if (kind == 32) {
        for (int32_t id : {13, 12, 11, 10})
            add(id, 0);
        add(18, 1);
        add(53, 0);
    }
    return v;
}

float BmGetMoveRate(int32_t kind, int32_t flag) {
    if (!g_pBmGameInfo || !g_pBmGameInfo->specialPotentials[7].IsValid())
        return 1.0f;
    int32_t index;
    switch (kind) {
        case 1:
            index = 0;
            break;
        case 2:
            index = 2;
            break;
        case 4:
            index = 4;
            break;
        default:
            return 1.0f;
    }
    // Each kind owns a pair of neighbouring rates and the flag picks the second. Kind 2 with the
    // flag set reads index 3, and a stored 120 there returns 1.2.
    if (flag)
        ++index;
    return static_cast<float>(
               g_pBmGameInfo->specialPotentials[7].GetRate(static_cast<uint32_t>(index))) *
           0.01f;
}

namespace {

BmUnitCreatorRow* g_characterCreators = nullptr;
BmUnitCreatorRow* g_vehicleCreators = nullptr;

BmUnit* find(BmUnitCreatorRow* rows, Task* parent, int32_t id, int32_t value) {
    // The first usable match decides, even if its function returns null; rows without a function
    // are passed over.
    for (BmUnitCreatorRow* r = rows; r; r = r->next)
        if (r->id == id && r->create)
            return r->create(parent, value);
    return nullptr;
}

void unlink(BmUnitCreatorRow*& head, BmUnitCreatorRow* row) {
    // Walking the links rather than the rows lets the head be removed like any other row. A row
    // that is not in the list changes nothing.
    for (BmUnitCreatorRow** p = &head; *p; p = &(*p)->next)
        if (*p == row) {
            *p = row->next;
            return;
        }
}

}  // namespace

// The row itself becomes the list node, so it must outlive its registration and be in one list
// once at a time. The newest row goes first and hides an older one with the same id.
void BmRegisterCharacterUnitCreator(BmUnitCreatorRow* row) {
    row->next = g_characterCreators;
    g_characterCreators = row;
}

void BmRegisterVehicleUnitCreator(BmUnitCreatorRow* row) {
    row->next = g_vehicleCreators;
    g_vehicleCreators = row;
}

void BmUnregisterUnitCreator(BmUnitCreatorRow* row) {
    unlink(g_characterCreators, row);
    unlink(g_vehicleCreators, row);
}

BmUnit* BmFindCharacterUnitCreator(Task* parent, int32_t characterId, int32_t value) {
    return find(g_characterCreators, parent, characterId, value);
}

BmUnit* BmFindVehicleUnitCreator(Task* parent, int32_t vehicleId, int32_t value) {
    return find(g_vehicleCreators, parent, vehicleId, value);
}

BmUnit* BmUnitCopy(BmUnit* unit, const BmUnitLink* link) {
    if (!unit || !link)
        return nullptr;
    BmUnit* copy = nullptr;
    if (link->IsCharacter())
        copy = BmFindCharacterUnitCreator(unit->GetParent(), link->GetCharacterId(),
                                          link->GetCreateValue());
    else if (link->IsVehicle())
        copy = BmFindVehicleUnitCreator(unit->GetParent(), link->GetVehicleId(),
                                        link->GetCreateValue());
    if (!copy)
        return nullptr;
    for (const BmUnit::ResourceRef* r = unit->resourceRefs; r; r = r->next)
        copy->AddResourceRef(r->id);
    if (SvModel* model = unit->GetModel())
        copy->SetModel(model);
    // Plain assignment comes after the resource and model calls, so the old unit's flags win over
    // whatever those steps set on the copy.
    copy->flags = unit->flags;
    copy->opacity = unit->opacity;
    std::memcpy(copy->resourceIds, unit->resourceIds, sizeof copy->resourceIds);
    return copy;
}
