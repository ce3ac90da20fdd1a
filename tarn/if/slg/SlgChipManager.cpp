/*
 * Keeps one record per unit and per map object and turns them into chips in the list groups of the
 * area screen. SetViewArea stores the groups, resets the record states and fills three groups
 * through the filters; the remembered chips are left to Update. Update compares each record's
 * state (none, attach, view) with the present unit and creates, moves or removes chips to match.
 * The Notify methods just write into records, so their effect shows at the next Update.
 * SetResource has to come before SetViewArea, since chips take sprite and texture when made.
 */
#include "tarn/if/slg/SlgChipManager.h"

#include <new>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/slg/SlgIfChipList.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfUnitChip.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr uint32_t kTag = 0x4D494843u;  // "CHIM"
constexpr uint32_t kStatusHidden = 0x4;
constexpr int16_t kUnitChipId = 100;
constexpr int16_t kObjectChipId = 300;
constexpr int16_t kSideObjectChipId = 400;
constexpr uint8_t kCategoryStronghold = 2;
constexpr uint8_t kCategorySideObject = 15;
constexpr int32_t kListWindow = 32;
constexpr int32_t kMsgStrongholdOwner = 65;
constexpr int32_t kMsgSelectionGone = 66;
// Posted when a unit enters the attach group from none or falls back to none; moves between attach
// and view do not send it.
constexpr int32_t kMsgUnitsChanged = 83;

SlgMapDataObject* findObject(int32_t id) {
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    return server && id != 0 ? server->FindObject(id, false) : nullptr;
}

}  // namespace

SlgChipManager::SlgChipManager(Task* parent) : Task(parent) {
    SetTag(kTag);
    _createUnitDataTable();
    _createObjectDataList();
}

SlgChipManager::~SlgChipManager() {
    _deleteUnitDataTable();
    _deleteObjectDataList();
}

void SlgChipManager::_logFailure(const char* operation, const char* what) {
    YqPrintTagged(TagWord(), what, operation);
}

// The first record of each bucket lies in the array itself and is empty while its unitId is -1,
// the default. If the allocation fails, table_ stays null, which the users of the table test for.
void SlgChipManager::_createUnitDataTable() {
    table_ = new (std::nothrow) SlgChipUnitData[kBuckets];
    unitCount_ = 0;
}

void SlgChipManager::_deleteUnitDataTable() {
    if (table_) {
        for (int32_t b = 0; b < kBuckets; ++b) {
            SlgChipUnitData* r = table_[b].next;
            while (r) {
                SlgChipUnitData* next = r->next;
                delete r;
                r = next;
            }
        }
        delete[] table_;
    }
    table_ = nullptr;
    unitCount_ = 0;
}

// Takes a snapshot of the objects with a nonzero category: one pass counts, the second fills. With
// 10 objects, 3 of them of category 0, n is 7. An object that joins the map later gets no record.
void SlgChipManager::_createObjectDataList() {
    _deleteObjectDataList();
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    if (!server)
        return;
    int32_t n = 0;
    for (SlgMapDataObject* o = server->GetNextObject(nullptr, -1, -1, false); o;
         o = server->GetNextObject(o, -1, -1, false))
        n += o->category != 0 ? 1 : 0;
    if (n == 0)
        return;
    objects_ = new (std::nothrow) SlgChipObjectData[size_t(n)];
    if (!objects_) {
        _logFailure("_createObjectDataList", "[%s]!failed! new returend NULL");
        return;
    }
    int32_t filled = 0;
    // The bound on filled keeps the writes inside the array should this walk meet more objects
    // than the counting one; if it meets fewer, objectCount_ holds the smaller number.
    for (SlgMapDataObject* o = server->GetNextObject(nullptr, -1, -1, false); o && filled < n;
         o = server->GetNextObject(o, -1, -1, false)) {
        if (o->category == 0)
            continue;
        SlgChipObjectData& r = objects_[filled++];
        r.objectId = o->instanceId;
        r.state = SlgChipObjectData::kNone;
        r.owner = int8_t(SlgIfGetStrongholdOwner(o));
    }
    objectCount_ = filled;
    if (filled != n)
        _logFailure("_createObjectDataList", "[%s]!failed! switch error");
}

void SlgChipManager::_deleteObjectDataList() {
    delete[] objects_;
    objects_ = nullptr;
    objectCount_ = 0;
}

// Hash lookup with chaining, which adds a record if create is set. Units 5 and 36 share bucket 5
// (36 % 31 = 5): the first one met takes the head in the array, the other is allocated and linked
// behind it. Records stay until the table is deleted, so returned pointers hold until then.
SlgChipUnitData* SlgChipManager::_getUnitData(int32_t unitId, bool create) {
    if (!table_) {
        _logFailure("_getUnitData", "[%s]!failed! item nothing");
        return nullptr;
    }
    // The remainder takes the sign of the id: -1 % 31 is -1, so the id that marks an empty head is
    // turned away and cannot be stored.
    const int32_t b = unitId % kBuckets;
    if (b < 0)
        return nullptr;
    SlgChipUnitData* head = &table_[b];
    if (head->unitId == -1 && !head->next) {
        if (!create)
            return nullptr;
        head->Reset();
        head->unitId = unitId;
        ++unitCount_;
        return head;
    }
    if (head->unitId == unitId)
        return head;
    SlgChipUnitData* last = head;
    for (SlgChipUnitData* r = head->next; r; r = r->next) {
        if (r->unitId == unitId)
            return r;
        last = r;
    }
    if (!create)
        return nullptr;
    auto* r = new (std::nothrow) SlgChipUnitData;
    if (!r) {
        _logFailure("_getUnitData", "[%s]!failed! new returend NULL");
        return nullptr;
    }
    r->unitId = unitId;
    ++unitCount_;
    last->next = r;
    return r;
}

// A map without recorded objects also leaves objects_ null, and each lookup is then logged;
// FilterObject tests the pointer first to avoid that.
SlgChipObjectData* SlgChipManager::_getObjectData(int32_t objectId) {
    if (!objects_) {
        _logFailure("_getObjectData", "[%s]!failed! item nothing");
        return nullptr;
    }
    for (int32_t i = 0; i < objectCount_; ++i)
        if (objects_[i].objectId == objectId)
            return &objects_[i];
    return nullptr;
}

void SlgChipManager::SetResource(SvSprite* sprite, SvObject* texture) {
    if (!sprite || !texture)
        _logFailure("SetResource", "[%s]!failed! resource error");
    sprite_ = sprite;
    texture_ = texture;
}

// A nonzero objectId wins over unitId. The mode bit tells _updateCursor which kind of id selected_
// holds, so both have to change together.
void SlgChipManager::SetSelection(int32_t unitId, int32_t objectId) {
    if (objectId != 0) {
        mode_ |= kSelectObject;
        selected_ = objectId;
    } else {
        mode_ &= ~kSelectObject;
        selected_ = unitId;
    }
}

void SlgChipManager::_fillFromUnit(SlgChipUnitData* r, SlgUnit* unit) {
    r->area = unit->member ? unit->member->GetBattleAreaIndex() : -1;
    r->enemy = SlgIfIsEnemyUnit(unit);
    r->seen = 1;
    SlgIfGetUnitChipPos(unit, &r->position);
}

// Notes the unit's last place and marks it. From then on _updateUnitChip treats an enemy so marked
// as having no unit, and the next Update shows it in the view group if its area is the one on
// view.
void SlgChipManager::NotifyKnockedDown(SlgUnit* unit) {
    if (!unit)
        return;
    SlgChipUnitData* r = _getUnitData(unit->GetUnitId(), true);
    YqPrintf("[CHIM]knocked down(UnitId=%d[0x%X])\n", int(unit->GetUnitId()),
             unsigned(unit->GetUnitId()));
    if (!r)
        return;
    _fillFromUnit(r, unit);
    r->knockedDown = 1;
}

// Fixes the position at the moment of the call; while the unit stays hidden, its remembered chip
// is drawn from this record and not from the unit.
void SlgChipManager::NotifyLeaveSight(SlgUnit* unit) {
    if (!unit)
        return;
    SlgChipUnitData* r = _getUnitData(unit->GetUnitId(), true);
    YqPrintf("[CHIM]leave sight(UnitId=%d[0x%X])\n", int(unit->GetUnitId()),
             unsigned(unit->GetUnitId()));
    if (r)
        _fillFromUnit(r, unit);
}

// The copies lie in one array and their next pointers link its own elements, so the caller frees
// it with a single delete[] and not record by record. Without records or memory the result is null
// and 0.
void SlgChipManager::CreateMementoUnitData(SlgChipUnitData** list, int32_t* count) {
    *list = nullptr;
    *count = 0;
    if (unitCount_ <= 0 || !table_)
        return;
    auto* copies = new (std::nothrow) SlgChipUnitData[size_t(unitCount_)];
    if (!copies) {
        _logFailure("CreateMementoUnitData", "[%s]!failed! new returend NULL");
        return;
    }
    int32_t n = 0;
    for (int32_t b = 0; b < kBuckets; ++b)
        for (SlgChipUnitData* r = &table_[b]; r && n < unitCount_; r = r->next) {
            if (r->unitId == -1)
                continue;
            copies[n] = *r;
            // The state describes a chip in the present groups and next points into this table, so
            // neither may be carried into the copy.
            copies[n].state = SlgChipUnitData::kNone;
            copies[n].next = nullptr;
            if (n > 0)
                copies[n - 1].next = &copies[n];
            ++n;
        }
    if (n != unitCount_)
        _logFailure("CreateMementoUnitData", "[%s]!failed! switch error");
    *list = copies;
    *count = n;
}

// Object records are not saved: the result is null and 0, and the constructor reads the objects
// from the map data.
void SlgChipManager::CreateMementoObjectData(SlgChipObjectData** list, int32_t* count) {
    *list = nullptr;
    *count = 0;
}

// Merges the saved records into the table but leaves state alone, so that Update decides on the
// chips. A unit that cannot be found is skipped unless it is a knocked-down enemy, whose chip is
// drawn from the record alone.
void SlgChipManager::RestoreMementoUnitData(const SlgChipUnitData* head) {
    for (const SlgChipUnitData* c = head; c; c = c->next) {
        if (c->unitId == -1)
            continue;
        if (!SlgFindUnit(c->unitId) && !(c->enemy && c->knockedDown)) {
            YqPrintf("[CHIM]none create(?UnitId=%d[0x%X])\n", int(c->unitId), unsigned(c->unitId));
            continue;
        }
        SlgChipUnitData* r = _getUnitData(c->unitId, true);
        if (!r)
            continue;
        r->area = c->area;
        r->enemy = c->enemy;
        r->knockedDown = c->knockedDown;
        r->seen = c->seen;
        r->position = c->position;
    }
}

// Searches the attach group, so a remembered chip gets no marker. The callback returns false to
// end the walk at the first match. The record does not keep the marker, so a chip created later
// starts without it.
void SlgChipManager::SetUnitChipMarker(int32_t unitId, int32_t kind) {
    SlgIfForEachChip<SlgIfUnitChip>(attach_, [&](SlgIfUnitChip* chip) {
        if (chip->GetUnitId() != unitId)
            return true;
        chip->SetMarker(kind);
        return false;
    });
}

// Decides on a place in the attach group. A unit with 0 HP keeps it just if it belongs to the
// player's own influence, read from bits 24 to 27 of the id: 0x02000005 gives 2.
bool SlgChipManager::_isUnitChipShown(SlgUnit* unit) const {
    if (!unit || !unit->member || unit->member->GetBattleAreaIndex() != viewArea_ ||
        (unit->GetStatusWord() & kStatusHidden))
        return false;
    return unit->GetHp() != 0 || ((unit->GetUnitId() >> 24) & 0xF) == SlgGetMyInfluence();
}

// Decides on a place in the view group. A null unit counts as not visible. An enemy seen earlier
// thus qualifies while hidden or gone, but a visible one needs knockedDown; a unit not marked as
// enemy does not qualify.
bool SlgChipManager::_isUnitChipRemembered(SlgUnit* unit, const SlgChipUnitData* r) const {
    const bool visible = unit && !(unit->GetStatusWord() & kStatusHidden);
    return r && r->enemy && r->area == viewArea_ && (r->knockedDown || (r->seen && !visible));
}

// Tests and records in one step: on success the state is already kAttach, and the chip itself is
// still to be supplied by the caller. The record is created if needed, as SetViewArea can reach a
// unit before Update has. Clearing knockedDown lets a unit that is shown again be treated as
// present.
bool SlgChipManager::_registerAttach(SlgUnit* unit) {
    if (!_isUnitChipShown(unit))
        return false;
    SlgChipUnitData* r = _getUnitData(unit->GetUnitId(), true);
    if (!r)
        return false;
    r->state = SlgChipUnitData::kAttach;
    _fillFromUnit(r, unit);
    r->knockedDown = 0;
    _onChipAttached(unit->GetUnitId());
    return true;
}

// Does not create a record, since a unit without one cannot be remembered. The position stays as
// recorded, so the chip stands where the unit was last noted and not where it is now.
bool SlgChipManager::_registerView(SlgUnit* unit) {
    SlgChipUnitData* r = unit ? _getUnitData(unit->GetUnitId(), false) : nullptr;
    if (!_isUnitChipRemembered(unit, r))
        return false;
    r->state = SlgChipUnitData::kView;
    r->area = unit->member ? unit->member->GetBattleAreaIndex() : -1;
    r->enemy = SlgIfIsEnemyUnit(unit);
    r->seen = 1;
    return true;
}

// Callback for the list builder, with filters.context as manager; 1 accepts the unit. Accepting
// also sets the record to kAttach, which keeps the following Update from adding a second chip.
int SlgChipManager::FilterAttach(void* manager, SlgUnit* unit) {
    auto* m = static_cast<SlgChipManager*>(manager);
    return m && m->_registerAttach(unit) ? 1 : 0;
}

// An object without a record is refused, because Update could not watch its owner. Taking the
// owner here means that Update reports changes from this moment on.
int SlgChipManager::FilterStronghold(void* manager, SlgMapDataObject* o) {
    auto* m = static_cast<SlgChipManager*>(manager);
    if (!m || !o || o->area != m->viewArea_ || o->category != kCategoryStronghold)
        return 0;
    SlgChipObjectData* r = m->_getObjectData(o->instanceId);
    if (!r)
        return 0;
    r->state = SlgChipObjectData::kStronghold;
    r->owner = int8_t(SlgIfGetStrongholdOwner(o));
    return 1;
}

// Strongholds pass this filter too, so they also appear in the object group. The stronghold list
// has to be built first, because the state test below relies on kStronghold being set already.
int SlgChipManager::FilterObject(void* manager, SlgMapDataObject* o) {
    auto* m = static_cast<SlgChipManager*>(manager);
    if (!m || !o || o->area != m->viewArea_ || o->category == 0)
        return 0;
    if (o->category == kCategorySideObject && !SlgIfIsOwnCategory15(o))
        return 0;
    // A stronghold keeps its stronghold state, which the owner watch reads.
    if (SlgChipObjectData* r = m->objects_ ? m->_getObjectData(o->instanceId) : nullptr)
        if (r->state != SlgChipObjectData::kStronghold)
            r->state = SlgChipObjectData::kObject;
    return 1;
}

void SlgChipManager::SetViewArea(int32_t area, IfPartsGroup* attach, IfPartsGroup* stronghold,
                                 IfPartsGroup* view, IfPartsGroup* object, SlgIfUnitChip* cursor) {
    // A negative area suspends the per-frame update and leaves groups and records as they are,
    // until a call with a valid area and groups clears the flag.
    if (area < 0) {
        SetFlags(kSkipPhase1);
        return;
    }
    if (!attach || !stronghold || !view || !object) {
        _logFailure("SetViewArea", "[%s]!failed! item nothing");
        return;
    }
    viewArea_ = int8_t(area);
    attach_ = attach;
    stronghold_ = stronghold;
    view_ = view;
    object_ = object;
    cursor_ = cursor;
    _onChipDetached(-1);
    // The groups are rebuilt from scratch: every record starts again from none, so that the
    // update rebuilds the remembered chips of the new area.
    if (table_)
        for (int32_t b = 0; b < kBuckets; ++b)
            for (SlgChipUnitData* r = &table_[b]; r; r = r->next)
                r->state = SlgChipUnitData::kNone;
    // A state left over from the former area would make Update take a chip for present that is not
    // in the new groups.
    for (int32_t i = 0; i < objectCount_; ++i)
        objects_[i].state = SlgChipObjectData::kNone;
    SlgIfChipMaker<SlgIfUnitChip> creator(sprite_, texture_);
    IfPartsDesc request{kUnitChipId, nullptr, nullptr, nullptr, 0};
    SlgIfChipFilters filters;
    filters.context = this;
    filters.unit = FilterAttach;
    SlgIfBuildChipList(&creator, request, attach, area, filters);
    filters.unit = nullptr;
    filters.object = FilterStronghold;
    SlgIfBuildChipList(&creator, request, stronghold, area, filters);
    request.id = kObjectChipId;
    filters.object = FilterObject;
    SlgIfBuildChipList(&creator, request, object, area, filters);
    // The builder does not fill this group. The Update call at the end does, when it finds
    // remembered enemies with state none and adds a chip for each.
    view->RemoveAllChildren();
    view->SetVisibleRows(kListWindow);
    SlgIfForEachChip<SlgIfUnitChip>(stronghold, [](SlgIfUnitChip* chip) {
        chip->RefreshObject(1);
        return true;
    });
    ClearFlags(kSkipPhase1);
    Update();
}

SlgIfUnitChip* SlgChipManager::_newChip(int16_t id) {
    return new (std::nothrow) SlgIfUnitChip(id, nullptr, sprite_, texture_);
}

SlgIfUnitChip* SlgChipManager::_findUnitChip(IfPartsGroup* group, int32_t unitId) {
    SlgIfUnitChip* found = nullptr;
    SlgIfForEachChip<SlgIfUnitChip>(group, [&](SlgIfUnitChip* chip) {
        if (chip->GetUnitId() != unitId)
            return true;
        found = chip;
        return false;
    });
    return found;
}

SlgIfUnitChip* SlgChipManager::_findObjectChip(IfPartsGroup* group, int32_t objectId) {
    SlgIfUnitChip* found = nullptr;
    SlgIfForEachChip<SlgIfUnitChip>(group, [&](SlgIfUnitChip* chip) {
        if (chip->GetObjectId() != objectId)
            return true;
        found = chip;
        return false;
    });
    return found;
}

void SlgChipManager::_post(int32_t id, bool noTarget) {
    SlgInterfaceManager* manager = SlgInterfaceManager::GetInstance();
    if (!manager)
        return;
    IfMessage m(id);
    if (noTarget)
        m.words[0].i = -1;
    manager->OnMessage(nullptr, &m);
}

// Draws a remembered chip from the record alone. Null is accepted because callers pass search
// results straight on.
void SlgChipManager::_applyUnitData(SlgIfUnitChip* chip, const SlgChipUnitData* r) {
    if (!chip)
        return;
    if (chip->GetUnitId() != r->unitId)
        chip->SetUnitId(r->unitId);
    chip->SetPosition(r->position.x, r->position.y, r->position.z);
    if (r->knockedDown)
        chip->ShowKnockedDown();
    else
        chip->ShowLastSeen();
}

// A knocked-down enemy is handled as absent even if its unit can be found, so it does not reach
// _registerAttach from here. The mark goes when the filter in SetViewArea finds the unit shown, or
// when a memento overwrites it.
void SlgChipManager::_updateUnitChip(SlgChipUnitData* r) {
    SlgUnit* unit = r->enemy && r->knockedDown ? nullptr : SlgFindUnit(r->unitId);
    if (unit)
        _updateUnitChipExist(unit, r);
    else
        _updateUnitChipNotExist(r);
}

namespace {

void logUnit(const char* format, int32_t id) {
    YqPrintf(format, int(id), unsigned(id));
}

void removeChip(IfPartsGroup* group, IfParts* chip) {
    if (group && chip)
        group->RemoveChild(chip);
}

}  // namespace

bool SlgChipManager::_addViewChip(SlgChipUnitData* r, const char* operation) {
    SlgIfUnitChip* chip = _newChip(kUnitChipId);
    if (!chip) {
        _logFailure(operation, "[%s]!failed! new returend NULL");
        return false;
    }
    view_->AddChild(chip);
    _applyUnitData(chip, r);
    return true;
}

// Reuses the chip. No RemoveChild comes first: the move relies on AddChild to take the chip out of
// its former group.
void SlgChipManager::_moveToView(SlgChipUnitData* r) {
    if (SlgIfUnitChip* chip = _findUnitChip(attach_, r->unitId)) {
        view_->AddChild(chip);
        _applyUnitData(chip, r);
    }
    _onChipDetached(r->unitId);
}

void SlgChipManager::_dropChip(SlgChipUnitData* r, IfPartsGroup* group) {
    r->state = SlgChipUnitData::kNone;
    removeChip(group, _findUnitChip(group, r->unitId));
}

// State machine for a unit that exists. Attach is tried before view, so a unit in sight wins over
// its remembered image. An enemy that becomes hidden goes from attach to view and back again when
// it reappears; a unit not marked as enemy goes from attach to none.
void SlgChipManager::_updateUnitChipExist(SlgUnit* unit, SlgChipUnitData* r) {
    const int32_t id = r->unitId;
    switch (r->state) {
        case SlgChipUnitData::kNone:
            if (_registerAttach(unit)) {
                SlgIfUnitChip* chip = _newChip(kUnitChipId);
                if (!chip) {
                    _logFailure("_updateUnitChipExist", "[%s]!failed! new returend NULL");
                    return;
                }
                attach_->AddChild(chip);
                chip->SetUnitId(id);
                _post(kMsgUnitsChanged, false);
                logUnit("[CHIM]registerd none to attach(UnitId=%d[0x%X])\n", id);
            } else if (_registerView(unit) && _addViewChip(r, "_updateUnitChipExist")) {
                logUnit("[CHIM]registerd none to view(UnitId=%d[0x%X])\n", id);
            }
            return;
        case SlgChipUnitData::kAttach:
            if (_isUnitChipShown(unit))
                return;
            if (_registerView(unit)) {
                _moveToView(r);
                logUnit("[CHIM]registerd attach to view(UnitId=%d[0x%X])\n", id);
            } else {
                _dropChip(r, attach_);
                _onChipDetached(id);
                _post(kMsgSelectionGone, true);
                _post(kMsgUnitsChanged, false);
                logUnit("[CHIM]registerd attach to none(UnitId=%d[0x%X])\n", id);
            }
            return;
        case SlgChipUnitData::kView:
            if (_registerAttach(unit)) {
                if (SlgIfUnitChip* chip = _findUnitChip(view_, id))
                    attach_->AddChild(chip);
                logUnit("[CHIM]registerd view to attach(UnitId=%d[0x%X])\n", id);
            } else if (_isUnitChipRemembered(unit, r)) {
                // Redrawn from the record on each pass, so a new position from NotifyLeaveSight
                // takes effect.
                _applyUnitData(_findUnitChip(view_, id), r);
            } else {
                _dropChip(r, view_);
                _post(kMsgSelectionGone, true);
                logUnit("[CHIM]registerd view to none(UnitId=%d[0x%X])\n", id);
            }
            return;
        default:
            _logFailure("_updateUnitChipExist", "[%s]!failed! switch error");
            return;
    }
}

// For records whose unit is gone or counts as gone. An enemy in the viewed area stays remembered
// if it was seen or knocked down; other units lose their chip.
void SlgChipManager::_updateUnitChipNotExist(SlgChipUnitData* r) {
    const int32_t id = r->unitId;
    const bool remembered = _isUnitChipRemembered(nullptr, r);
    switch (r->state) {
        case SlgChipUnitData::kNone:
            if (!remembered)
                return;
            r->state = SlgChipUnitData::kView;
            if (_addViewChip(r, "_updateUnitChipNotExist"))
                logUnit("[CHIM]registerd none to view(?UnitId=%d[0x%X])\n", id);
            return;
        case SlgChipUnitData::kAttach:
            if (remembered) {
                r->state = SlgChipUnitData::kView;
                _moveToView(r);
                _post(kMsgSelectionGone, true);
                logUnit("[CHIM]registerd attach to view(?UnitId=%d[0x%X])\n", id);
            } else {
                _dropChip(r, attach_);
                _onChipDetached(id);
                _post(kMsgSelectionGone, true);
                _post(kMsgUnitsChanged, false);
                logUnit("[CHIM]registerd attach to none(?UnitId=%d[0x%X])\n", id);
            }
            return;
        case SlgChipUnitData::kView:
            if (remembered) {
                _applyUnitData(_findUnitChip(view_, id), r);
            } else {
                _dropChip(r, view_);
                logUnit("[CHIM]registerd view to none(?UnitId=%d[0x%X])\n", id);
            }
            return;
        default:
            _logFailure("_updateUnitChipNotExist", "[%s]!failed! switch error");
            return;
    }
}

void SlgChipManager::_removeObjectChip(SlgChipObjectData* r) {
    logUnit("[CHIM]registerd attach to none(?ObjectId=%d[0x%X])\n", r->objectId);
    r->state = SlgChipObjectData::kNone;
    removeChip(object_, _findObjectChip(object_, r->objectId));
}

void SlgChipManager::_updateObjectChip(SlgChipObjectData* r) {
    if (SlgMapDataObject* o = findObject(r->objectId))
        _updateObjectChipExist(o, r);
    else
        _updateObjectChipNotExist(r);
}

// Category 15 is the one that comes and goes between calls of SetViewArea; existing objects of
// other categories stay as the filters left them.
void SlgChipManager::_updateObjectChipExist(SlgMapDataObject* o, SlgChipObjectData* r) {
    if (o->category != kCategorySideObject)
        return;
    if (r->state == SlgChipObjectData::kNone && o->area == viewArea_ && SlgIfIsOwnCategory15(o)) {
        logUnit("[CHIM]registerd none to view(ObjectId=%d[0x%X])\n", o->instanceId);
        SlgIfUnitChip* chip = _newChip(kSideObjectChipId);
        if (!chip) {
            _logFailure("_updateObjectChipExist", "[%s]!failed! new returend NULL");
            return;
        }
        object_->AddChild(chip);
        if (chip->GetObjectId() != o->instanceId)
            chip->SetObjectId(o->instanceId);
        SvVector p;
        SlgIfGetObjectChipPos(o, &p);
        chip->SetPosition(p.x, p.y, p.z);
        // Set last, so that after a failed allocation the state is still none and the next Update
        // tries again.
        r->state = SlgChipObjectData::kObject;
    } else if (r->state == SlgChipObjectData::kObject && o->area != viewArea_) {
        _removeObjectChip(r);
    }
}

void SlgChipManager::_updateObjectChipNotExist(SlgChipObjectData* r) {
    if (r->state == SlgChipObjectData::kObject)
        _removeObjectChip(r);
}

// Hides the cursor first, so that each early return below leaves it hidden. It shows again if the
// selected object has a chip in the stronghold group or the selected unit has one in the attach
// group; a remembered enemy gets no cursor.
void SlgChipManager::_updateCursor() {
    if (!cursor_)
        return;
    cursor_->SetFlag(kIfNoDraw);
    if ((mode_ & kSelectObject) && selected_ != 0) {
        if (!_findObjectChip(stronghold_, selected_))
            return;
        cursor_->ClearFlag(kIfNoDraw);
        if (cursor_->GetObjectId() == selected_)
            cursor_->RefreshObject(1);
        else
            cursor_->SetObjectIdAndRefresh(selected_, 1);
    } else if (selected_ >= 1) {
        if (!_findUnitChip(attach_, selected_))
            return;
        cursor_->ClearFlag(kIfNoDraw);
        if (cursor_->GetUnitId() == selected_)
            cursor_->UpdateFromUnit();
        else
            cursor_->SetUnitId(selected_);
    }
}

// Returns until SetViewArea has supplied the groups. The order matters: records first, then chips
// change groups, then the chips now in attach are refreshed, and the cursor comes last because it
// searches the finished groups.
void SlgChipManager::Update() {
    if (!attach_)
        return;
    // Gives each unit a record before the walk below. A new record has enemy and seen at 0, so a
    // unit not shown so far is not remembered.
    if (SlgUnitSystem* units = SlgUnitSystem::GetInstance())
        for (int32_t i = 0; i < units->GetCount(); ++i)
            if (SlgUnit* u = units->GetUnit(i))
                _getUnitData(u->GetUnitId(), true);
    // The records exist by now, so _registerAttach finds them and does not lengthen a chain during
    // this walk.
    if (table_)
        for (int32_t b = 0; b < kBuckets; ++b)
            for (SlgChipUnitData* r = &table_[b]; r; r = r->next)
                if (r->unitId != -1)
                    _updateUnitChip(r);
    SlgIfForEachChip<SlgIfUnitChip>(attach_, [](SlgIfUnitChip* chip) {
        chip->UpdateFromUnit();
        return true;
    });
    for (int32_t i = 0; i < objectCount_; ++i) {
        SlgChipObjectData* r = &objects_[i];
        _updateObjectChip(r);
        if (r->state != SlgChipObjectData::kStronghold)
            continue;
        SlgMapDataObject* o = findObject(r->objectId);
        const int8_t owner = int8_t(SlgIfGetStrongholdOwner(o));
        if (!o || owner == r->owner)
            continue;
        // With the new owner stored, the next frame compares equal, so a change from 1 to 2 posts
        // one message and not one per frame.
        r->owner = owner;
        if (SlgIfUnitChip* chip = _findObjectChip(stronghold_, r->objectId))
            chip->RefreshObject(1);
        _post(kMsgStrongholdOwner, false);
    }
    SlgIfForEachChip<SlgIfUnitChip>(object_, [](SlgIfUnitChip* chip) {
        chip->RefreshObject(0);
        return true;
    });
    _updateCursor();
}
