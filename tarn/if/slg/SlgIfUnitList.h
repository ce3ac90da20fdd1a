#pragma once
// The unit list (screens 22-24): a scrolling list of units, reserve members or strongholds to
// pick one from. Screen 22 browses four tabs (own units, the other side's, strongholds, reserve
// members) and hands a choice to the area selection; screen 23 lists the local player's reserve
// for reinforcement, screen 24 the local side's units. The list holds at most 128 entries. The
// information button shows the entry under the cursor on screen 50, which follows the cursor
// until cancel or a choice closes it.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class BmMember;

class SlgIfUnitList : public SlgIfScreen {
  public:
    static constexpr int32_t kMaxEntries = 128;
    static constexpr int32_t kVisibleRows = 8;
    static constexpr uint32_t kFlagNotFound = 0x1;
    static constexpr uint32_t kFlagExtra = 0x2;
    static constexpr uint32_t kFlagGreyed = 0x4;
    static constexpr uint32_t kPadTabBack = 0x4;
    static constexpr uint32_t kPadTabNext = 0x8;
    static constexpr uint32_t kPadInfo = 0x80;
    static constexpr uint32_t kPadUp = 0x1;
    static constexpr uint32_t kPadDown = 0x2;
    static constexpr uint32_t kPadCancel = 0x10;
    static constexpr uint32_t kPadDecide = 0x20;
    static constexpr uint32_t kPadPick = 0x100;

    struct Entry {
        int32_t number = 0;
        int32_t owner = -1;
        int32_t operatorNo = -1;
        uint32_t flags = 0;
        int32_t unitId = -1;
        int32_t memberId = -1;
        int32_t instanceId = 0;
        int32_t cost = 0;
        int32_t strongholdId = 0;  // a stronghold's record word 1, its listing order
        bool vehicle = false;      // a vehicle member
    };

    SlgIfUnitList(SlgInterfaceManager* manager, int32_t screenId);

    int OnMessage(IfParts* sender, IfMessage* message) override;

    void Fill(int32_t type);
    int HandlePad(uint32_t pressed, uint32_t repeat);
    int32_t GetListType() const { return listType_; }
    int32_t GetCount() const { return count_; }
    int32_t GetCursor() const { return cursor_; }
    int32_t GetTop() const { return top_; }
    const Entry* GetEntry(int32_t i) const { return i >= 0 && i < count_ ? &entries_[i] : nullptr; }
    // The text id of the last refusal (0 none).
    uint32_t GetLastRefusal() const { return refusal_; }
    // The information screen this list opened (50), or 0.
    int32_t GetDetail() const { return detail_; }

  private:
    // The parts of layout 7 of the battle model, when it holds one.
    void build();
    void switchTab(int32_t step);
    BmMember* memberOf(const Entry& e) const;
    void openDetail();
    void sendDetail();
    void closeDetail();
    void placeMark();
    bool add(const Entry& e);
    // A member entry of the player `owner` (its number), greyed by the list's rules.
    bool addMember(const BmMember* m, int32_t owner, int32_t type, uint32_t flags);
    // The members of the local side's players whose class flags hold 0x20000.
    int32_t collectExtras(const BmMember** out, int32_t* owners) const;
    uint32_t refusalOf(const Entry& e) const;
    // Screen 23 with a chosen stronghold that takes no vehicles.
    bool vehiclesRefused() const;
    void moveCursor(int32_t to);
    void report(int32_t id, int32_t value, const Entry* e);
    void close();

    int32_t listType_ = 0;
    int32_t selectArea_ = -1;
    int32_t selectObject_ = 0;
    int32_t restoreUnit_ = -1;
    int32_t restoreObject_ = 0;
    Entry entries_[kMaxEntries];
    int32_t count_ = 0;
    int32_t cursor_ = -1;
    int32_t top_ = 0;
    uint32_t refusal_ = 0;
    int32_t detail_ = 0;
};
