#pragma once
// The mission map (screen 29): the battle areas with the side that holds them, the strongholds
// with their owners, a mark on areas holding a headquarters stronghold, a cursor on the current
// area, the count of the local player's units deployed there against the area's limit and a
// marker cycling through the area's conditions. The owners last shown survive in a memento, so
// that a reopened map shows them first and then plays a road effect on every stronghold that
// changed hands.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class IfPartsNumber;
class SlgIfMissionMapPart;

class SlgIfMissionMap : public SlgIfScreen {
  public:
    static constexpr int32_t kStrongholds = 12;
    static constexpr uint32_t kFullColour = 0xff4060ffu;

    explicit SlgIfMissionMap(SlgInterfaceManager* manager);

    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    IfProductMemo* TakeMemo() override;
    void SetMemo(IfProductMemo* memo) override;
    int CreateInterface() override;

    int32_t GetStep() const { return step_; }
    int32_t GetStrongholdState(int32_t n) const {
        return n >= 0 && n < kStrongholds ? strongholdStates_[n] : 0;
    }
    int32_t GetConditionIndex() const { return conditionIndex_; }
    SlgIfMissionMapPart* GetMapPart() const { return map_; }
    IfPartsNumber* GetCount() const { return count_; }
    IfParts* GetCursor() const { return cursor_; }
    IfParts* GetConditionMarker() const { return marker_; }
    IfParts* GetAreaMark(int32_t area) const {
        return area >= 0 && area < 5 ? marks_[area] : nullptr;
    }
    // Road effects started so far.
    int32_t GetRoadEffects() const { return roadEffects_; }

  private:
    void initMissionMap();
    void updateInfluence(bool playEffects);
    void playRoadEffect(int32_t number);
    void updateCount(int32_t area);
    void nextCondition();
    void failed(const char* operation);

    int32_t step_ = 0;
    int32_t strongholdStates_[kStrongholds] = {};
    int32_t conditionIndex_ = -1;
    SlgIfMissionMapPart* map_ = nullptr;
    IfPartsNumber* count_ = nullptr;
    IfParts* cursor_ = nullptr;
    IfParts* marker_ = nullptr;
    IfParts* marks_[5] = {};
    int32_t roadEffects_ = 0;
};
