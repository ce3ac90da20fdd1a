#pragma once
// The scene controller's main context, a value member of the match core: the five match heaps
// it plays the scenes with, its state and the start record the presentation gave it. The scene
// scripts (standard/gmsc, above the engine) own the scenes themselves: they install their
// operations here; until they do, the context keeps its heaps, state and start record and
// plays nothing.
#include <cstdint>

class CHeap;
struct PkbMatchSetup;
struct PkbPlayRecord;

// What the presentation start hands the scene context: three presentation words and two
// 12-byte presentation blocks (passed through unread), the set-up and both squad images.
struct PkbSceneStart {
    int32_t words[3] = {};
    const PkbMatchSetup* setup = nullptr;
    const void* squadImages[2] = {};
    uint8_t blocks[2][12] = {};
};

class PkbSceneContext {
  public:
    static constexpr int32_t kHeaps = 5;
    // 0 constructed, 1 created for a match (GmscControl::Create), 0 again once ended.
    enum State : int32_t { kIdle = 0, kCreated = 1 };

    // The scene library's side: construction with the heaps, creation from a start record,
    // the end of a match, and destruction. Any may be null.
    struct Hooks {
        void (*init)(PkbSceneContext& context) = nullptr;
        void (*create)(PkbSceneContext& context, const PkbSceneStart& start) = nullptr;
        void (*end)(PkbSceneContext& context) = nullptr;
        void (*destroy)(PkbSceneContext& context) = nullptr;
    };
    static void SetHooks(const Hooks& hooks) { HooksRef() = hooks; }

    PkbSceneContext() = default;
    PkbSceneContext(const PkbSceneContext&) = delete;
    PkbSceneContext& operator=(const PkbSceneContext&) = delete;
    ~PkbSceneContext() {
        if (HooksRef().destroy != nullptr)
            HooksRef().destroy(*this);
    }

    // Construction with the five match heaps (null where a heap is missing).
    void Init(CHeap* const heaps[kHeaps]) {
        for (int32_t i = 0; i < kHeaps; ++i)
            heaps_[i] = heaps[i];
        state_ = kIdle;
        if (HooksRef().init != nullptr)
            HooksRef().init(*this);
    }
    void Create(const PkbSceneStart& start) {
        start_ = start;
        state_ = kCreated;
        if (HooksRef().create != nullptr)
            HooksRef().create(*this, start);
    }
    // Ends a created context; nothing when it is not created.
    void End() {
        if (state_ != kCreated)
            return;
        if (HooksRef().end != nullptr)
            HooksRef().end(*this);
        state_ = kIdle;
    }

    int32_t GetState() const { return state_; }
    CHeap* GetHeap(int32_t i) const { return (i >= 0 && i < kHeaps) ? heaps_[i] : nullptr; }
    const PkbSceneStart& GetStart() const { return start_; }
    // The scene library's own data for this context.
    void* library = nullptr;

  private:
    static Hooks& HooksRef() {
        static Hooks hooks;
        return hooks;
    }
    CHeap* heaps_[kHeaps] = {};
    int32_t state_ = kIdle;
    PkbSceneStart start_;
};

// The remainder of a by m floored at 0, as the scene rules take their serials.
inline int32_t PkbFlooredMod(int32_t a, int32_t m) {
    const int32_t r = a % m;
    return r > 0 ? r : 0;
}

// The chosen scene record of scene selection: what the stretch of plays shows and who is in
// it. The searches that fill it from the plays are the scene selection's; playback reads the
// kind, the flags, the details and the start serial.
struct PkbSceneChoice {
    // A player named by a reaction cue of the stretch: detail A, B (attacking team), C, D.
    struct Detail {
        uint8_t valid = 0;
        int32_t cueCode = -1;
        int32_t slot = -1;
        int32_t member = -1;  // squad index
        int32_t side = -1;
        int32_t team = -1;
        uint8_t detailClass = 0;  // 1..4 for A..D
        uint8_t style = 0;
    };
    uint8_t valid = 0;
    int8_t kind = 0;  // 0 open play, 1, 2, 4 openings, 3 shoot-out, 5..14 set pieces, 15 chance
    int32_t attackingTeam = -1;
    int32_t teamOfSide0 = -1;
    int32_t opening = 0;
    int32_t startSerial = -1;
    int32_t endSerial = -1;
    int32_t playersAhead[2] = {};
    int32_t ballCell[2] = {};
    uint8_t goal = 0;
    uint8_t details = 0;
    uint8_t gate = 0;
    uint8_t bigChance = 0;
    int32_t openingDetail = 0;
    int32_t shotSerial = -1;
    Detail detail[4];
    int32_t refs[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // R1..R9, squad indices
    int32_t stoppageBased = 0;
    int32_t sceneId = -1;  // 0..27
    // Attacking, defending, crowd, attacking B, defending D, spare, big chance, action level,
    // special-action value.
    uint8_t styles[9] = {0, 0, 0, 0, 0, 0, 255, 0, 0};
    const PkbPlayRecord* startPlay = nullptr;
    const PkbPlayRecord* endPlay = nullptr;
    // The start play's line-up slots of the attacking team, then of the other team.
    struct Cell {
        uint8_t onPitch = 0;
        int32_t x = 0;
        int32_t z = 0;
    };
    Cell cells[2][11];
};
