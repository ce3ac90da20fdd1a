#pragma once
// The chip manager of the area screen ("CHIM"): a task that decides each frame which unit and
// object chips exist, in which of the screen's four list groups they hang (the units in sight,
// the strongholds, the remembered enemies, the other map objects), where they stand and which
// picture they show. It keeps a record per unit met, so that an enemy that leaves sight or is
// knocked down stays on the map at its last known place; the records go into the screen's
// memento while the screen is closed.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/sv/SvMath.h"

class IfPartsGroup;
class SlgIfUnitChip;
class SlgUnit;
class SvObject;
class SvSprite;
struct SlgMapDataObject;

struct SlgChipUnitData {
    // Chip states.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kAttach = 1;
    static constexpr int32_t kView = 2;

    int32_t unitId = -1;
    int32_t state = kNone;
    int32_t area = -1;
    int32_t enemy = 0;
    int32_t knockedDown = 0;
    int32_t seen = 0;
    SvVector position{0.0f, 0.0f, 0.0f, 1.0f};
    SlgChipUnitData* next = nullptr;

    void Reset() { *this = SlgChipUnitData(); }
};

struct SlgChipObjectData {
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kStronghold = 1;
    static constexpr int32_t kObject = 2;

    int32_t objectId = 0;
    int32_t state = kNone;
    int8_t owner = -1;
};

class SlgChipManager : public Task {
  public:
    static constexpr int32_t kBuckets = 31;
    static constexpr uint32_t kSelectObject = 0x1;

    explicit SlgChipManager(Task* parent);
    ~SlgChipManager() override;

    // Phase 1: the per-frame update.
    void Phase1Begin() override { Update(); }

    void SetResource(SvSprite* sprite, SvObject* texture);
    void SetViewArea(int32_t area, IfPartsGroup* attach, IfPartsGroup* stronghold,
                     IfPartsGroup* view, IfPartsGroup* object, SlgIfUnitChip* cursor);
    void SetSelection(int32_t unitId, int32_t objectId);
    void NotifyKnockedDown(SlgUnit* unit);
    void NotifyLeaveSight(SlgUnit* unit);
    // The records in use as one array (states none, linked in order); the caller owns it.
    void CreateMementoUnitData(SlgChipUnitData** list, int32_t* count);
    void CreateMementoObjectData(SlgChipObjectData** list, int32_t* count);
    void RestoreMementoUnitData(const SlgChipUnitData* head);
    void RestoreMementoObjectData(const SlgChipObjectData*) {}
    void SetUnitChipMarker(int32_t unitId, int32_t kind);
    void Update();

    // Without creating.
    const SlgChipUnitData* FindUnitData(int32_t unitId) { return _getUnitData(unitId, false); }
    const SlgChipObjectData* FindObjectData(int32_t objectId) { return _getObjectData(objectId); }
    int32_t GetUnitRecordCount() const { return unitCount_; }
    int32_t GetObjectCount() const { return objectCount_; }
    int32_t GetViewArea() const { return viewArea_; }
    uint32_t GetModeFlags() const { return mode_; }
    int32_t GetSelectedId() const { return selected_; }
    bool IsUpdating() const { return (GetFlags() & kSkipPhase1) == 0; }

    // The chip filters of the list builder.
    static int FilterAttach(void* manager, SlgUnit* unit);
    static int FilterStronghold(void* manager, SlgMapDataObject* object);
    static int FilterObject(void* manager, SlgMapDataObject* object);

  private:
    SlgChipUnitData* _getUnitData(int32_t unitId, bool create);
    SlgChipObjectData* _getObjectData(int32_t objectId);
    void _createUnitDataTable();
    void _deleteUnitDataTable();
    void _createObjectDataList();
    void _deleteObjectDataList();
    bool _isUnitChipShown(SlgUnit* unit) const;
    bool _isUnitChipRemembered(SlgUnit* unit, const SlgChipUnitData* record) const;
    bool _registerAttach(SlgUnit* unit);
    bool _registerView(SlgUnit* unit);
    void _applyUnitData(SlgIfUnitChip* chip, const SlgChipUnitData* record);
    void _updateUnitChip(SlgChipUnitData* record);
    void _updateUnitChipExist(SlgUnit* unit, SlgChipUnitData* record);
    void _updateUnitChipNotExist(SlgChipUnitData* record);
    void _updateObjectChip(SlgChipObjectData* record);
    void _updateObjectChipExist(SlgMapDataObject* object, SlgChipObjectData* record);
    void _updateObjectChipNotExist(SlgChipObjectData* record);
    void _updateCursor();
    // A new chip for the record in the view group; false (logged) when none can be made.
    bool _addViewChip(SlgChipUnitData* record, const char* operation);
    // The record's chip from the attach group into the view group.
    void _moveToView(SlgChipUnitData* record);
    // State none; the record's chip removed from the group.
    void _dropChip(SlgChipUnitData* record, IfPartsGroup* group);
    SlgIfUnitChip* _newChip(int16_t id);
    static SlgIfUnitChip* _findUnitChip(IfPartsGroup* group, int32_t unitId);
    static SlgIfUnitChip* _findObjectChip(IfPartsGroup* group, int32_t objectId);
    void _removeObjectChip(SlgChipObjectData* record);
    void _onChipAttached(int32_t) {}
    void _onChipDetached(int32_t) {}
    void _post(int32_t id, bool noTarget);
    void _fillFromUnit(SlgChipUnitData* record, SlgUnit* unit);
    void _logFailure(const char* operation, const char* what);

    uint32_t mode_ = 0;
    SvSprite* sprite_ = nullptr;
    SvObject* texture_ = nullptr;
    IfPartsGroup* attach_ = nullptr;
    IfPartsGroup* stronghold_ = nullptr;
    IfPartsGroup* view_ = nullptr;
    IfPartsGroup* object_ = nullptr;
    SlgIfUnitChip* cursor_ = nullptr;
    SlgChipUnitData* table_ = nullptr;
    int32_t unitCount_ = 0;
    SlgChipObjectData* objects_ = nullptr;
    int32_t objectCount_ = 0;
    int32_t selected_ = -1;
    int8_t viewArea_ = -1;
};
