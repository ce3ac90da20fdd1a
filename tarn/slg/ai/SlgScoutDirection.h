#pragma once
// The scouting server's two displays of what the operated unit sees: curved ribbons in the
// battle scene from the unit's eye to each seen enemy (`SlgScoutDirection`, "SSDR"), and
// straight quads in the battle interface's map view (`SlgScoutLineSet`). Each holds seven
// slots, one per target; the colour says how the target stands towards the owner.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

struct SvTexImage;
struct SvClutImage;

// What the displays ask of the battle above this folder; unset members answer 0.
struct SlgScoutDisplayHooks {
    // The battle interface's display flag word has the bit (0x200000 scene lines, 0x40 map).
    int (*testDisplayFlag)(uint32_t bit) = nullptr;
    // The debug values: 0 hides the scout lines, 1 draws the map lines flat.
    int32_t (*debugValue)(int32_t which) = nullptr;
    // The target's state towards the owner in the SITM unit table (0 absent).
    int32_t (*unitState)(int32_t target, int32_t owner) = nullptr;
    // The map view's origin; 0 when the map part is missing.
    int (*mapOrigin)(SvVector* out) = nullptr;
    // A world position mapped into the map view, in place.
    void (*mapPosition)(SvVector* inOut) = nullptr;
};
void SlgScoutSetDisplayHooks(const SlgScoutDisplayHooks* hooks);
const SlgScoutDisplayHooks& SlgScoutGetDisplayHooks();

class SlgScoutDirection {
  public:
    static constexpr int32_t kSlots = 7;
    static constexpr int32_t kPoints = 12;
    static constexpr int32_t kVertices = 336;
    static constexpr uint32_t kStartSet = 0x1;
    static constexpr uint32_t kChanged = 0x4;

    struct Slot {
        SvVector end;
        SvVector points[kPoints];
        SvVector half;       // horizontal half-width
        SvVector startSide;  // vertical width, start side
        SvVector endSide;    // vertical width, end side
        float width;
        int32_t target;
        int32_t kind;  // 1: the target sees the owner
        int32_t dirty;
        int32_t widthTimer;
        int32_t swingTimer;
        uint8_t alpha[kPoints];
        int32_t widthReady;
    };

    SlgScoutDirection();
    virtual ~SlgScoutDirection() = default;

    // A different owner clears the used slots and the start.
    void SetOwner(int32_t unitId);
    // Nothing for null, camera mode 1 or a start within 0.2 of the set one; else the timers
    // are renumbered.
    void SetStart(const SvVector* position, int32_t cameraMode);
    void SetLineInfo(int32_t kind, int32_t target, const SvVector* end);
    // The owner's id clears everything; a target's frees its slot.
    void RemoveLine(int32_t unitId);
    // Phase 4: the running timers count down; the curve is rebuilt on each step, the swing and
    // the widths when their timer ends.
    void Update();
    // Into the open batch environment (batch kind 1, blend mode 4); the vertices written.
    int32_t Draw(const SvTexImage* image, const SvClutImage* clut);
    const SvTexturedVertex* GetVertices() const { return vertices_; }

    const Slot& GetSlot(int32_t i) const { return slots_[i]; }
    int32_t GetUsed() const { return used_; }
    int32_t GetOwner() const { return owner_; }
    uint32_t GetFlags() const { return flags_; }
    void SetDrawing(int32_t on) { drawing_ = on; }
    int32_t IsDrawing() const { return drawing_; }

  private:
    Slot* choose(int32_t target);
    void clearSlots();
    void startTimers(Slot& s);
    void renumber();
    void rebuild(Slot& s);
    void swing(Slot& s);
    void widths(Slot& s);

    uint32_t tag_;
    uint32_t flags_ = 0;
    uint32_t creator_ = 0;
    SvTexturedVertex vertices_[kVertices] = {};
    Slot slots_[kSlots];
    SvVector start_ = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t used_ = 0;
    int32_t owner_ = -1;
    int32_t drawing_ = 0;
};

class SlgScoutLineSet {
  public:
    static constexpr int32_t kSlots = 7;

    struct Slot {
        SvVector end;
        SvVector half;
        int32_t target;
        int32_t kind;
    };

    SlgScoutLineSet();

    void SetOwner(int32_t unitId);
    // Nothing for null or within 0.2; else every slot is rebuilt.
    void SetStart(const SvVector* position);
    void SetLine(int32_t kind, int32_t target, const SvVector* end);
    void RemoveLine(int32_t unitId);
    // The quads of the used slots in the map view; the vertices written.
    int32_t Draw(const SvTexImage* image, const SvClutImage* clut);
    const SvTexturedVertex* GetVertices() const { return vertices_; }

    const Slot& GetSlot(int32_t i) const { return slots_[i]; }
    int32_t GetUsed() const { return used_; }
    int32_t GetOwner() const { return owner_; }
    void SetDrawing(int32_t on) { drawing_ = on; }
    int32_t IsDrawing() const { return drawing_; }

  private:
    Slot* choose(int32_t target);
    void rebuild(Slot& s);

    SvTexturedVertex vertices_[28] = {};
    Slot slots_[kSlots];
    int32_t owner_ = -1;
    SvVector start_ = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t used_ = 0;
    float depth_ = -950.0f;
    int32_t drawing_ = 0;
};
