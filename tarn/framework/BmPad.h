#pragma once
// The game's pad reader: named axes and sticks from the analog stick or pairs of buttons,
// stick dead zones with rescaling, a filter against the stick snapping back past the centre,
// and recording or replaying of pad samples. The pad manager owns the game's readers and
// routes the live one to one of its named consumer slots.
#include <cstddef>
#include <cstdint>

#include "tarn/yq/YqPad.h"

class BmPadManager;

struct BmPadRecordSample {
    uint32_t buttons;
    int16_t axis0;
    int16_t axis1;
};
static_assert(sizeof(BmPadRecordSample) == 8);

struct BmVec4 {
    float x, y, z, w;
};

class BmPad : public YqPadClient {
  public:
    enum RecordMode : int32_t { kRecordOff = 0, kRecord = 1, kReplay = 2 };
    static constexpr int kAxisCount = 9;
    static constexpr int kStickCount = 4;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    BmPad(BmPadManager* owner, int32_t type, int port, int32_t historyLength);
    ~BmPad() override;

    int SetHistory(int32_t n);
    void Release();
    uint32_t GetButtons() override;
    void AdjustSample(YqPadSample* sample) override;

    float GetAxis(int i);
    float GetAxisHeld(int i);
    void GetStickRaw(int i, BmVec4* out);
    int GetStick(BmVec4* out, int i);

    // Installs a record or replay buffer of `count` samples (owned by the caller until Release).
    void SetRecord(BmPadRecordSample* buffer, int32_t count, int32_t mode);
    int32_t GetRecordMode() const { return recordMode_; }
    int32_t GetType() const { return type_; }
    float& DeadZone(int i) { return deadZones_[i]; }

  private:
    struct AxisMap {
        int32_t kind;  // 0 analog, 1 buttons
        int32_t plus;
        int32_t minus;
    };
    struct StickMap {
        int32_t kind;
        int32_t px, nx, py, ny;
    };
    struct History {
        BmVec4* buffer;
        int16_t lastA;
        int16_t lastB;
    };
    float sourceValue(int32_t kind, int32_t source, bool held);

    BmPadManager* owner_;
    BmPadRecordSample* record_ = nullptr;
    int32_t recordCount_ = 0;
    int32_t recordPosition_ = 0;
    int32_t recordMode_ = kRecordOff;
    int32_t type_;
    int32_t historyLength_ = 0;
    History* history_ = nullptr;
    const AxisMap* axisMap_;
    const StickMap* stickMap_;
    float deadZones_[kStickCount] = {0.01f, 0.01f, 0.01f, 0.01f};
};

class BmPadManager {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    BmPadManager();
    virtual ~BmPadManager();
    BmPadManager(const BmPadManager&) = delete;
    BmPadManager& operator=(const BmPadManager&) = delete;

    int Init(int32_t slots);
    void SetSlotName(int i, const char* name);
    int SetActiveSlot(int32_t slot);
    void SetGameSlot(int32_t slot) { gameSlot_ = slot; }
    void Release();

    BmPad* GetRoutedPad(int group) const { return routed_[group & 1]; }
    BmPad* GetUnroutedPad(int group) const { return unrouted_[group & 1]; }
    BmPad* GetIdlePad() const { return idle_; }
    // The pad slot `slot` of group g reads.
    BmPad* GetSlotPad(int group, int32_t slot) const;
    const char* GetSlotName(int i) const;
    int32_t GetSelectedSlot() const { return selected_; }
    int32_t GetGameSlot() const { return gameSlot_; }
    int32_t GetSlotCount() const { return slotCount_; }
    void SetGroupOffset(int32_t offset) { groupOffset_ = offset; }

  private:
    uint32_t tag_;
    BmPad* routed_[2] = {};
    BmPad* unrouted_[2] = {};
    BmPad* idle_ = nullptr;
    BmPad** slots_[2] = {};
    char* names_ = nullptr;
    int32_t slotCount_ = 0;
    int32_t selected_ = 0;
    int32_t gameSlot_ = -1;
    int32_t groupOffset_ = 0;
};

// The manager the application makes: nothing of its own (it frees as the manager does).
class GameApplicationPadManager final : public BmPadManager {};

extern BmPadManager* g_pBmPadManager;
// The routed pad of the group the settings choose for the boot menu (0 without a manager).
YqPadClient* BmPadManagerGetMenuPad();
