/*
 * Moves a player's body record through its queue of timed entries and picks the motion that fits
 * how it travels. Entries are built and posted as plain words. Update takes them in queue order,
 * steps locomotion up to an entry's time, applies the entry and then steps the animation. Once the
 * queue is empty, one last pass runs up to the present. Locomotion works on position2 and facing2,
 * heading for position3 and facing3, while the animation step derives position and the shown
 * facing from them. The flags in the record tie the two steps together: flags[1] marks a changed
 * motion, flags[2] a changed kind, and flags[0] an animation on its last frame. The eleven's
 * methods run the same work over the slots of a team.
 */
#include "standard/pkb/PkbPlayerMotion.h"

#include <cmath>
#include <cstring>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/model/PkbCommandQueue.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

namespace {

// Angles are 16-bit: 65536 units make a full turn, so a radian is 65536 / 2 pi units and a quarter
// turn is 16384.
constexpr float kUnitsPerRadian = 10430.378f;
// About 10 degrees (1819 / 65536 x 360), compared with the turn of a single step.
constexpr int32_t kBigTurn = 1819;

// Action class to motion id (-1 none).
constexpr int8_t kClassMotion[26] = {14, 9,  16, 15, 17, 18, 28, 27, 29, 30, 8, 7, -1,
                                     -1, -1, -1, 12, 5,  31, 32, 0,  1,  2,  3, 4, 6};
// Motion ids by quarter turn between the travel direction and the facing.
constexpr int32_t kSetA[4] = {20, 21, 19, 22};
// The four sets share their column order, so a column found in one set can index another.
constexpr int32_t kSetB[4] = {16, 17, 15, 18};
constexpr int32_t kSetC[4] = {24, 25, 23, 26};
constexpr int32_t kSetD[4] = {28, 29, 27, 30};

// A signed 16-bit angle difference.
int32_t Diff16(int32_t a, int32_t b) {
    // Wraps to the shorter way round: 100 less 65436 gives 200, not -65336. The detour through
    // unsigned types keeps the low 16 bits before the sign is read.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(a - b) & 0xffffu));
}
// The arguments are x first, so heading 0 points along +z and 16384 along +x.
int32_t HeadingOf(float dx, float dz) {
    return static_cast<int32_t>(std::atan2(dx, dz) * kUnitsPerRadian);
}
float FlatDistance(float ax, float az, float bx, float bz) {
    const float dx = bx - ax;
    const float dz = bz - az;
    return std::sqrt(dx * dx + dz * dz);
}
// Finds the quarter-turn column a motion came from, so that a stop can go on in the same
// direction; -1 when the motion is not in the set.
int32_t ColumnOf(const int32_t (&set)[4], int32_t motion) {
    for (int32_t i = 0; i < 4; ++i) {
        if (set[i] == motion) {
            return i;
        }
    }
    return -1;
}

}  // namespace

PkbPlayerEntry PkbPlayerEntry::Place(int32_t time, float x, float z, int32_t angle) {
    return {time, -1, 0, 0, kPlace, {PkbFloatWord(x), PkbFloatWord(z), angle, 0, 0}};
}

// Floats travel in the integer payload as words and are read back in Apply, so the payload order
// here and there must stay the same.
PkbPlayerEntry PkbPlayerEntry::Move(int32_t time, float x, float z, int32_t angle,
                                    int32_t parameter, float frames) {
    return {time,  -1,
            0,     0,
            kMove, {PkbFloatWord(x), PkbFloatWord(z), angle, parameter, PkbFloatWord(frames)}};
}

PkbPlayerEntry PkbPlayerEntry::Motion(int32_t time, int32_t motion, int32_t variant, float wait) {
    return {time, -1, 0, 0, kMotion, {motion, variant, PkbFloatWord(wait), 0, 0}};
}

// Class and variant are cut to a byte because Apply stores them in byte fields; a class of -1
// would arrive as 255, which has no motion.
PkbPlayerEntry PkbPlayerEntry::Action(int32_t time, int32_t actionClass, int32_t variant,
                                      float wait) {
    return {time, -1,      0,
            0,    kAction, {actionClass & 0xff, variant & 0xff, PkbFloatWord(wait), 0, 0}};
}

int32_t PkbPlayerMotion::MotionOfClass(int32_t actionClass) {
    return actionClass >= 0 && actionClass < 26 ? kClassMotion[actionClass] : -1;
}

// Null covers a missing table, an id out of range and a row marked as not present, so callers may
// pass -1 or any stored motion id. KindOf turns that null into -1.
const PkbBodyMotionRow* PkbPlayerMotion::Row(int32_t motion) const {
    if (table_ == nullptr || motion < 0 || motion >= PkbMotionTable::kMotions ||
        !table_->present[motion]) {
        return nullptr;
    }
    return &table_->rows[motion];
}

int32_t PkbPlayerMotion::KindOf(int32_t motion) const {
    const PkbBodyMotionRow* row = Row(motion);
    return row != nullptr ? row->kind : -1;
}

// An entry of unknown kind or a body without a record is dropped without a report. Action entries
// are posted with their own queue flag.
void PkbPlayerMotion::PostEntry(PkbPlayerBody& body, const PkbPlayerEntry& entry) {
    PkbBodyRecord* r = body.GetRecord();
    if (r == nullptr || entry.kind < 0 || entry.kind > 3) {
        return;
    }
    int32_t words[PkbBodyRecord::kCommandWords];
    // The entry is copied word for word and Update copies it back the same way, so its layout must
    // match the command words of the record.
    std::memcpy(words, &entry, sizeof words);
    PkbQueuePost(body, r->commands, r->commandCount, words, entry.kind == PkbPlayerEntry::kAction);
}

// Goes straight to the body and does not pass through the command queue.
void PkbPlayerMotion::Place(PkbPlayerBody& body, int32_t time, const PkbVec3& position,
                            int32_t angle) {
    body.Place({time, {position.x, position.y, position.z}, angle});
}

// Gathers what the step needs from the match core, the team and the ball, then hands over to the
// overload that works on those inputs alone. Without a core, a record or a slot flag the body is
// left as it is, its queue included.
void PkbPlayerMotion::Update(PkbPlayerBody& body, int32_t side, int32_t viewMode, int32_t now) {
    (void)viewMode;
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    const int32_t slot = body.GetSlot();
    if (core == nullptr || body.GetRecord() == nullptr || body.GetSlotFlag() == 0) {
        return;
    }
    // Mode -1 leaves the body's state unchanged; it stays so when there is no situation record or
    // the side or slot is out of range.
    Inputs in{-1, now, false, 0.0f, false, {}};
    const PkbSituationRecord* s = core->GetSituation()->GetRecord();
    if (s != nullptr && side >= 0 && side <= 1 && slot >= 0 && slot <= 10) {
        // The pairs start with one row that is skipped, then come 11 rows a side: side 1, slot 3
        // reads row 15.
        in.mode = s->slotPairs[1 + side * 11 + slot][0];
    }
    const PkbStartingEleven* eleven = body.GetEleven();
    PkbTeam* team = eleven != nullptr ? eleven->GetTeam() : nullptr;
    if (const PkbPlayer* player = team != nullptr ? team->GetPlayerBySlot(slot) : nullptr) {
        in.hasPlayer = true;
        in.speed = player->GetMotion(0);  // top speed a frame
        in.tired = player->IsTired();
    }
    if (const PkbBallRecord* ball = core->GetBall()->GetRecord()) {
        in.ball = {ball->position[0], ball->position[1], ball->position[2]};
    }
    Update(body, in);
}

// Each pass handles one entry, or the stretch up to the present when none is left. The step before
// an entry still uses the old target, since the entry is applied only after it.
void PkbPlayerMotion::Update(PkbPlayerBody& body, const Inputs& in) {
    PkbBodyRecord* r = body.GetRecord();
    if (r == nullptr) {
        return;
    }
    const int32_t previousMode = r->bodyState;
    if (in.mode >= 0) {
        if (in.mode != r->bodyState) {
            // A zero bodyFloat makes StepLocomotion start the action's motion afresh, so a change
            // of mode restarts it.
            r->bodyFloat = 0.0f;
            if (in.mode == 0) {
                r->actionTime = 0.0f;
            }
        }
        r->bodyState = in.mode;
    }
    for (int32_t pass = 0; pass < PkbBodyRecord::kCommands; ++pass) {
        const bool has = r->commandCount > 0;
        PkbPlayerEntry entry{};
        if (has) {
            std::memcpy(&entry, r->commands[0], sizeof entry);
            if (entry.kind < 0 || entry.kind > 3) {
                // Entries move up when the first is removed, so index 0 is the next one; an entry
                // of unknown kind uses up a pass.
                body.RemoveCommand(0);
                continue;
            }
        }
        const int32_t g = has ? entry.time : in.now;
        // Place and motion entries take effect at once: setting the clock to their time first
        // makes the step below 0 frames long. Move and action entries let the player travel up to
        // their time.
        if (has && entry.kind != PkbPlayerEntry::kMove && entry.kind != PkbPlayerEntry::kAction) {
            r->placeWord = g;
        }
        float x = 0.0f;
        if (r->bodyState != 0) {
            // Outside state 0 nothing is stepped, but the clock keeps up, so that a return to
            // state 0 does not replay the time in between.
            r->placeWord = g;
        } else {
            r->flags[1] = 0;
            r->flags[2] = 0;
            const int32_t motion = r->action;
            const int32_t variant = r->actionFlag;
            const int32_t kind = KindOf(motion);
            x = static_cast<float>(g - r->placeWord);
            StepLocomotion(body, in, x);
            // The change is measured against the motion and variant read before the step. Coming
            // out of mode 1 counts as a change on the first pass even when both are the same.
            if (r->action != motion || r->actionFlag != variant ||
                (pass == 0 && previousMode == 1)) {
                body.CommitAction();
                r->flags[1] = 1;
                if (KindOf(r->action) != kind) {
                    r->flags[2] = 1;
                }
            }
            // The clock advances by the frames stepped. With the clock at 100 and an entry at 104,
            // x is 4 and the next pass starts from 104.
            r->placeWord += static_cast<int32_t>(x);
        }
        if (has) {
            Apply(body, entry);
            body.RemoveCommand(0);
        }
        // Runs after Apply, so a motion entry's flags already restart the animation in this pass.
        if (r->bodyState == 0) {
            StepAnimation(body, x);
        }
        if (!has) {
            break;
        }
    }
    body.ClearCommands();
}

void PkbPlayerMotion::Apply(PkbPlayerBody& body, const PkbPlayerEntry& e) {
    PkbBodyRecord& r = *body.GetRecord();
    switch (e.kind) {
        // Current place and target are made equal and the duration and elapsed time zero, so no
        // travel is left over from an earlier move.
        case PkbPlayerEntry::kPlace: {
            const float x = PkbWordFloat(&e.payload[0]);
            const float z = PkbWordFloat(&e.payload[1]);
            r.position2[0] = r.position3[0] = x;
            r.position2[1] = r.position3[1] = 0.0f;
            r.position2[2] = r.position3[2] = z;
            r.facing2 = r.facing3 = e.payload[2];
            r.tailFloat = 0.0f;
            r.tailFloats[1] = 0.0f;
            break;
        }
        // Only the target changes; the player goes on from where he is. Zeroing the wait lets the
        // move begin at once, and zeroing the elapsed time gives it the whole duration.
        case PkbPlayerEntry::kMove:
            r.position3[0] = PkbWordFloat(&e.payload[0]);
            r.position3[1] = 0.0f;
            r.position3[2] = PkbWordFloat(&e.payload[1]);
            r.facing3 = e.payload[2];
            r.tailWords[0] = e.payload[3];
            r.tailFloat = PkbWordFloat(&e.payload[4]);
            r.tailFloats[0] = 0.0f;
            r.tailFloats[1] = 0.0f;
            break;
        case PkbPlayerEntry::kMotion:
            // Raising both flags makes the animation start from its first frame even if the same
            // motion was already playing.
            body.SetAction(e.payload[0], e.payload[1]);
            r.tailFloats[0] = PkbWordFloat(&e.payload[2]);
            r.flags[1] = 1;
            r.flags[2] = 1;
            r.actionTime = 0.0f;
            break;
        case PkbPlayerEntry::kAction:
            // Only the class, variant and wait are noted here; the next StepLocomotion turns the
            // class into a motion.
            r.placedByte = static_cast<uint8_t>(e.payload[0]);
            r.actionFlag = static_cast<uint8_t>(e.payload[1]);
            r.tailFloats[0] = PkbWordFloat(&e.payload[2]);
            break;
        default:
            break;
    }
}

// Works in three stages: start the motion of the action class, move toward the target for x
// frames, then choose motion and facing from the distance covered. The first stage also runs for a
// step of 0 frames or without a player.
void PkbPlayerMotion::StepLocomotion(PkbPlayerBody& body, const Inputs& in, float x) {
    PkbBodyRecord& r = *body.GetRecord();
    // The action's motion.
    const int32_t actionClass = r.placedByte;
    const int32_t b = actionClass < 26 ? kClassMotion[actionClass] : -1;
    if (b >= 0 && b < PkbMotionTable::kMotions) {
        const PkbBodyMotionRow* row = Row(b);
        const bool keeps = row == nullptr || row->keepVariant != 0;
        // A row that keeps its variant, or a missing row, takes the previous action's variant in
        // place of the new one.
        const int32_t variant = keeps ? r.prevActionFlag : r.actionFlag;
        const int32_t kindB = KindOf(b);
        const bool restarts = kindB >= 0 && table_->kinds[kindB].mayRestart != 0;
        // The motion starts when no time has passed since the mode changed, or on every step for a
        // kind that may restart. Otherwise the motion under way goes on and at most its variant
        // changes.
        if (r.bodyFloat == 0.0f || restarts) {
            body.SetAction(b, variant);
            r.actionTime = 0.0f;
        } else {
            const PkbBodyMotionRow* current = Row(r.action);
            if (current == nullptr || current->keepVariant != 0) {
                r.actionFlag = static_cast<uint8_t>(variant);
            }
        }
    }
    r.bodyFloat += x;
    if (x <= 0.0f || !in.hasPlayer) {
        return;
    }
    const float x0 = x;
    const int32_t kindNow = KindOf(r.action);
    const PkbBodyMotionRow* rowNow = Row(r.action);
    float m = in.speed;
    // A player already in a running kind needs only 80% of his top speed to stay in it. At 1.0 a
    // frame he starts running at 1.0 and drops out below 0.8, which stops the motion flickering
    // around one limit.
    if (kindNow == 5 || kindNow == 6) {
        m *= 0.8f;
    }
    const float startX = r.position2[0];
    const float startZ = r.position2[2];
    const int32_t startAngle = r.facing2;
    const float moveBefore = r.actionTime;
    float px = startX;
    float pz = startZ;
    int32_t wanted = startAngle;
    const int32_t facingMode = r.tailWords[1];
    auto towardBall = [&](float fromX, float fromZ) {
        // On top of the ball the direction has no meaning, so the facing at the start of the step
        // is kept.
        if (FlatDistance(fromX, fromZ, in.ball.x, in.ball.z) < 0.1f) {
            return startAngle;
        }
        return HeadingOf(in.ball.x - fromX, in.ball.z - fromZ);
    };
    // A wait holds the player in his motion.
    float& wait = r.tailFloats[0];
    if (wait != 0.0f) {
        // A wait of -1 lasts the whole motion; without a table row that is 0 frames and it ends at
        // once.
        const float w =
            wait == -1.0f ? static_cast<float>(rowNow != nullptr ? rowNow->frames : 0) : wait;
        r.actionTime += x;
        if (r.actionTime < w) {
            return;
        }
        // Only the frames beyond the wait are left for travel: a wait of 10 with 8 frames done and
        // a step of 5 leaves 3. Less than half a frame is not worth moving for.
        x = r.actionTime - w;
        wait = 0.0f;
        r.actionTime = 0.0f;
        if (x < 0.5f) {
            return;
        }
    }
    float rate = 1.0f;
    bool running = false;
    bool arrived = false;
    const float duration = r.tailFloat;
    float& elapsed = r.tailFloats[1];
    const float tx = r.position3[0];
    const float tz = r.position3[2];
    // With half a frame or less of the duration left, the move counts as over and the player is
    // put on the target below.
    if (duration - elapsed > 0.5f) {
        const float d = FlatDistance(px, pz, tx, tz);
        // Already on the target, in effect. This also keeps d above zero in the other branch,
        // which divides by it.
        if (d < 0.05f * x) {
            px = tx;
            pz = tz;
            wanted = facingMode == 2 ? towardBall(px, pz) : r.facing3;
            if (x > 0.5f) {
                // Scales the elapsed time so that the whole duration is used up: with duration 30
                // and x 2 the rate is 15, and 15 x 2 ends the move.
                rate = duration / x;
            }
            x -= 1.0f;
            r.actionTime = 0.0f;
            arrived = true;
        } else {
            const float left = duration - elapsed;
            // Spreads the remaining distance evenly over the remaining frames: 10 to go in 20
            // frames gives 1 for a step of 2. The floor of 0.06 a frame keeps a slow move from
            // creeping.
            const float step = std::max(d * x / left, 0.06f * x);
            float after = 0.0f;
            if (d - step < 0.05f) {
                // The frames past the end of the move are spent at the target; the value is
                // negative when the floor speed brought him there early.
                after = x - left;
                r.actionTime = 0.0f;
                arrived = true;
            } else {
                r.actionTime += x;
            }
            px += (tx - px) * (step / d);
            pz += (tz - pz) * (step / d);
            running = step >= m * x;
            if (facingMode == 1) {
                wanted = HeadingOf(px - startX, pz - startZ);
            } else if (facingMode == 0) {
                wanted = r.facing3;
            } else {
                wanted = towardBall(px, pz);
            }
            x = after;
        }
    } else {
        arrived = true;
    }
    if (arrived && x > 0.0f) {
        px = tx;
        pz = tz;
        wanted = facingMode == 2 ? towardBall(px, pz) : r.facing3;
        r.actionTime += x;
    }
    // The motion and facing.
    const float dx = px - startX;
    const float dz = pz - startZ;
    const float moved = std::sqrt(dx * dx + dz * dz);
    const bool exact = kindNow >= 0 && table_->kinds[kindNow].exactStop != 0;
    // Standing means at least half a frame was left at the target, or he hardly moved. Kinds
    // marked for an exact stop must not have moved at all.
    const bool standing = x >= 0.5f || (exact ? moved <= 0.0f : moved <= 0.05f);
    // Set by the animation step before this one, so it tells whether the last frame had been
    // reached when this step began.
    const bool atEnd = r.flags[0] != 0;
    // Spreads a turn over the first 8 frames of a motion. At 4 frames in, with a step of 1 and
    // 4000 units to turn, a quarter is made, 1000; once the step covers what is left, the facing
    // is the wanted one.
    auto turned = [&](float sinceStart) {
        const float w = 8.0f - sinceStart;
        if (w < x0 + 0.5f) {
            return wanted;
        }
        return startAngle +
               static_cast<int32_t>(static_cast<float>(Diff16(wanted, startAngle)) * x0 / w);
    };
    const float sameWindow = moveBefore;
    const int32_t stepTurn = Diff16(turned(sameWindow), startAngle);
    const bool bigTurn = stepTurn > kBigTurn || stepTurn < -kBigTurn;
    int32_t motion = r.action;
    int32_t variant = r.actionFlag;
    int32_t angle = startAngle;
    if (standing) {
        int32_t column;
        if (kindNow == 5) {
            // A run ends in the stopping motion of the same column: motion 17 is column 1 of its
            // set and leads to 25. An unknown motion falls back to 24.
            column = ColumnOf(kSetB, motion);
            motion = column >= 0 ? kSetC[column] : 24;
            // Going on in the same motion uses the turn window already begun; a new motion gets a
            // full one of 8 frames. The branches below follow the same rule.
            angle = turned(motion == r.action ? sameWindow : 0.0f);
        } else if (kindNow == 6) {
            column = ColumnOf(kSetA, motion);
            motion = column >= 0 ? kSetC[column] : 24;
            angle = turned(motion == r.action ? sameWindow : 0.0f);
        } else if (kindNow == 7 && !atEnd) {
            // This kind plays to its last frame before another standing motion may replace it.
            angle = turned(sameWindow);
        } else if (in.tired) {
            if (kindNow == 1) {
                motion = 12;
            } else if (kindNow == 2) {
                motion = atEnd ? 12 : motion;
            } else {
                motion = 11;
            }
        } else if (actionClass == 0) {
            if (bigTurn) {
                // The step that enters motion 24 keeps the old facing; the turn begins with the
                // step after it.
                angle = r.action == 24 ? turned(sameWindow) : startAngle;
                motion = 24;
            } else {
                motion = 14;
                angle = turned(r.action == 14 ? sameWindow : 0.0f);
            }
        } else if (actionClass == 17) {
            if (bigTurn && r.action == 5 && r.actionTime >= 3.0f) {
                motion = 24;
            } else {
                motion = 5;
                angle = turned(r.action == 5 ? sameWindow : 0.0f);
            }
        } else if (actionClass == 18 || (actionClass >= 20 && actionClass <= 25)) {
            // These classes hold their own motion while standing, without turning, and keep their
            // variant below.
            motion = kClassMotion[actionClass];
        } else if (bigTurn) {
            angle = r.action == 28 ? turned(sameWindow) : startAngle;
            motion = 28;
        } else {
            motion = 9;
            angle = turned(r.action == 9 ? sameWindow : 0.0f);
        }
        if (motion != r.action &&
            !(actionClass == 18 || (actionClass >= 20 && actionClass <= 25))) {
            // A variant belongs to its motion, so one carried into another motion would pick the
            // wrong form.
            variant = 0;
        }
    } else if (kindNow == 1 || kindNow == 2) {
        motion = 10;
        variant = 0;
        angle = turned(r.action == 10 ? sameWindow : 0.0f);
    } else if (kindNow == 3 && !atEnd) {
        // Plays to its end even while the player moves; only the facing follows.
        angle = turned(sameWindow);
    } else if (kindNow == 11) {
        // Keeps its motion and facing.
    } else {
        const int32_t heading = HeadingOf(dx, dz);
        // The nearest quarter turn from the wanted facing to the direction of travel, 0 to 3. The
        // second modulo is needed because C++ gives a negative remainder for a negative value: -1
        // becomes 3.
        const int32_t q = ((static_cast<int32_t>(std::lround(
                                static_cast<float>(Diff16(heading, wanted)) / 16384.0f)) %
                            4) +
                           4) %
                          4;
        // The body is lined up so that its travel is an exact multiple of a quarter turn from it.
        // With heading 16384 and wanted facing 2000, q is 1 and the angle 0, not 2000.
        angle = heading - q * 16384;
        if (running) {
            // A run that began in set A passes to set B once its animation has reached the last
            // frame.
            const bool setB = kindNow == 4 || kindNow == 5 || (kindNow == 6 && atEnd);
            motion = setB ? kSetB[q] : kSetA[q];
            // Travelling backwards has two forms, chosen by the side on which the target facing
            // lies from the heading.
            variant = (q == 2 && Diff16(r.facing3, heading) < 0) ? 1 : 0;
        } else {
            motion = kSetD[q];
            variant = 0;
        }
    }
    r.position2[0] = px;
    r.position2[2] = pz;
    r.facing2 = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(angle) & 0xffffu));
    // Uses the full step x0, since x has by now been reduced to the frames left over.
    elapsed += rate * x0;
    body.SetAction(motion, variant);
    // A new kind has been playing for just this step; the turn window and the waits count from
    // here.
    if (KindOf(motion) != kindNow) {
        r.actionTime = x0;
    }
}

// Advances the frame by x and sets the shown position and facing from position2 and facing2,
// taking off the travel and turn that the motion's root carries itself.
void PkbPlayerMotion::StepAnimation(PkbPlayerBody& body, float x) {
    PkbBodyRecord& r = *body.GetRecord();
    if (r.flags[1] != 0) {
        std::memcpy(r.position, r.position2, sizeof r.position);
        body.SetFacing(r.facing2);
    }
    const PkbBodyMotionRow* row = Row(r.action);
    if (row == nullptr || row->frames <= 0) {
        std::memcpy(r.position, r.position2, sizeof r.position);
        body.SetFacing(r.facing2);
        return;
    }
    const int32_t kind = row->kind;
    // Such kinds start and loop in the second half of the motion: with 20 frames, f is 10 and e is
    // 19.
    const bool half =
        kind >= 0 && kind < PkbMotionTable::kKinds && table_->kinds[kind].loopFromHalf != 0;
    const float f = half ? static_cast<float>(row->frames / 2) : 0.0f;
    const float e = static_cast<float>(row->frames - 1);
    if (r.flags[2] != 0) {
        r.bodyValue = f;
    }
    float frame = r.bodyValue + x;
    if (frame < f || frame > e) {
        if (row->loops != 0) {
            const float period = e - f + 1.0f;
            // Adding the period before the second fmod brings a frame below f back into range too.
            // With f 10 and a period of 10, frame 21 becomes 11.
            frame = f + std::fmod(std::fmod(frame - f, period) + period, period);
        } else {
            frame = frame < f ? f : e;
        }
    }
    r.bodyValue = frame;
    // StepLocomotion reads this in the next step. A motion that does not loop is held at e, so the
    // flag stays set for it.
    r.flags[0] = frame == e ? 1 : 0;
    if ((row->flags & 2) != 0) {
        const int32_t perFrame = row->rootTurn / row->frames;
        body.SetFacing(r.facing2 - static_cast<int32_t>(static_cast<float>(perFrame) * frame));
    } else {
        body.SetFacing(r.facing2);
    }
    if ((row->flags & 1) != 0) {
        const float n = static_cast<float>(row->frames);
        const float mx = (row->rootEnd.x - row->rootStart.x) / n;
        const float mz = (row->rootEnd.z - row->rootStart.z) / n;
        const float a = static_cast<float>(r.facing2) / kUnitsPerRadian;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // The root's travel per frame, turned to the facing, is taken back for the frames played.
        // At facing 0, a root moving 30 along z in 30 frames puts the position 10 behind position2
        // at frame 10.
        r.position[0] = r.position2[0] - (c * mx + s * mz) * frame;
        r.position[1] = r.position2[1];
        r.position[2] = r.position2[2] - (-s * mx + c * mz) * frame;
    } else {
        std::memcpy(r.position, r.position2, sizeof r.position);
    }
}

// Covers every slot, with or without a slot flag, as End does.
void PkbElevenMotion::Begin(PkbStartingEleven& eleven, int32_t side) {
    eleven.SetWord0(side);
    for (int32_t slot = 0; slot < PkbStartingEleven::kSlots; ++slot) {
        PkbPlayerMotion::Begin(*eleven.GetBody(slot));
    }
}

void PkbElevenMotion::End(PkbStartingEleven& eleven) {
    for (int32_t slot = 0; slot < PkbStartingEleven::kSlots; ++slot) {
        PkbPlayerMotion::End(*eleven.GetBody(slot));
    }
}

// Puts the flagged players where the main ring's play of this serial has them. When the play is
// not held or the side is not 0 or 1, they are placed at the origin with angle 0.
void PkbElevenMotion::PlaceForKickOff(PkbStartingEleven& eleven, int32_t side, int32_t time,
                                      int32_t serial) {
    if (eleven.GetTeam() == nullptr || !eleven.IsBound()) {
        return;
    }
    // Must come before the loop, which reads these flags to decide who is placed.
    eleven.RefreshSlotFlags();
    auto* timeline = dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
    const PkbPlayRecord* play = timeline != nullptr ? timeline->FindBySerial(serial, 0) : nullptr;
    for (int32_t slot = 0; slot < PkbStartingEleven::kSlots; ++slot) {
        if (eleven.GetSlotFlag(slot) == 0) {
            continue;
        }
        PkbVec3 at{};
        int32_t angle = 0;
        if (play != nullptr && side >= 0 && side <= 1) {
            const PkbPoseGroup& now = play->positions.players[side][slot].now;
            at = {now.position[0], now.position[1], now.position[2]};
            angle = now.facing;
        }
        PkbPlayerMotion::Place(*eleven.GetBody(slot), time, at, angle);
    }
}

// Does nothing without the player motion component, which holds the motion table the steps read.
void PkbElevenMotion::Update(PkbStartingEleven& eleven, int32_t side, int32_t viewMode,
                             int32_t now) {
    auto* players = dynamic_cast<PkbPlayerMotion*>(GetComponent(PkbPlayerMotion::kId));
    if (players == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < PkbStartingEleven::kSlots; ++slot) {
        if (eleven.GetSlotFlag(slot) != 0) {
            players->Update(*eleven.GetBody(slot), side, viewMode, now);
        }
    }
}
