#pragma once
// Components 8 and 6, the players' motion: the timed player entries the match logic makes of
// each play walk or run a player to his target within the time the play allows, turn him and
// choose the motion id and variant the 3D scene animates; component 6 hands both elevens'
// active players to component 8. Neither writes play records.
//
// A player's motion lives in his body record: bodyState the presentation mode last seen (-1
// after placement), bodyFloat the time in the current action, action/actionFlag the motion id
// and variant, prevAction/prevActionFlag/prevActionTime their previous copies, actionTime the
// time in the current move, placedByte the action class (255 none), bodyValue the motion
// frame, flags {at end, motion changed, restart}, position/facing the output, position2/facing2
// the start (the locomotion's current position), position3/facing3 the target, tailFloat the
// move duration, tailWords {move parameter, facing mode}, tailFloats {wait, elapsed},
// placeWord the last update time, and the queue of five entries.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/model/PkbEleven.h"

// One player entry: the 10 words of a queued body command.
struct PkbPlayerEntry {
    enum Kind : int32_t { kPlace = 0, kMove = 1, kMotion = 2, kAction = 3 };
    int32_t time;
    int32_t serial;
    int32_t late;
    int32_t line;
    int32_t kind;
    int32_t payload[5];

    static PkbPlayerEntry Place(int32_t time, float x, float z, int32_t angle);
    static PkbPlayerEntry Move(int32_t time, float x, float z, int32_t angle, int32_t parameter,
                               float frames);
    static PkbPlayerEntry Motion(int32_t time, int32_t motion, int32_t variant, float wait);
    static PkbPlayerEntry Action(int32_t time, int32_t actionClass, int32_t variant, float wait);
};
static_assert(sizeof(PkbPlayerEntry) == PkbBodyRecord::kCommandWords * 4);

// The motions the players are animated with: per motion id 0-33 its frames, root movement,
// root turn, flags (bit 0 root movement, bit 1 root turn), motion kind 0-11, loop and
// keep-variant flags; per motion kind {exact stop, loop from half length, may restart}. The
// rows come with the match's motion data; an id without a row keeps its variant, has no
// frames and no kind.
struct PkbBodyMotionRow {
    int32_t frames;
    PkbVec3 rootStart, rootEnd;
    int32_t rootTurn;
    uint8_t flags;
    int8_t kind;
    uint8_t loops;
    uint8_t keepVariant;
};
struct PkbBodyMotionKindRow {
    uint8_t exactStop, loopFromHalf, mayRestart;
};
struct PkbMotionTable {
    static constexpr int32_t kMotions = 34;
    static constexpr int32_t kKinds = 12;
    PkbBodyMotionRow rows[kMotions];
    PkbBodyMotionKindRow kinds[kKinds];
    bool present[kMotions];
};

class PkbPlayerMotion : public PkbComponent {
  public:
    static constexpr int32_t kId = 8;
    // What a step reads besides the record: the presentation mode of the player's pair, the
    // frame to reach, whether his match player exists, his speed a frame, whether he is tired
    // (stamina below 30 %) and the ball's position.
    struct Inputs {
        int32_t mode;
        int32_t now;
        bool hasPlayer;
        float speed;
        bool tired;
        PkbVec3 ball;
    };

    // Installs the motion rows (null: none). The table must outlive the component's use.
    void SetMotionTable(const PkbMotionTable* table) { table_ = table; }
    const PkbBodyMotionRow* Row(int32_t motion) const;
    int32_t KindOf(int32_t motion) const;
    // The motion id of an action class 0-25 (-1 none or outside), and whether a motion keeps
    // its variant (an id without a row does).
    static int32_t MotionOfClass(int32_t actionClass);
    bool KeepsVariant(int32_t motion) const {
        const PkbBodyMotionRow* row = Row(motion);
        return row == nullptr || row->keepVariant != 0;
    }

    static void PostEntry(PkbPlayerBody& body, const PkbPlayerEntry& entry);
    void Update(PkbPlayerBody& body, const Inputs& in);
    // The same over the match core: the player's pair, his team's player and the ball.
    void Update(PkbPlayerBody& body, int32_t side, int32_t viewMode, int32_t now);
    static void Place(PkbPlayerBody& body, int32_t time, const PkbVec3& position, int32_t angle);
    static void Begin(PkbPlayerBody& body) { body.StartHook(); }
    static void End(PkbPlayerBody& body) { body.EndHook(); }

    void StepLocomotion(PkbPlayerBody& body, const Inputs& in, float x);
    void StepAnimation(PkbPlayerBody& body, float x);

  private:
    void Apply(PkbPlayerBody& body, const PkbPlayerEntry& entry);
    const PkbMotionTable* table_ = nullptr;
};

class PkbElevenMotion : public PkbComponent {
  public:
    static constexpr int32_t kId = 6;
    void Begin(PkbStartingEleven& eleven, int32_t side);
    void End(PkbStartingEleven& eleven);
    // Both sides at a kick-off or restart: each active player at his place in the main line's
    // play of the serial (the origin, facing 0, without one).
    void PlaceForKickOff(PkbStartingEleven& eleven, int32_t side, int32_t time, int32_t serial);
    void Update(PkbStartingEleven& eleven, int32_t side, int32_t viewMode, int32_t now);
};
