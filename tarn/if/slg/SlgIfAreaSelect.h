#pragma once
// The area selection screen (screen 26): one battle area at a time as a 256 x 256 map with the
// chip manager's unit and object chips, the area-change point markers and a candidate list
// over the chips. The player cycles the areas with L and R, picks units and map objects (or an
// order's target), opens the unit list, the command list and the top menu, and ends the phase.
// While the screen is closed its memento (kind 7) keeps the area, the focus point, the end
// prompt latch and the chip records, which the manager's requests 66, 67, 74 and 75 update.
#include <cstdint>

#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgChipManager.h"
#include "tarn/if/slg/SlgIfMemento.h"
#include "tarn/if/slg/SlgIfScreen.h"

struct BmOrderEntry;

class SlgIfAreaMemento : public SlgIfMemento {
  public:
    SlgIfAreaMemento() : SlgIfMemento(kAreaSelect) {}
    ~SlgIfAreaMemento() override;
    SlgIfAreaMemento(const SlgIfAreaMemento&) = delete;
    SlgIfAreaMemento& operator=(const SlgIfAreaMemento&) = delete;

    // The record of `unitId`, appended at the end of the list when absent (null when it cannot
    // be made).
    SlgChipUnitData* FindOrAppend(int32_t unitId, bool* created);
    int32_t CountRecords() const;

    int32_t area = -1;
    SvVector point{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t endPromptLatch = 0;
    // The chip manager's array (its records linked in order), then the appended records.
    SlgChipUnitData* units = nullptr;
    int32_t unitCount = 0;
    SlgChipObjectData* objects = nullptr;
    int32_t objectCount = 0;
};

// The candidate list (part 3): its entries are the chips of the four chip groups, in the
// order units in sight, strongholds, remembered units, other objects. Up or left picks the
// previous chip and down or right the next (wrapping); other input goes to the screen.
class SlgIfAreaList : public IfPartsGroup {
  public:
    static constexpr int kGroups = 4;
    SlgIfAreaList(int16_t id, IfProduct* owner) : IfPartsGroup(id, owner, nullptr, nullptr) {}
    void SetGroup(int i, IfPartsGroup* group) {
        if (i >= 0 && i < kGroups)
            groups_[i] = group;
    }
    int Update() override;
    int HandleKeys(uint32_t pressed, uint32_t repeat);
    void SetSelected(int32_t index) override;
    int32_t GetEntryCount() override;
    IfParts* GetEntryPart(int32_t index) override;
    void Relayout() override {}

  private:
    IfPartsGroup* groups_[kGroups] = {};
};

class SlgIfAreaSelect : public SlgIfScreen {
  public:
    // Status bits of the screen.
    static constexpr uint32_t kNotUnitOrObject = 0x1;
    static constexpr uint32_t kNoValue = 0x2;
    static constexpr uint32_t kDetailFlag = 0x4;
    static constexpr uint32_t kTargetSelection = 0x8;
    static constexpr uint32_t kReady = 0x20000000u;
    // Logical pad bits.
    static constexpr uint32_t kPadCancel = 0x10;
    static constexpr uint32_t kPadConfirm = 0x20;
    static constexpr uint32_t kPadSquare = 0x80;
    static constexpr uint32_t kPadTriangle = 0x100;
    static constexpr uint32_t kPadL = 0x400;
    static constexpr uint32_t kPadR = 0x800;
    static constexpr uint32_t kPadStart = 0x1000;
    static constexpr uint32_t kPadSelect = 0x2000;
    static constexpr int kParts = 28;

    explicit SlgIfAreaSelect(SlgInterfaceManager* manager);
    ~SlgIfAreaSelect() override;

    // The one live area screen; null while none exists.
    static SlgIfAreaSelect* GetLive();

    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;
    IfProductMemo* TakeMemo() override { return CreateMemento(); }
    void SetMemo(IfProductMemo* memo) override { SetMemento(memo); }
    SlgIfAreaMemento* CreateMemento();
    void SetMemento(IfProductMemo* memo);

    int32_t GetStateWord() const override { return state_; }
    int32_t GetCurrentArea() const override { return currentArea_; }
    SlgChipManager* GetChipManager() const override { return chips_; }

    bool IsReady() const { return state_ > 3; }
    // The map view's focus point (chip map pixels); false unless built and running.
    bool GetMapFocus(SvVector* out) const;
    // A raise adds 1 (a result above 100 becomes 99); a lowering stops at 0.
    void AdjustBusy(bool up);
    // Requests 66, 67, 74 and 75 for screen 26: the memento to keep (possibly new).
    static IfProductMemo* HandleRequest(IfMessage* message, IfProductMemo* memento);

    int _requestChangeArea(int32_t area, const SvVector* point, int32_t direction);
    int _changeArea(int32_t area, const SvVector* point, int32_t direction);
    int _execMsgPad(uint32_t pressed);
    int _selectUnit(int32_t unitId);
    int _openCommandList(int32_t unitId, int32_t objectId, int32_t value);
    void _promptPhaseEnd();

    // The scroll background's wrap of one coordinate into -48..-16 (step 32).
    static float WrapBackground(float v);

    int32_t GetRequestedArea() const { return requestedArea_; }
    int32_t GetBusy() const { return busy_; }
    int32_t GetEndPromptLatch() const { return endPromptLatch_; }
    int32_t GetPromptPending() const { return promptPending_; }
    const SvVector& GetFocusPoint() const { return focus_; }
    int32_t GetMarkerSlot(int i) const { return i >= 0 && i < 5 ? markers_[i] : 0; }
    IfParts* GetPart(int i) const { return i >= 0 && i < kParts ? parts_[i] : nullptr; }
    SlgIfAreaList* GetList() const { return list_; }

  private:
    void resetAreaState();
    int handlePointMessage(IfMessage* message);
    int handleQueue(IfMessage* message, bool select);
    int execListChange();
    int selectTarget();
    int selectChip();
    // The list item under the cursor: false (logged with `operation`) without one.
    bool cursorItem(int32_t* unitId, int32_t* objectId, const char* operation);
    void cursorInfo(IfMessage* message);
    void answerPrompt(IfMessage* message);
    // A message window with the text (answered by message 19); false, logged once, when the
    // text packs do not hold it.
    bool showWindow(uint32_t textId, uint32_t flags);
    void frameUpdate();
    void updateTarget();
    void updateGuide(bool active);
    bool guideFresh();
    void setGuide(int32_t item, int32_t icon, uint32_t textId);
    void showGuide(int32_t item, bool on);
    void refreshDeclarationGuide();
    void sendParent(IfMessage* message) { sendOwner(message); }
    void sendCost(int32_t cost);
    void sendManager(IfMessage* message);
    void suppress(IfParts* p, bool on);
    int32_t unitCost(int32_t unitId) const;
    bool normalPlay() const;
    bool declared() const;
    bool setPartZeroState(int32_t state);
    void logItemNothing(const char* operation);

    int32_t state_ = 0;
    int32_t endPromptLatch_ = 0;
    SlgChipManager* chips_ = nullptr;
    int32_t promptPending_ = 0;
    int32_t queuedSelectUnit_ = -1;
    int32_t queuedSelectObject_ = 0;
    int32_t queuedFocusUnit_ = -1;
    int32_t queuedFocusObject_ = 0;
    bool queuedSelect_ = false;
    bool queuedFocus_ = false;
    SvVector focus_{0.0f, 0.0f, 0.0f, 1.0f};
    int8_t currentArea_ = -1;
    int8_t requestedArea_ = -1;
    int8_t busy_ = 0;
    uint8_t shake_ = 0;
    int32_t markers_[5] = {};
    int32_t cursorUnit_ = -1;
    int32_t cursorObject_ = 0;
    const BmOrderEntry* pendingOrder_ = nullptr;
    int32_t direction_ = 0;
    bool stopped_ = false;
    bool textLogged_ = false;
    IfParts* parts_[kParts] = {};
    SlgIfAreaList* list_ = nullptr;
    // What the guide screen was last sent, per item.
    static constexpr int kGuideItems = 10;
    struct GuideItem {
        uint32_t text = 0;
        int32_t icon = -1;
        int8_t shown = -1;
    };
    GuideItem guide_[kGuideItems];
    IfParts* guideRoot_ = nullptr;
    BmIfSpriteSet mapImage_;
};
