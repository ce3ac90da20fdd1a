#pragma once
// "Slg Debug": the battle's debug menu. The battle system makes it under its debug group when
// a battle starts; the battle reads its settings by entry id (a missing menu or entry reads as
// off), and the menu acts on the battle through the hooks the battle installs (a missing hook
// is a missing target: the entry then does nothing). Shown and driven only while the pad focus
// is "BATTLE".
#include <cstdint>

#include "tarn/vok/DebugMenu.h"

class Task;
struct SlgDebugUnitLod;

// The battle's side of the menu; every hook may be null.
struct SlgDebugMenuHooks {
    // The acting unit's member level, -1 without an acting unit; setting it also recomputes
    // the member's hit points (no status clear).
    int32_t (*getActingLevel)();
    void (*setActingLevel)(int32_t level);
    // Sets (on) or clears the given phase-skip bits of the unit system's or the mission map's
    // task; 0 when there is no such task.
    int (*skipUnitSystem)(uint32_t bits, int on);
    int (*skipMap)(uint32_t bits, int on);
    void (*setUnitMotionStop)(int on);
    // The battle interface manager: whether it exists, its flag words 64..67, its fast-draw
    // switch and priority, and the radar's fixed-map setting.
    int (*hasInterface)();
    void (*setInterfaceFlag)(int32_t flag, int on);
    void (*setSlgActive)(int on);
    void (*setPriority)(int32_t priority);
    void (*setRadarFixed)(int on);
    // Whether battle player `player` exists and operates a unit; the live-camera player.
    int (*playerOperatesUnit)(int32_t player);
    void (*setLiveCamera)(int32_t player);
    void (*printPerformance)();
    // The battle collision server's ray-check limit (0 without the server).
    int (*setRayCheckMax)(int32_t count);
    // Forced end ("Victory" 1 / "Defeat" 0) and morale, sent as battle commands.
    void (*sendForceEnd)(int32_t victory);
    void (*sendMorale)(int32_t value);
    // The battle effect manager's three disable switches (0 without the manager).
    int (*setEffectDisable)(int on);
    // The unit system's level-of-detail settings (0 without the unit system), and their change
    // (the keys' squares are stored with them and the levels re-applied).
    int (*getUnitLod)(SlgDebugUnitLod* out);
    void (*setUnitLod)(const SlgDebugUnitLod* in);
};

struct SlgDebugUnitLod {
    int32_t levelNum[3];  // units at high, middle and low detail
    float keys[3];        // distance keys (negative)
    float motionSuspendSquared;
};
void SlgDebugMenuSetHooks(const SlgDebugMenuHooks* hooks);

class SlgDebugMenu : public DebugPadMenu {
  public:
    static constexpr int kSlotCount = 100;

    explicit SlgDebugMenu(Task* parent);
    ~SlgDebugMenu() override;

    static SlgDebugMenu* GetInstance();
    // The entry of id `id` (0..99), null when none.
    static DebugMenuItem* GetEntry(int32_t id);
    // An entry's value as an integer or a float; 0 without the menu or the entry.
    static int32_t GetInt(int32_t id);
    static float GetFloat(int32_t id);
    // The value of the entry labelled `label`; integer 0 when none.
    static DebugValue GetValueByLabel(const char* label);

    void Kill() override;
    void DebugUpdateBegin() override;
    void DebugDrawBegin() override;
    void DebugDrawEnd() override;
    // One focused frame over the pad words in Pad(): the acting unit's level, the menu's
    // origin, input, open and close, and the handled entries.
    void Step();
    DebugPadState& Pad() { return pad_; }

  private:
    void build();
    void handle(int32_t id, int32_t kind, const DebugValue& value);
    DebugMenuItem* slots_[kSlotCount] = {};
    DebugPadState pad_;
    bool drawing_ = false;
};

// The menu's two pages of unit drawing settings.
class SlgDebugUnitLodPage : public DebugMenu {
  public:
    explicit SlgDebugUnitLodPage(DebugMenuItem* parent);
    void DebugUpdateBegin() override;
};
class SlgDebugUnitDrawPage : public DebugMenu {
  public:
    explicit SlgDebugUnitDrawPage(DebugMenuItem* parent);
};
