// Situation codes of both sides from the step's outcome, and the restart roles of players.
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

// Turns one snapshot into a situation code for the attacking and the defending side, and maps a
// player's task in the record to a restart role. The outcome type picks the branch, and the ball's
// depth zone, read after turning the ball into the attacking side's frame, refines throw-ins and
// type 19. For types 0 to 14 the previous frame's defending code decides, so frames must be
// classified in order. A null frame or a type outside 0 to 20 leaves 255 for both sides.
int32_t PkbDecision::ClassifySituation(int32_t* attacking, int32_t* defending,
                                       const PkbSnapshot* frame,
                                       const PkbSnapshot* previous) const {
    if (attacking == nullptr || defending == nullptr) {
        return 0;
    }
    int32_t a = 255, d = 255;
    if (frame == nullptr) {
        *attacking = a;
        *defending = d;
        return 1;
    }
    const int32_t type = frame->outcome.type;
    const bool shootOut = frame->period.period == 4 || frame->period.period == 5;
    const bool changed = frame->changed != 0;
    const int32_t side = frame->side == 1 ? 1 : 0;
    float ball[3];
    const float k = side == 1 ? -1.0f : 1.0f;
    ball[0] = frame->outcome.ball.position[0] * k;
    ball[1] = frame->outcome.ball.position[1];
    ball[2] = frame->outcome.ball.position[2] * k;
    const int32_t zone = GetDepthZone(ball);
    if (type >= 0 && type <= 14) {
        // The previous defending code tells which restart this play follows: type 18 gave 7, type
        // 19 gave 8 or, on the wing, 9, and type 20 gave 11. So 9 now leads to 3 and 14, or to 5
        // and 16 when the frame is marked changed. Code 10 has no branch and ends in 0 and 0.
        const int32_t before =
            previous != nullptr ? previous->decision.record.defence.situation : -1;
        if (shootOut) {
            a = 20, d = 12;
        } else if (type == 3) {
            a = 1, d = 1;
        } else if (before == 11) {
            a = 8, d = 19;
        } else if (before == 9) {
            a = changed ? 5 : 3, d = changed ? 16 : 14;
        } else if (before == 8) {
            a = changed ? 4 : 2, d = changed ? 15 : 13;
        } else if (before == 7) {
            a = changed ? 7 : 6, d = changed ? 18 : 17;
        } else {
            a = 0, d = 0;
        }
    } else if (type == 15) {
        a = 9, d = 2;
    } else if (type == 16) {
        if (zone == 3) {
            a = 12, d = 5;
            // The taker of a zone-3 throw-in may throw long.
            float region[4];
            PkbTeam* team = views_.Team(frame->teamOfSide[side]);
            if (team != nullptr && AnchorFreshRegion(region, 0, side, frame) != 0) {
                const int32_t slot = RestartTaker(side, *frame, region, 12);
                const PkbPlayer* taker =
                    slot >= 0 && slot <= 10 ? team->GetPlayerBySlot(slot) : nullptr;
                // The random number is drawn only once a taker and a clock are known, so other
                // situations leave the clock's sequence where it was.
                if (taker != nullptr && views_.clock != nullptr &&
                    taker->HasStyleCode40Factor() > views_.clock->RandFloat()) {
                    a = 13, d = 6;
                }
            }
        } else if (zone == 2) {
            a = 11, d = 4;
        } else {
            a = 10, d = 3;
        }
    } else if (type == 17) {
        a = 14, d = 0;
    } else if (type == 18) {
        a = 15, d = 7;
    } else if (type == 19) {
        if (zone >= 2) {
            const bool wing = IsOnWing(ball) != 0;
            a = wing ? 17 : 16, d = wing ? 9 : 8;
        } else {
            a = 18, d = 10;
        }
    } else if (type == 20) {
        a = shootOut ? 20 : 19, d = shootOut ? 12 : 11;
    }
    *attacking = a;
    *defending = d;
    return 1;
}

// Attackers are looked up by attack kind and defenders by defence kind: defence kind 8 gives role
// 18, attack kind 16 gives role 0. The keeper's role 17 applies only when his kind gave none.
int32_t PkbDecision::GetRestartRole(const PkbDecisionRecord* record, const PkbPair& player,
                                    const PkbSnapshot* frame) const {
    if (record == nullptr || frame == nullptr || !player.IsPlayer()) {
        return -1;
    }
    int32_t role = -1;
    if (player.side == frame->side) {
        const int32_t k = AttackKindOfSlot(record, player.side, player.slot, frame);
        role = ((k >= 8 && k <= 10) || (k >= 15 && k <= 28)) ? 0 : -1;
    } else {
        const int32_t k = DefenceKindOfSlot(record, player.side, player.slot, frame);
        if ((k >= 0 && k <= 6) || (k >= 13 && k <= 17)) {
            role = 0;
        } else if (k >= 7 && k <= 9) {
            role = 18;
        }
        if (role == -1 && player.slot == KeeperSlot(*frame, player.side)) {
            role = 17;
        }
    }
    // Last resort for either side: a player without a role still gets 0 when he marks a threat in
    // mode 0, 1, 4 or 7.
    if (role == -1) {
        const PkbThreat* t = FindThreatByMarker(player, frame, record);
        if (t != nullptr && (t->mode == 0 || t->mode == 1 || t->mode == 4 || t->mode == 7)) {
            role = 0;
        }
    }
    return role;
}
