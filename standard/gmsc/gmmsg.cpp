// The scene command context, the play record, the scene clock and the ball and player
// commands.
#include "standard/gmsc/gmmsg.h"

#include <algorithm>
#include <initializer_list>
#include <new>

#include "standard/core/MemoryManager.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/gmsc/gmsc_tables.h"

namespace {

// Runs the script commands that drive a scene's ball, players, cameras, lights and effects.
// GmmsgInstallCommands puts two handler tables on a scene context; a handler reads its arguments
// from its channel, reaches the play record, ball, humans and camera through this current clock,
// and then either moves the channel on or leaves it on the same command. The key-camera commands
// only fill words of the play record, which the modes set up by gmmsg_register_camera_modes turn
// into an eye, a target and a field of view. A clock must exist and hold a context with a record
// and a ball first, or the commands that need them are stepped over.
GmscClock* gCurrentClock = nullptr;
// These two flags limit their messages to one printing; nothing here clears them, so a later scene
// with the same trouble stays silent.
bool gSaidNoActor = false;
bool gSaidNoClock = false;

namespace pw = gmsc_play;

// The look-at points of a human task: eye, target, ground, head target, head eye.
constexpr int32_t kLookEye = 0;
constexpr int32_t kLookHeadEye = 4;

// Writes plain integers. Words that are read back with GetFloat go through SetFloats instead.
void SetWords(GmscPlayRecord* r, int32_t from, int32_t count, int32_t value) {
    for (int32_t i = 0; i < count; ++i) {
        r->words[from + i] = value;
    }
}

void SetFloats(GmscPlayRecord* r, std::initializer_list<int32_t> words, float value) {
    for (int32_t w : words) {
        r->SetFloat(w, value);
    }
}

// ---- Command helpers ----

GmmsgContext* Commands() {
    return gCurrentClock != nullptr ? gCurrentClock->records : nullptr;
}

// The context's record pointer is used as one record: the commands work on the first and no other.
GmscPlayRecord* Record() {
    GmmsgContext* c = Commands();
    return c != nullptr ? c->playRecords : nullptr;
}

GmscChannel& ObjectChannel(void* owner) {
    return static_cast<GmscSceneNode*>(owner)->channels[kGmscChObject];
}

// position[0] is the command's own word, so the first argument is n = 1.
int32_t ArgI(const GmscChannel& ch, int32_t n) {
    return static_cast<int32_t>(ch.position[n]);
}

float ArgF(const GmscChannel& ch, int32_t n) {
    float f;
    // The script word holds the bits of a float, so it is copied and not converted: 0x3F800000
    // gives 1.0.
    std::memcpy(&f, &ch.position[n], 4);
    return f;
}

void Stay(GmscChannel& ch) {
    // The position is not moved, so the channel finds this same command, with the same arguments,
    // when it runs again.
    ch.wait += 1;
}

// Steps over the command and its arguments and also raises the wait, so the next command is held
// back. The 1 added to args is the command's own word: with one argument the channel moves 2
// words.
void Yield(const GmscCommand* entry, GmscChannel& ch, int32_t args) {
    gmsc_skip_args(entry, ch.position, 1 + args);
    ch.wait += 1;
}

// Steps over the command and leaves the wait alone, in contrast to Yield. args must match the
// words the script holds, or an argument would be read as the next command.
void Continue(const GmscCommand* entry, GmscChannel& ch, int32_t args) {
    gmsc_skip_args(entry, ch.position, 1 + args);
}

// The command's record and ball; false (the command stepped over) without them.
bool Ready(const GmscCommand* entry, GmscChannel& ch, int32_t args) {
    // Once this has passed, handlers use Record() and the ball without testing them again. It does
    // not cover the humans or the camera, which are tested where they are used. A failure has
    // already moved the channel, so the caller must return without stepping again.
    GmmsgContext* c = Commands();
    if (c == nullptr || c->playRecords == nullptr || c->ball == nullptr) {
        GmscSayOnce(&gSaidNoClock, "match scenes: a scene command ran without a scene clock");
        Continue(entry, ch, args);
        return false;
    }
    return true;
}

float Step() {
    // Has no null test of its own: call it only after Ready or ChannelActor has succeeded.
    return Record()->GetFloat(pw::kStep);
}

GmscHumanTask* HumanAt(int32_t index) {
    return gmmsg_get_human(Commands(), index);
}

// The human of an actor {group, member}; null (reported once) for an id outside the table.
GmscHumanTask* ActorHuman(int32_t group, int32_t member, int32_t* index) {
    *index = gmmsg_actor_index(Record(), group, member);
    // The index is written even when null is returned, so callers must test the human before they
    // use it.
    if (*index == kGmmsgNoActor) {
        GmscSayOnce(&gSaidNoActor, "match scenes: a script names an actor outside the table");
        return nullptr;
    }
    return HumanAt(*index);
}

// The node's actor for a command on channel `ch`; null (the command stepped over) without one.
GmscHumanTask* ChannelActor(const GmscCommand* entry, void* owner, GmscChannel& ch, int32_t args) {
    // Ready steps over the command itself when it fails, while the missing actor below is stepped
    // over here. Either way a null result means the channel has moved, and a second Continue in
    // the caller would skip the following command.
    if (!Ready(entry, ch, args)) {
        return nullptr;
    }
    GmscHumanTask* human = gmmsg_node_actor(static_cast<GmscSceneNode*>(owner));
    if (human == nullptr) {
        Continue(entry, ch, args);
    }
    return human;
}

GmscHumanTask* PlayerActor(const GmscCommand* entry, void* owner, int32_t args) {
    return ChannelActor(entry, owner, ObjectChannel(owner), args);
}

// Leaves the frame and the mirror as they are, so callers may set those before or after.
void ClearMotionFlags(GmscHumanMotion* m) {
    m->motion = -1;
    m->loop = 0;
    m->pingPong = 0;
}

void Place(GmscMotionPlace* place, float x, float z, float facing, int32_t motionId) {
    const GmscPlayRecord* r = Record();
    // The script's place is relative to the scene; the scene point and the turned facing put it on
    // the pitch for the record's cells, side and direction. The height is 0, on the ground.
    gmmsg_scene_point(r, x, z, &place->position[0], &place->position[2]);
    place->position[1] = 0.0f;
    place->facing = gmmsg_turn_facing(r, facing);
    place->motionId = motionId;
}

// Starts a motion in the main slot from arguments (x, z, facing, motion id, start frame, end
// frame, length, mirror), keeping the overshoot of the last motion.
void StartMain(GmscHumanTask* h, const GmscChannel& ch) {
    // Must be read before mainTiming is replaced below. If the last motion had length 30 and
    // stopped at 32, the overshoot is 2; a new motion from frame 10 to 50 over 20 then starts at
    // 10 + 2 x 40 / 20 = 14 with 2 already elapsed, so no time is lost between motions.
    const float overshoot = h->mainTiming.elapsed - h->mainTiming.length;
    const float start = ArgF(ch, 5);
    const float end = ArgF(ch, 6);
    const float length = ArgF(ch, 7);
    Place(&h->mainPlace, ArgF(ch, 1), ArgF(ch, 2), ArgF(ch, 3), ArgI(ch, 4));
    h->mainPlace.startFrame = start;
    ClearMotionFlags(&h->main);
    h->mainTiming = {length, overshoot, start, end};
    // A motion of length 0 would divide by zero, so it simply shows its start frame.
    h->main.frame = length != 0.0f ? start + overshoot * (end - start) / length : start;
    h->main.mirror = gmmsg_turn_mirror(Record(), ArgI(ch, 8));
}

// ---- Ball commands ----

void CmdBallInit(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    GmscBallState& b = Commands()->ball->state;
    // Replay mode with no attachment is the idle state that BALLMOVE returns to as well; the
    // pointers are cleared so that the ball keeps no link to a human of an earlier script.
    b.mode = GmscBall::kReplay;
    b.replayTime = 0.0f;
    b.history = 0;
    b.attachTarget = nullptr;
    b.attachCondition[0] = nullptr;
    b.attachCondition[1] = nullptr;
    b.waitLength = 0.0f;
    b.waitElapsed = 0.0f;
    GmscPlayRecord* r = Record();
    SetWords(r, pw::kBallTarget, 3, -1);
    // These ten words are the gaze counts that the gaze commands treat as bytes, one for each
    // human.
    SetWords(r, pw::kGazeCounts, 10, 0);
    // Frame marks go to -1, a value below the frame 0 that FRAMEINIT starts from. The words left
    // out of this list between the skill effect and blur marks hold human indices, so they take an
    // integer -1 below.
    SetFloats(r,
              {pw::kLastTouchFrame, pw::kKickFrame, pw::kFadeOutFrame, pw::kFadeInFrame,
               pw::kSkillEffect, pw::kSkillEffect + 2, pw::kLightFrame, pw::kBlur, pw::kBlur + 1,
               pw::kBlur + 3, pw::kBlur + 4},
              -1.0f);
    r->words[pw::kFocusFlag] = 0;
    r->words[pw::kFocusHuman] = -1;
    r->words[pw::kSkillEffect + 1] = -1;
    r->words[pw::kSkillEffect + 3] = -1;
    r->words[pw::kBlur + 2] = -1;
    r->words[pw::kBlur + 5] = -1;
    Continue(entry, ch, 0);
}

void CmdBallWaitSet(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 1)) {
        return;
    }
    Commands()->ball->state.waitLength = ArgF(ch, 1);
    // Yielding here lets the wait begin on a later run of the channel and not in the same pass.
    Yield(entry, ch, 1);
}

void CmdBallWait(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    GmscBallState& b = Commands()->ball->state;
    // The time past the wait is handed to the replay time. With a length of 10 and a step of 3 the
    // count goes 3, 6, 9, 12; the last ends the wait and leaves a replay time of 2.
    b.waitElapsed += Step();
    if (b.waitElapsed < b.waitLength) {
        Stay(ch);
        return;
    }
    b.replayTime = b.waitElapsed - b.waitLength;
    b.waitLength = 0.0f;
    Continue(entry, ch, 0);
}

// One end of a flight: the human {group, member} of a packed half, or none.
struct FlightEnd {
    int32_t group;  // 2 none
    int32_t human;  // -1 none
    // The human's scale, multiplied into the height of this end of the flight; 1 leaves the height
    // as the script gives it.
    float factor;
};

// The half holds the group in bits 8-15 and the member in bits 0-7, so 0x0103 is group 1, member
// 3. An absent half and one that names no actor both give the end with no human.
FlightEnd FlightActor(uint32_t half, bool present) {
    if (present) {
        int32_t index = 0;
        const int32_t group = static_cast<int32_t>(half >> 8) & 0xFF;
        const GmscHumanTask* h = ActorHuman(group, static_cast<int32_t>(half & 0xFF), &index);
        if (h != nullptr) {
            return {group, index, h->scale};
        }
    }
    return {2, -1, 1.0f};
}

void CmdBallP2P(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 14)) {
        return;
    }
    GmscBallState& b = Commands()->ball->state;
    GmscPlayRecord* r = Record();
    // Takes off the frames of the previous flight, so it has to come before the request is
    // overwritten below. A flight of 20 frames left at 21.5 starts the new one at 1.5.
    b.replayTime -= b.request.frames;
    b.mode = GmscBall::kPlanPending;
    b.history = 1;

    // The high half is the source and the low half the target, 0xFFFF meaning none. Comparing the
    // whole word with 0xFFFF0000 tests just the high half: 0x0102FFFF has the source group 1,
    // member 2 and no target.
    const uint32_t pair = ch.position[1];
    const FlightEnd source = FlightActor(pair >> 16, pair < 0xFFFF0000u);
    const FlightEnd target = FlightActor(pair & 0xFFFF, (pair & 0xFFFF) != 0xFFFF);
    // The source is the default, replaced below when there is a target. Without either the word
    // becomes -1, while kBallSource keeps its last human.
    r->words[pw::kBallTarget] = source.human;
    if (source.human >= 0) {
        r->words[pw::kBallSource] = source.human;
        // A focus held by the flag, as set by BALLLASTTOUCH or a target camera, survives the kick;
        // otherwise the focus is dropped.
        if (r->words[pw::kFocusFlag] == 0) {
            r->words[pw::kFocusHuman] = -1;
        }
    }
    if (target.human >= 0) {
        r->words[pw::kBallTarget] = target.human;
    }
    r->SetFloat(pw::kKickFrame, r->GetFloat(pw::kFrame));

    GmscBallFlight& f = b.request;
    gmmsg_scene_point(r, ArgF(ch, 2), ArgF(ch, 4), &f.start[0], &f.start[2]);
    f.start[1] = ArgF(ch, 3) * source.factor;
    gmmsg_scene_point(r, ArgF(ch, 5), ArgF(ch, 7), &f.end[0], &f.end[2]);
    f.end[1] = ArgF(ch, 6) * target.factor;
    f.frames = ArgF(ch, 8);
    f.next = ArgI(ch, 9);
    f.curve = gmmsg_turn_curve(r, ArgF(ch, 10));
    f.timeScale = ArgF(ch, 11) * 4.0f;
    // Only the low 16 bits count and they are signed, so 0xFFFF is an offset of -1.
    f.bounceOffset = static_cast<int16_t>(ch.position[12] & 0xFFFF);
    // One word packs three values. For 0x02100003 the top byte 2 posts event 6, the upper half
    // 0x0210 becomes the kick code with that byte still in it, and the low byte gives 3 bounces.
    // Codes other than 1 to 3 post nothing.
    const uint32_t kick = ch.position[13];
    const uint32_t code = kick >> 24;
    if (code >= 1 && code <= 3) {
        r->PostEvent(static_cast<int32_t>(code) + 4);
    }
    b.kickCode = static_cast<int32_t>(kick >> 16);
    f.bounceCount = static_cast<uint8_t>(kick & 0xFF);
    f.flag = ch.position[14] != 0 ? 1 : 0;
    f.sourceGroup = static_cast<uint8_t>(source.group);
    f.sourceHuman = static_cast<int16_t>(source.human);
    f.targetGroup = static_cast<int16_t>(target.group);
    f.targetHuman = static_cast<int16_t>(target.human);
    Continue(entry, ch, 14);
}

void CmdBallFromMotion(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 2)) {
        return;
    }
    // Here the group and the member take 16 bits each, unlike the byte pairs of a flight's ends.
    const uint32_t id = ch.position[1];
    int32_t index = 0;
    GmscHumanTask* h =
        ActorHuman(static_cast<int32_t>(id >> 16), static_cast<int32_t>(id & 0xFFFF), &index);
    if (h == nullptr) {
        Continue(entry, ch, 2);
        return;
    }
    GmscPlayRecord* r = Record();
    GmscBallState& b = Commands()->ball->state;
    r->words[pw::kBallTarget] = index;
    r->words[pw::kBallSource] = index;
    r->SetFloat(pw::kKickFrame, r->GetFloat(pw::kFrame));
    if (r->words[pw::kFocusFlag] == 0) {
        r->words[pw::kFocusHuman] = -1;
    }
    // As in a flight, the previous request's frames come off before the new length replaces them,
    // so the overshoot carries over.
    b.replayTime -= b.request.frames;
    b.request.frames = ArgF(ch, 2);
    b.mode = GmscBall::kAttached;
    b.history = 1;
    // The ball holds pointers into the human task and not copies, so it follows the human while he
    // moves, and the task must outlive them. BALLMOVE clears the two conditions; BALLINIT clears
    // all three.
    b.attachTarget = &h->ballPoint;
    b.attachCondition[0] = &h->attach[0];
    b.attachCondition[1] = &h->attach[1];
    r->PostEvent(13);
    Continue(entry, ch, 2);
}

void CmdBallMove(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    GmscBallState& b = Commands()->ball->state;
    // Runs out the length of the current request, whether a flight or an attachment. What goes
    // past it is left in replayTime, since the next BALLP2P or BALLFROMMOTION subtracts the
    // frames.
    b.replayTime += Step();
    if (b.replayTime < b.request.frames) {
        Stay(ch);
        return;
    }
    b.mode = GmscBall::kReplay;
    b.attachCondition[0] = nullptr;
    b.attachCondition[1] = nullptr;
    Continue(entry, ch, 0);
}

void CmdBallMoveEndless(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    // The replay time keeps counting with no regard to the request's length; only the scene's end
    // frame lets the channel go on.
    Commands()->ball->state.replayTime += Step();
    const GmscPlayRecord* r = Record();
    if (r->GetFloat(pw::kFrame) < r->GetFloat(pw::kEndFrame)) {
        Stay(ch);
        return;
    }
    Continue(entry, ch, 0);
}

// ---- Player commands ----

void CmdPlayerInit(const GmscCommand* entry, void* owner, int32_t) {
    GmscHumanTask* h = PlayerActor(entry, owner, 0);
    if (h == nullptr) {
        return;
    }
    // Puts the actor in a known state before any motion. The zeroed timings matter to StartMain,
    // which then finds an overshoot of 0 for the first motion.
    h->poseMode = 1;
    h->gazeOn = 0;
    h->gazeBlend = 0.0f;
    h->gazePoint = nullptr;
    // Set directly and not through ReleaseGaze, so the record's gaze counts are not touched here;
    // BALLINIT zeroes those.
    h->gazeHuman = -1;
    h->gazeTime = 0.0f;
    h->gazeFade = 0.0f;
    h->gazePosition = WqVector{0.0f, 0.0f, 0.0f, 1.0f};
    // Bytes 4 and 5 are the two hand shapes that SETHAND writes.
    h->poseBytes[4] = 0;
    h->poseBytes[5] = 0;
    h->main.frame = 0.0f;
    h->blend.frame = 0.0f;
    ClearMotionFlags(&h->main);
    ClearMotionFlags(&h->blend);
    h->mainTiming = {};
    h->blendTiming = {};
    h->blendRate = 0.0f;
    h->blendFlag = 0;
    h->handWait = {};
    h->faceWait = {};
    h->gazeWait = {};
    Continue(entry, ObjectChannel(owner), 0);
}

void CmdPlayerMotion(const GmscCommand* entry, void* owner, int32_t) {
    GmscHumanTask* h = PlayerActor(entry, owner, 8);
    if (h == nullptr) {
        return;
    }
    GmscChannel& ch = ObjectChannel(owner);
    StartMain(h, ch);
    // Nothing is left to blend: with the weight and its rate at 0 and an empty blend timing,
    // WAITPLAYERMOTION moves the main motion only.
    h->blendRate = 0.0f;
    h->blendFlag = 0;
    h->blendWeight = 0.0f;
    h->blendTiming = {};
    Continue(entry, ch, 8);
}

void CmdWaitPlayerMotion(const GmscCommand* entry, void* owner, int32_t) {
    GmscHumanTask* h = PlayerActor(entry, owner, 0);
    if (h == nullptr) {
        return;
    }
    GmscChannel& ch = ObjectChannel(owner);
    const float step = Step();
    GmscMotionTiming& m = h->mainTiming;
    GmscMotionTiming& bl = h->blendTiming;
    m.elapsed += step;
    bl.elapsed += step;
    // The frame is worked out from the elapsed time and not added up, so rounding does not build
    // up. From 10 to 50 over 20, an elapsed 5 gives 10 + 5 x 40 / 20 = 20.
    if (m.length != 0.0f) {
        h->main.frame = m.start + m.elapsed * (m.end - m.start) / m.length;
    }
    // Equal start and end mark a held pose, whose frame must stay as PLAYERMOTIONBLEND_A set it.
    if (bl.length != 0.0f && bl.start != bl.end) {
        h->blend.frame = bl.start + bl.elapsed * (bl.end - bl.start) / bl.length;
    }
    // The weight moves by its rate each step and is clamped to 0 to 1, so a blend that finishes
    // early just rests at its end.
    const float weight = h->blendWeight + h->blendRate * step;
    h->blendWeight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
    if (m.elapsed < m.length) {
        Stay(ch);
        return;
    }
    Continue(entry, ch, 0);
}

// Arguments: motion id, x, z, facing, end frame, blend length, held frame, mirror.
void CmdPlayerMotionBlendA(const GmscCommand* entry, void* owner, int32_t) {
    GmscHumanTask* h = PlayerActor(entry, owner, 8);
    if (h == nullptr) {
        return;
    }
    GmscChannel& ch = ObjectChannel(owner);
    // The held frame is both the place's start frame and the frame shown: the blend slot is a
    // still pose that fades in over the main motion.
    const float held = ArgF(ch, 7);
    const float blendLength = ArgF(ch, 6);
    Place(&h->blendPlace, ArgF(ch, 2), ArgF(ch, 3), ArgF(ch, 4), ArgI(ch, 1));
    h->blendPlace.startFrame = held;
    h->blend.frame = held;
    ClearMotionFlags(&h->blend);
    h->blend.mirror = gmmsg_turn_mirror(Record(), ArgI(ch, 8));
    // The main motion is not restarted. Its elapsed time stays, its end frame moves and its length
    // grows, so it runs on beneath the fade: length 30 with a blend of 10 becomes 40, and the
    // weight rises by 0.1 a frame.
    h->mainTiming.end = ArgF(ch, 5);
    h->mainTiming.length += blendLength;
    // A length of 0 and equal frames keep WAITPLAYERMOTION from advancing the pose.
    h->blendTiming = {0.0f, 0.0f, held, held};
    // A blend of no length shows the held frame at once.
    h->blendRate = blendLength > 0.0f ? 1.0f / blendLength : 0.0f;
    h->blendWeight = blendLength > 0.0f ? 0.0f : 1.0f;
    h->blendFlag = 1;
    Continue(entry, ch, 8);
}

void CmdPlayerMotionBlendB(const GmscCommand* entry, void* owner, int32_t) {
    GmscHumanTask* h = PlayerActor(entry, owner, 8);
    if (h == nullptr) {
        return;
    }
    GmscChannel& ch = ObjectChannel(owner);
    // The running motion moves to the blend slot in full before StartMain overwrites the main one;
    // done afterwards, the copy would blend the new motion with itself.
    h->blendPlace = h->mainPlace;
    h->blend.frame = h->main.frame;
    h->blend.mirror = h->main.mirror;
    ClearMotionFlags(&h->blend);
    h->blendFlag = 0;
    h->blendWeight = 1.0f;
    // The elapsed time goes along, so the old motion keeps moving while its weight falls.
    h->blendTiming = h->mainTiming;
    StartMain(h, ch);
    const float length = h->mainTiming.length;
    // The old motion fades out over the new one's length; a motion of no length cuts.
    h->blendRate = length > 0.0f ? -1.0f / length : 0.0f;
    if (length <= 0.0f) {
        h->blendWeight = 0.0f;
    }
    Continue(entry, ch, 8);
}

void CmdFrameInit(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    // The yield leaves frame 0 in the record until the channel runs again, when FRAMEADD can start
    // to count.
    Record()->SetFloat(pw::kFrame, 0.0f);
    Yield(entry, ch, 0);
}

void CmdFrameAdd(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    GmscPlayRecord* r = Record();
    const float frame = r->GetFloat(pw::kFrame);
    // The test uses the frame before the step is added, and the step is added in both cases. With
    // an end of 10 and a step of 1 the command stays for frames 0 to 9, goes on at 10 and leaves
    // 11.
    if (frame < r->GetFloat(pw::kEndFrame)) {
        Stay(ch);
    } else {
        Continue(entry, ch, 0);
    }
    r->SetFloat(pw::kFrame, frame + r->GetFloat(pw::kStep));
}

void CmdBallLastTouch(const GmscCommand* entry, void* owner, int32_t) {
    GmscChannel& ch = ObjectChannel(owner);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    GmscPlayRecord* r = Record();
    // The last toucher is whoever the ball was bound for, which BALLP2P and BALLFROMMOTION keep in
    // kBallTarget. Setting the focus flag keeps later kicks from clearing the focus.
    r->words[pw::kLastToucher] = r->words[pw::kBallTarget];
    r->SetFloat(pw::kLastTouchFrame, r->GetFloat(pw::kFrame));
    r->words[pw::kFocusHuman] = r->words[pw::kBallTarget];
    r->words[pw::kFocusFlag] = 1;
    Continue(entry, ch, 0);
}

void CmdStepOverOne(const GmscCommand* entry, void* owner, int32_t) {
    Continue(entry, ObjectChannel(owner), 1);
}

// ---- Camera-wait, fade, light, wait and skill commands (human table) ----

GmscChannel& HumanChannel(void* owner, int32_t channel) {
    // The mask folds the channel number into 0 to 7, so it stays within eight human channels.
    return static_cast<GmscSceneNode*>(owner)->channels[kGmscChHuman + (channel & 7)];
}

void CmdCameraWaitInit(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 1)) {
        return;
    }
    // The duration is taken as it stands, without the masking of StartKeyCamera, and the gaze and
    // keys of the last camera are left alone.
    Record()->words[pw::kKeyDuration] = ArgI(ch, 1);
    Record()->words[pw::kKeyElapsed] = 0;
    Continue(entry, ch, 1);
}

void CmdCameraEnd(const GmscCommand* entry, void* owner, int32_t channel) {
    // Needs neither the record nor the ball, so it yields even without a scene clock.
    Yield(entry, HumanChannel(owner, channel), 0);
}

void Fade(const GmscCommand* entry, void* owner, int32_t channel, int32_t word, int32_t event) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    GmscPlayRecord* r = Record();
    // The word receives the scene frame at which the fade began, and the event tells of it; the
    // command does not wait for the fade.
    r->SetFloat(word, r->GetFloat(pw::kFrame));
    r->PostEvent(event);
    Continue(entry, ch, 0);
}

void CmdFadeOut(const GmscCommand* entry, void* owner, int32_t channel) {
    Fade(entry, owner, channel, pw::kFadeOutFrame, 4);
}

void CmdFadeIn(const GmscCommand* entry, void* owner, int32_t channel) {
    Fade(entry, owner, channel, pw::kFadeInFrame, 29);
}

// Light effect `kind` 0-5; the _A forms (even kinds) post events 1-3.
template <int32_t kKind>
void CmdLight(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 2)) {
        return;
    }
    GmscPlayRecord* r = Record();
    r->SetFloat(pw::kLightFrame, r->GetFloat(pw::kFrame));
    r->words[pw::kLightKind] = kKind;
    // Only the first argument is used; the second is stepped over by the count of 2 below.
    r->words[pw::kLightValue] = ArgI(ch, 1);
    if (kKind % 2 == 0) {
        r->PostEvent(kKind / 2 + 1);
    }
    Continue(entry, ch, 2);
}

// A wait: stays, counting `by`, while short of its length; then goes on with the overshoot.
void WaitOut(const GmscCommand* entry, GmscChannel& ch, GmscWait* w, float by) {
    // The test comes before the count. With a length of 2.5 and steps of 1 the wait stays at 0, 1
    // and 2, goes on at 3 and keeps 0.5.
    if (w->elapsed < w->length) {
        w->elapsed += by;
        Stay(ch);
    } else {
        w->elapsed -= w->length;
        Continue(entry, ch, 0);
    }
}

void CmdLightWaitInit(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 1)) {
        return;
    }
    // The light wait lives in two words of the play record, the elapsed count first and its length
    // after it, and not in a human task.
    Record()->SetFloat(pw::kLightWait, 0.0f);
    Record()->SetFloat(pw::kLightWait + 1, ArgF(ch, 1));
    Continue(entry, ch, 1);
}

void CmdLightWait(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    GmscPlayRecord* r = Record();
    // The two words are copied into a wait so that WaitOut can serve here too, and the elapsed
    // count is written back afterwards. This wait counts by the play speed, where the actor waits
    // count by the step.
    GmscWait w{r->GetFloat(pw::kLightWait + 1), r->GetFloat(pw::kLightWait)};
    WaitOut(entry, ch, &w, r->GetFloat(pw::kSpeed));
    r->SetFloat(pw::kLightWait, w.elapsed);
}

template <GmscWait GmscHumanTask::*kWait>
void CmdActorWaitInit(const GmscCommand* entry, void* owner, int32_t channel) {
    // The template argument picks which of the actor's waits is used, so the hand, face and gaze
    // waits can run at the same time without sharing a count.
    GmscChannel& ch = HumanChannel(owner, channel);
    GmscHumanTask* h = ChannelActor(entry, owner, ch, 1);
    if (h == nullptr) {
        return;
    }
    (h->*kWait).length = ArgF(ch, 1);
    (h->*kWait).elapsed = 0.0f;
    Continue(entry, ch, 1);
}

template <GmscWait GmscHumanTask::*kWait>
void CmdActorWait(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    GmscHumanTask* h = ChannelActor(entry, owner, ch, 0);
    if (h == nullptr) {
        return;
    }
    WaitOut(entry, ch, &(h->*kWait), Step());
}

// Gaze: releasing lowers the gazed human's count (not below 0) and forgets him.
void ReleaseGaze(GmscHumanTask* h) {
    // An index of -1, for a gaze at the ball or at a point, has no count to lower.
    if (h->gazeHuman >= 0 && h->gazeHuman < kGmmsgHumans) {
        GmscPlayRecord* r = Record();
        auto* counts = reinterpret_cast<uint8_t*>(&r->words[pw::kGazeCounts]);
        const int8_t n = static_cast<int8_t>(counts[h->gazeHuman]);
        counts[h->gazeHuman] = static_cast<uint8_t>(n > 0 ? n - 1 : 0);
    }
    h->gazeHuman = -1;
}

void StartGaze(GmscHumanTask* h, const WqVector* point, float time, float fade) {
    h->gazeOn = 1;
    h->gazePoint = point;
    // Releasing sets gazeHuman to -1, so a caller that gazes at a human must store his index after
    // this call.
    ReleaseGaze(h);
    // The blend restarts at 0, so a new gaze fades in even when it takes over from another.
    h->gazeBlend = 0.0f;
    h->gazeTime = time;
    h->gazeFade = fade;
}

void CmdGazeInitBall(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    GmscHumanTask* h = ChannelActor(entry, owner, ch, 2);
    if (h == nullptr) {
        return;
    }
    // The gaze keeps the address of the ball's drawn position, so it follows the ball without
    // further commands.
    StartGaze(h, &Commands()->ball->state.draw, ArgF(ch, 1), ArgF(ch, 2));
    Continue(entry, ch, 2);
}

void CmdGazeInitPos(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    GmscHumanTask* h = ChannelActor(entry, owner, ch, 5);
    if (h == nullptr) {
        return;
    }
    float x = 0.0f, z = 0.0f;
    gmmsg_scene_point(Record(), ArgF(ch, 3), ArgF(ch, 5), &x, &z);
    // The point is stored in the human because the gaze keeps only a pointer, which would dangle
    // if it led to a local. The height is used as given, without the scene's turn.
    h->gazePosition = WqVector{x, ArgF(ch, 4), z, 1.0f};
    StartGaze(h, &h->gazePosition, ArgF(ch, 1), ArgF(ch, 2));
    Continue(entry, ch, 5);
}

// Fades in over the fade length, holds, and fades out over the last fade length of the time.
void CmdGazeMotion(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    GmscHumanTask* h = ChannelActor(entry, owner, ch, 0);
    if (h == nullptr) {
        return;
    }
    const float step = Step();
    h->gazeTime -= step;
    // A fade shorter than one frame uses the step itself as its rate, which also avoids dividing
    // by 0.
    const float rate = h->gazeFade < 1.0f ? step : step / h->gazeFade;
    // With a time of 30, a fade of 10 and steps of 1 the blend gains 0.1 a step up to 1, rests
    // there, and loses 0.1 a step once less than 10 is left.
    if (h->gazeFade > h->gazeTime) {
        h->gazeBlend = std::max(h->gazeBlend - rate, 0.0f);
    } else {
        h->gazeBlend = std::min(h->gazeBlend + rate, 1.0f);
    }
    // The gaze ends only when the time falls below 0, and the release then lowers the gazed
    // human's count once.
    if (h->gazeTime < 0.0f) {
        h->gazeOn = 0;
        ReleaseGaze(h);
        Continue(entry, ch, 0);
    } else {
        Stay(ch);
    }
}

// The key camera's mode is set and snapped; the key elapsed count takes the play speed.
int32_t KeyCameraStep(int32_t mode) {
    GmscPlayRecord* r = Record();
    // Without a camera the count below still runs, so the script keeps its timing.
    if (GmscCamera* camera = gmmsg_get_camera(Commands())) {
        gmsc_camera_set_script_mode(camera, mode);
        gmsc_camera_snap(camera);
    }
    // Callers compare the count from before this advance: a duration of 30 at speed 1 holds the
    // command for the counts 0 to 29 and ends it at 30.
    const int32_t before = r->words[pw::kKeyElapsed];
    // The count holds whole frames: a speed of 2.0 adds 2, a speed of 0.5 adds 0.
    r->words[pw::kKeyElapsed] = before + static_cast<int32_t>(r->GetFloat(pw::kSpeed));
    return before;
}

void CmdCameraWait(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    // Goes on without a yield once the time is out, unlike the SETCAMERA_ commands.
    if (KeyCameraStep(13) < Record()->words[pw::kKeyDuration]) {
        Stay(ch);
    } else {
        Continue(entry, ch, 0);
    }
}

// SETCAMERA_: waits out the key duration in its mode, yielding once it is reached.
template <int32_t kMode>
void CmdSetCamera(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 0)) {
        return;
    }
    if (KeyCameraStep(kMode) >= Record()->words[pw::kKeyDuration]) {
        Yield(entry, ch, 0);
    } else {
        Stay(ch);
    }
}

void CmdGazeInitPlayer(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    GmscHumanTask* h = ChannelActor(entry, owner, ch, 3);
    if (h == nullptr) {
        return;
    }
    const auto id = static_cast<uint32_t>(ArgI(ch, 1));
    int32_t index = 0;
    GmscHumanTask* t =
        ActorHuman(static_cast<int32_t>(id >> 16), static_cast<int32_t>(id & 0xFFFF), &index);
    // An id that names no actor leaves any running gaze as it was; only the arguments are stepped
    // over.
    if (t != nullptr) {
        StartGaze(h, &t->points[kLookEye], ArgF(ch, 2), ArgF(ch, 3));
        // Set after StartGaze, which has just released the former human and cleared this index.
        // The count raised below is the one ReleaseGaze lowers later, so the two must stay paired.
        h->gazeHuman = index;
        if (index >= 0 && index < kGmmsgHumans) {
            auto* counts = reinterpret_cast<uint8_t*>(&Record()->words[pw::kGazeCounts]);
            counts[index] = static_cast<uint8_t>(counts[index] + 1);
        }
    }
    Continue(entry, ch, 3);
}

// ---- Key cameras ----

constexpr float kPi = 3.14159265f;
// Offsets inside a key block, the same for both keys. No camera form fills all of them: the gaze
// form, for one, sets a position and a field of view but no angles.
enum KeyWord : int32_t { kKeyX, kKeyY, kKeyZ, kKeyYaw, kKeyPitch, kKeyFov, kKeyDistance };

float KeyF(const GmscPlayRecord* r, int32_t key, int32_t word) {
    // Any key number other than 0 means the second key.
    return r->GetFloat((key == 0 ? pw::kKey0 : pw::kKey1) + word);
}
void SetKey(GmscPlayRecord* r, int32_t key, int32_t word, float value) {
    r->SetFloat((key == 0 ? pw::kKey0 : pw::kKey1) + word, value);
}

// Declared early because the body stands beside the turn functions near the end, in a second
// opening of the unnamed namespace.
bool Turned(const GmscPlayRecord* r);

// A key position (x, z) from script coordinates, with the opposite signs to a scene point.
void KeyPoint(const GmscPlayRecord* r, float x, float z, float* outX, float* outZ) {
    gmmsg_scene_point(r, -x, -z, outX, outZ);
}

// Every key-camera start: the camera locked (when enabled), the keys blended, the duration
// without its top bit, the elapsed count 0.
void StartKeyCamera(const GmscChannel& ch) {
    GmscPlayRecord* r = Record();
    if (GmscCamera* camera = gmmsg_get_camera(Commands())) {
        // A camera that is not enabled is left unlocked, yet the key words are still written for
        // the modes to read.
        if (gmsc_camera_is_enabled(camera) == 1) {
            gmsc_camera_set_locked(camera, 1);
        }
    }
    r->words[pw::kKeyBlend] = 1;
    r->words[pw::kKeyDuration] = ArgI(ch, 1) & 0x7FFFFFFF;
    r->words[pw::kKeyElapsed] = 0;
}

void GazeAtBall(GmscPlayRecord* r) {
    // The source is a pointer, so the modes see the ball's latest position each time; an offset of
    // 0 aims at the ball itself.
    r->gazeSource = &Commands()->ball->state.camera;
    r->SetFloat(pw::kHeightOffset, 0.0f);
    r->words[pw::kAbsoluteHeight] = 0;
}

// A target word {height code, group, member}: the gaze on the target's head eye, its height
// offset or absolute height by the code and the target's scale; the target is the focus.
// False when the word names no actor.
bool GazeAtTarget(GmscPlayRecord* r, uint32_t word) {
    int32_t index = 0;
    GmscHumanTask* t = ActorHuman(static_cast<int32_t>((word >> 16) & 0xFF),
                                  static_cast<int32_t>(word & 0xFFFF), &index);
    if (t == nullptr) {
        return false;
    }
    // For 0x02010005 the code is 2, the group 1 and the member 5, so the gaze height is an
    // absolute 12 x scale. Code 1 gives 1.5 x scale above the head eye and the remaining codes 2 x
    // scale below it.
    const uint32_t code = word >> 24;
    const float height = code == 1 ? 1.5f : (code == 2 ? 12.0f : -2.0f);
    r->gazeSource = &t->points[kLookHeadEye];
    r->SetFloat(pw::kHeightOffset, height * t->scale);
    r->words[pw::kAbsoluteHeight] = code == 2 ? 1 : 0;
    r->words[pw::kFocusHuman] = index;
    r->words[pw::kFocusFlag] = 1;
    return true;
}

// The gaze of a key camera: the ball, or the target of the word in argument 2.
bool TakeGaze(GmscPlayRecord* r, const GmscChannel& ch, bool target) {
    if (!target) {
        GazeAtBall(r);
        return true;
    }
    return GazeAtTarget(r, static_cast<uint32_t>(ArgI(ch, 2)));
}

// Key k's position {x, y, z} and field of view from arguments at `at`.
void KeyPosition(GmscPlayRecord* r, const GmscChannel& ch, int32_t key, int32_t at, bool fovOnly) {
    float x = 0.0f, z = 0.0f;
    // Only x and z are turned into the scene; the height between them is taken as given.
    KeyPoint(r, ArgF(ch, at), ArgF(ch, at + 2), &x, &z);
    SetKey(r, key, kKeyX, x);
    SetKey(r, key, kKeyY, ArgF(ch, at + 1));
    SetKey(r, key, kKeyZ, z);
    // The free camera passes false because its fourth argument is a yaw and its field of view
    // comes two places later.
    if (fovOnly) {
        SetKey(r, key, kKeyFov, ArgF(ch, at + 3));
    }
}

void CmdCameraInitFree(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 13)) {
        return;
    }
    GmscPlayRecord* r = Record();
    StartKeyCamera(ch);
    for (int32_t k = 0; k < 2; ++k) {
        // Argument 1 is the duration and each key takes six more, so the keys start at 2 and 8 and
        // the whole is 13.
        const int32_t at = 2 + 6 * k;
        KeyPosition(r, ch, k, at, false);
        float yaw = ArgF(ch, at + 3);
        // The mirror comes before the half turn, as in gmmsg_turn_facing, but here the angles are
        // in radians.
        if (Turned(r)) {
            yaw = -yaw;
        }
        if (r->words[pw::kSide] == 1) {
            yaw += kPi;
        }
        SetKey(r, k, kKeyYaw, yaw);
        SetKey(r, k, kKeyPitch, ArgF(ch, at + 4));
        SetKey(r, k, kKeyFov, ArgF(ch, at + 5));
    }
    Continue(entry, ch, 13);
}

// CAMERAINITINFO_BALL and _PLAYER: two keys {x, y, z, fov} and the approach.
void FillGazeKeys(GmscPlayRecord* r, const GmscChannel& ch, int32_t first) {
    // In the ball form first is 2: the first key takes arguments 2 to 5, the second 6 to 9, and
    // the approach is 10.
    KeyPosition(r, ch, 0, first, true);
    KeyPosition(r, ch, 1, first + 4, true);
    r->words[pw::kApproach] = ArgI(ch, first + 8);
}

// CAMERAINITINFO_CHASEBALL and _CHASEPLAYER: K0's distance, yaw, pitch and fov.
void FillChaseKey(GmscPlayRecord* r, const GmscChannel& ch, int32_t first) {
    float yaw = ArgF(ch, first + 1);
    // The order counts: with side and direction both 1 a yaw of 0.5 becomes -0.5 and then pi +
    // 0.5. Swapped, it would end as 0.5 - pi.
    if (r->words[pw::kSide] == 1) {
        yaw = -yaw;
    }
    if (r->words[pw::kDirection] == 1) {
        yaw = kPi - yaw;
    }
    SetKey(r, 0, kKeyDistance, ArgF(ch, first));
    SetKey(r, 0, kKeyYaw, yaw);
    SetKey(r, 0, kKeyPitch, ArgF(ch, first + 2));
    SetKey(r, 0, kKeyFov, ArgF(ch, first + 3));
    r->words[pw::kApproach] = ArgI(ch, first + 4);
}

// CAMERAINITINFO_ROTBALL and _ROTPLAYER: two keys {distance, yaw, pitch, fov}.
void FillRotKeys(GmscPlayRecord* r, const GmscChannel& ch, int32_t first) {
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t at = first + 4 * k;
        const float yaw = ArgF(ch, at + 1);
        // The quarter turn is taken off here and put back when the key is stored, so the result is
        // the yaw itself, or pi - yaw in a turned scene, plus pi on side 1.
        float a = Turned(r) ? kPi / 2.0f - yaw : yaw - kPi / 2.0f;
        if (r->words[pw::kSide] == 1) {
            a += kPi;
        }
        SetKey(r, k, kKeyDistance, ArgF(ch, at));
        SetKey(r, k, kKeyYaw, a + kPi / 2.0f);
        SetKey(r, k, kKeyPitch, ArgF(ch, at + 2));
        SetKey(r, k, kKeyFov, ArgF(ch, at + 3));
    }
    r->words[pw::kApproach] = ArgI(ch, first + 8);
}

// A key-camera start of the ball form, or of the target form (a target word before the keys,
// one argument more): the gaze, the start, then the form's keys. A target word that names no
// actor starts nothing.
template <bool kTarget, int32_t kBallArgs,
          void (*kFill)(GmscPlayRecord*, const GmscChannel&, int32_t)>
void CmdKeyCamera(const GmscCommand* entry, void* owner, int32_t channel) {
    // The count covers the duration, the form's keys and the approach, and one more word when a
    // target stands between the duration and the keys.
    constexpr int32_t kArgs = kBallArgs + (kTarget ? 1 : 0);
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, kArgs)) {
        return;
    }
    GmscPlayRecord* r = Record();
    // The gaze is tried first because it can fail; the camera is locked and the keys are changed
    // only when there is something to look at.
    if (TakeGaze(r, ch, kTarget)) {
        StartKeyCamera(ch);
        // The keys begin after the command's duration at 2, or at 3 when the target word takes
        // place 2.
        kFill(r, ch, kTarget ? 3 : 2);
    }
    Continue(entry, ch, kArgs);
}

// ---- Key-camera modes ----

// The key-camera block of the current play record as the modes read it.
struct KeyCamera {
    const GmscPlayRecord* r;
    float n;  // the key duration
    float e;  // the elapsed count
    float t;  // the elapsed count less one frame's advance

    // a + (b - a) x s / N; b outright for a duration of 0.
    float Lerp(float a, float b, float s) const { return n > 0.0f ? a + (b - a) * s / n : b; }
    float LerpKey(int32_t word, float s) const {
        return Lerp(KeyF(r, 0, word), KeyF(r, 1, word), s);
    }
    // K1 - K0 of an angle, the short way round.
    float AngleAt(int32_t word, float s) const {
        // Wrapping keeps the turn under half a circle: from 350 to 10 degrees the difference -340
        // becomes 20, and from 10 to 350 it becomes -20. Each correction is made once, enough for
        // differences below a turn and a half.
        double d = static_cast<double>(KeyF(r, 1, word)) - static_cast<double>(KeyF(r, 0, word));
        if (d < 0.0) {
            d += 2.0 * 3.14159265358979;
        }
        if (d > 3.14159265358979) {
            d -= 2.0 * 3.14159265358979;
        }
        return KeyF(r, 0, word) + static_cast<float>(n > 0.0f ? d * s / n : d);
    }
    void Gaze(float g[3]) const {
        // Without a source the gaze rests on the origin, raised by the offset. An absolute height
        // replaces the target's own height and is not added to it.
        const WqVector* p = r->gazeSource;
        const float offset = r->GetFloat(pw::kHeightOffset);
        g[0] = p != nullptr ? p->x : 0.0f;
        g[2] = p != nullptr ? p->z : 0.0f;
        g[1] = r->words[pw::kAbsoluteHeight] == 1 ? offset : (p != nullptr ? p->y : 0.0f) + offset;
    }
    float Approach() const {
        // The approach is a percentage of the distance still left at the end. For 60 the gaze
        // point's share grows from 0 to 0.4 over the duration, being 0.2 halfway; for 100 it stays
        // 0. A duration of 0 gives the final share at once.
        const float p = static_cast<float>(r->words[pw::kApproach]);
        return n > 0.0f ? (1.0f - p / 100.0f) * t / n : 1.0f - p / 100.0f;
    }
};

bool KeyCameraOf(KeyCamera* k) {
    const GmscPlayRecord* r = Record();
    if (r == nullptr || gCurrentClock == nullptr) {
        return false;
    }
    k->r = r;
    k->n = static_cast<float>(r->words[pw::kKeyDuration]);
    k->e = static_cast<float>(r->words[pw::kKeyElapsed]);
    // At speed 1 with 2 frames per tick, an elapsed count of 10 gives a t of 8.
    k->t = k->e - r->GetFloat(pw::kSpeed) * static_cast<float>(gCurrentClock->framesPerTick);
    return true;
}

// The mode's view: the field of view (floored), no projection offset; then, while enabled, the
// eye and target blended to or set outright.
void PlaceKeyCamera(GmscCamera* c, const KeyCamera& k, float fov, const float eye[3],
                    const float target[3]) {
    // Field of view and projection are set even on a camera that is not enabled; only the eye and
    // target wait for that. A key value of 0.6 scales to 0.315 and is raised to the floor.
    c->fov = std::max(fov * 0.525f, 0.32070425f);
    c->projectionOffset = 0.0f;
    if (c->enabled != 1) {
        return;
    }
    // Without blending the snap comes before the move; with it, the camera is left to move there
    // from its present view.
    if (k.r->words[pw::kKeyBlend] != 1) {
        gmsc_camera_snap(c);
    }
    gmsc_camera_move_to(c, eye, target);
}

// Ry(yaw) . Rz(pitch) . (length, 0, 0), the angles in radians.
WqVector Turn(float yaw, float pitch, float length) {
    WqMatrix m;
    wqMatIdentity(&m);
    // The matrix calls take whole angle units, so the radians are scaled and cut to an integer
    // first.
    wqMatRotateY(&m, &m, static_cast<int32_t>(yaw * kWqRadToAngle));
    wqMatRotateZ(&m, &m, static_cast<int32_t>(pitch * kWqRadToAngle));
    const WqVector v = {length, 0.0f, 0.0f, 1.0f};
    WqVector out;
    wqMatRotateVector(&out, &m, &v);
    return out;
}

void ModeKeyFree(GmscCamera* c) {
    KeyCamera k{};
    if (!KeyCameraOf(&k)) {
        return;
    }
    // The position is taken at the full elapsed count, while the angles and the field of view use
    // the count less one advance.
    const float eye[3] = {k.LerpKey(kKeyX, k.e), k.LerpKey(kKeyY, k.e), k.LerpKey(kKeyZ, k.e)};
    const WqVector d = Turn(-k.AngleAt(kKeyYaw, k.t), -k.AngleAt(kKeyPitch, k.t), 100.0f);
    // The target lies 100 units from the eye along the view direction, with z counted the opposite
    // way to the vector from Turn. At yaw and pitch 0 it is the eye plus 100 in x.
    const float target[3] = {eye[0] + d.x, eye[1] + d.y, eye[2] - d.z};
    PlaceKeyCamera(c, k, k.LerpKey(kKeyFov, k.t), eye, target);
}

// The eye between the key point p and the gaze point g by the approach.
void Approach(const KeyCamera& k, const float g[3], const float p[3], float eye[3]) {
    const float s = k.Approach();
    for (int32_t i = 0; i < 3; ++i) {
        // A share of 0 leaves the eye on the key point and 1 would put it on the gaze point; 0.4
        // mixes 0.4 of the gaze with 0.6 of the key.
        eye[i] = g[i] * s + p[i] * (1.0f - s);
    }
}

// The key points of the gaze modes (and their fields of view): GMSC:GAZE the keys' position,
// GMSC:ROT a turn round the gaze point, GMSC:CHASEGAZE K0's distance and angles from it.
void GazeKeyPoint(const KeyCamera& k, const float*, float p[3], float* fov) {
    p[0] = k.LerpKey(kKeyX, k.t);
    p[1] = k.LerpKey(kKeyY, k.t);
    p[2] = k.LerpKey(kKeyZ, k.t);
    *fov = k.LerpKey(kKeyFov, k.t);
}

void RotKeyPoint(const KeyCamera& k, const float* g, float p[3], float* fov) {
    // Distance, angles and field of view all run between the two keys, the angles the short way,
    // so the eye circles a gaze point that may itself move.
    const WqVector d = Turn(k.AngleAt(kKeyYaw, k.t) - kPi / 2.0f, k.AngleAt(kKeyPitch, k.t),
                            k.LerpKey(kKeyDistance, k.t));
    p[0] = g[0] + d.x;
    p[1] = g[1] + d.y;
    p[2] = g[2] - d.z;
    *fov = k.LerpKey(kKeyFov, k.t);
}

void ChaseKeyPoint(const KeyCamera& k, const float* g, float p[3], float* fov) {
    // Reads the first key only, so distance and angles are constant and the eye moves just with
    // the gaze point and the approach. At yaw and pitch 0 a distance of 10 puts it 10 towards
    // negative z; a larger pitch lifts it.
    const float dist = KeyF(k.r, 0, kKeyDistance);
    const auto yaw = static_cast<int32_t>(KeyF(k.r, 0, kKeyYaw) * kWqRadToAngle);
    const auto pitch = static_cast<int32_t>(KeyF(k.r, 0, kKeyPitch) * kWqRadToAngle);
    p[0] = g[0] + dist * wqCos(pitch) * wqSin(yaw);
    p[1] = g[1] + dist * wqSin(pitch);
    p[2] = g[2] - dist * wqCos(pitch) * wqCos(yaw);
    *fov = KeyF(k.r, 0, kKeyFov);
}

// A gaze mode: the eye between its key point and the gaze point by the approach, looking at
// the gaze point.
template <void (*kPoint)(const KeyCamera&, const float*, float*, float*)>
void ModeKeyGazing(GmscCamera* c) {
    KeyCamera k{};
    if (!KeyCameraOf(&k)) {
        return;
    }
    float g[3];
    // The gaze point comes first because the turning and chasing forms build their key point
    // around it.
    k.Gaze(g);
    float p[3];
    float fov = 0.0f;
    kPoint(k, g, p, &fov);
    float eye[3];
    Approach(k, g, p, eye);
    PlaceKeyCamera(c, k, fov, eye, g);
}

void ModeKeyWait(GmscCamera* c) {
    const GmscPlayRecord* r = Record();
    // This mode uses no keys and leaves the field of view alone; of the key-camera block it reads
    // only the blend word.
    if (r == nullptr || c->enabled != 1) {
        return;
    }
    if (r->words[pw::kKeyBlend] == 1) {
        gmsc_camera_move_to(c, nullptr, nullptr);
    } else {
        gmsc_camera_snap(c);
    }
}

void CmdSkillEffect(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 2)) {
        return;
    }
    const uint32_t id = static_cast<uint32_t>(ArgI(ch, 1));
    const int32_t group = static_cast<int32_t>(id >> 16);
    const int32_t member = static_cast<int32_t>(id & 0xFFFF);
    GmscPlayRecord* r = Record();
    int32_t human = 0;
    // The actor is looked up first on purpose: it refuses a group outside the table, so the effect
    // word after it is never indexed with one. A group without an effect posts nothing.
    if (ActorHuman(group, member, &human) != nullptr && r->words[pw::kEffect + group] != 0) {
        // Each group has a pair of words, the frame and the human, so group 1 writes the third and
        // fourth.
        r->SetFloat(pw::kSkillEffect + 2 * group, r->GetFloat(pw::kFrame));
        r->words[pw::kSkillEffect + 2 * group + 1] = human;
        r->PostEvent(14);
    }
    Continue(entry, ch, 2);
}

// Stop (factor 0) or slow (factor 0.25) of the scene clock for `frames`. Situation kinds with
// flag word 3 stop or slow only scenes with a side effect.
void SlowClock(const GmscCommand* entry, void* owner, int32_t channel, float factor) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 1)) {
        return;
    }
    GmscPlayRecord* r = Record();
    const int32_t kind = r->words[pw::kSituation] & 0xFF;
    const bool effect = r->words[pw::kEffect] != 0 || r->words[pw::kEffect + 1] != 0;
    // When the flag holds the command back it is still stepped over. When it applies, the request
    // is only written to the record: this channel goes straight on and does not wait out the
    // frames.
    if (gmsc_situation_flag(kind, 3) == 0 || effect) {
        r->words[pw::kSlowFlag] = 1;
        r->SetFloat(pw::kSlowTimer, ArgF(ch, 1));
        r->SetFloat(pw::kSlowFactor, factor);
    }
    Continue(entry, ch, 1);
}

void CmdStop(const GmscCommand* entry, void* owner, int32_t channel) {
    SlowClock(entry, owner, channel, 0.0f);
}

void CmdSlow(const GmscCommand* entry, void* owner, int32_t channel) {
    SlowClock(entry, owner, channel, 0.25f);
}

// Motion blur of a human, two slots {on frame, off frame, human}.
void CmdMotionBlur(const GmscCommand* entry, void* owner, int32_t channel) {
    GmscChannel& ch = HumanChannel(owner, channel);
    if (!Ready(entry, ch, 2)) {
        return;
    }
    GmscPlayRecord* r = Record();
    const uint32_t id = static_cast<uint32_t>(ArgI(ch, 1));
    int32_t human = 0;
    if (ActorHuman(static_cast<int32_t>(id >> 16), static_cast<int32_t>(id & 0xFFFF), &human) ==
        nullptr) {
        Continue(entry, ch, 2);
        return;
    }
    const float frame = r->GetFloat(pw::kFrame);
    auto slotWord = [](int32_t s, int32_t w) { return pw::kBlur + 3 * s + w; };
    int32_t chosen = -1;
    // A non-zero second argument starts a blur and 0 ends one.
    if (ArgI(ch, 2) != 0) {
        float best = 1000000.0f;
        for (int32_t s = 0; s < 2; ++s) {
            const float off = r->GetFloat(slotWord(s, 1));
            const bool open = r->words[slotWord(s, 2)] == -1 || frame > off;
            if (open && off < best) {
                best = off;
                chosen = s;
            }
        }
        if (chosen >= 0) {
            r->SetFloat(slotWord(chosen, 0), frame);
            r->SetFloat(slotWord(chosen, 1), -1.0f);
            r->words[slotWord(chosen, 2)] = human;
        }
    } else {
        // Ending looks for the slot of this human first. If he has none, the first slot that holds
        // any human is ended instead, and with both empty nothing changes.
        for (int32_t s = 0; s < 2 && chosen < 0; ++s) {
            chosen = r->words[slotWord(s, 2)] == human ? s : -1;
        }
        for (int32_t s = 0; s < 2 && chosen < 0; ++s) {
            chosen = r->words[slotWord(s, 2)] != -1 ? s : -1;
        }
        if (chosen >= 0) {
            // The off frame is noted and the slot given up, while its on frame stays readable.
            r->SetFloat(slotWord(chosen, 1), frame);
            r->words[slotWord(chosen, 2)] = -1;
        }
    }
    Continue(entry, ch, 2);
}

// Hand word: bits 16-23 hand side, 8-15 shape code, 0-7 shape mode.
void CmdSetHand(const GmscCommand* entry, void* owner, int32_t channel) {
    static constexpr uint8_t kShapes[17] = {0, 1, 0, 1, 0, 0, 2, 2, 2, 4, 4, 0, 3, 3, 0, 5, 5};
    GmscChannel& ch = HumanChannel(owner, channel);
    GmscHumanTask* h = ChannelActor(entry, owner, ch, 1);
    if (h == nullptr) {
        return;
    }
    const uint32_t word = static_cast<uint32_t>(ArgI(ch, 1));
    const int32_t side = static_cast<int32_t>(word >> 16) & 0xFF;
    const uint32_t code = (word >> 8) & 0xFF;
    const uint32_t mode = word & 0xFF;
    // A code past the table counts as shape 0, and mode 1 or 2 overrides the table with shape 5 or
    // 6. The word 0x00010900 is side 1, code 9, mode 0, so shape 4.
    uint8_t shape = code < 17 ? kShapes[code] : 0;
    if (mode == 1) {
        shape = 5;
    } else if (mode == 2) {
        shape = 6;
    }
    // Other side values change nothing. The test also keeps the index on bytes 4 and 5, since the
    // turn only swaps 0 and 1 in a mirrored scene.
    if (side == 0 || side == 1) {
        h->poseBytes[4 + gmmsg_turn_hand(Record(), side)] = shape;
    }
    Continue(entry, ch, 1);
}

// The commands with no effect here: they step over their argument words.
template <int32_t kArgs>
void CmdSkip(const GmscCommand* entry, void* owner, int32_t channel) {
    // kArgs must be the number of words the script holds for the command, or the channel would
    // land on an argument.
    Continue(entry, HumanChannel(owner, channel), kArgs);
}

struct HumanCommand {
    // The number is written out for each entry, so the order of this table carries no meaning.
    int32_t opcode;
    GmscCommand command;
};

const HumanCommand kHumanCommands[] = {
    {64, {CmdGazeInitBall, "GAZEINIT_BALL"}},
    {65, {CmdGazeInitPlayer, "GAZEINIT_PLAYER"}},
    {66, {CmdGazeInitPos, "GAZEINIT_POS"}},
    {67, {CmdGazeMotion, "GAZEMOTION"}},
    {68, {CmdCameraWaitInit, "CAMERAWAITINIT"}},
    {69, {CmdCameraWait, "CAMERAWAIT"}},
    {70, {CmdCameraInitFree, "CAMERAINITINFO_FREE"}},
    {71, {CmdKeyCamera<false, 10, FillGazeKeys>, "CAMERAINITINFO_BALL"}},
    {72, {CmdKeyCamera<true, 10, FillGazeKeys>, "CAMERAINITINFO_PLAYER"}},
    {73, {CmdSkip<12>, "CAMERAINITINFO_POINT"}},
    {74, {CmdKeyCamera<false, 6, FillChaseKey>, "CAMERAINITINFO_CHASEBALL"}},
    {75, {CmdKeyCamera<true, 6, FillChaseKey>, "CAMERAINITINFO_CHASEPLAYER"}},
    {76, {CmdSkip<9>, "CAMERAINITINFO_CHASEPOINT"}},
    {77, {CmdSetCamera<9>, "SETCAMERA_FREE"}},
    {78, {CmdSetCamera<10>, "SETCAMERA_GAZE"}},
    {79, {CmdSetCamera<12>, "SETCAMERA_CHASEGAZE"}},
    {80, {CmdCameraEnd, "CAMERAEND"}},
    {81, {CmdFadeOut, "FADEOUT"}},
    {82, {CmdFadeIn, "FADEIN"}},
    {83, {CmdStop, "STOP"}},
    {84, {CmdSlow, "SLOW"}},
    {85, {CmdSkip<1>, "BBLUR_ON"}},
    {86, {CmdSkip<0>, "BBLUR_OFF"}},
    {87, {CmdMotionBlur, "PBLUR"}},
    {88, {CmdSkip<1>, "SE"}},
    {89, {CmdLight<0>, "HIKARI0_A"}},
    {90, {CmdLight<1>, "HIKARI0_B"}},
    {91, {CmdLight<2>, "HIKARI1_A"}},
    {92, {CmdLight<3>, "HIKARI1_B"}},
    {93, {CmdLight<4>, "HIKARI2_A"}},
    {94, {CmdLight<5>, "HIKARI2_B"}},
    {95, {CmdSetHand, "SETHAND"}},
    {96, {CmdSkip<1>, "STADIUM_PARTS_ONOFF"}},
    {97, {CmdSkip<1>, "STADIUM_EMBLEM_ONOFF"}},
    {98, {CmdSkip<2>, "STADIUM_BIGFLAG_ONOFF"}},
    {99, {CmdSkip<4>, "STADIUM_FIREFLOWER_ONOFF"}},
    {100, {CmdSkip<4>, "STADIUM_CAMERAFLASH_ONOFF"}},
    {101, {CmdSkip<3>, "STADIUM_PAPER_ONOFF"}},
    {102, {CmdKeyCamera<false, 10, FillRotKeys>, "CAMERAINITINFO_ROTBALL"}},
    {103, {CmdKeyCamera<true, 10, FillRotKeys>, "CAMERAINITINFO_ROTPLAYER"}},
    {104, {CmdSkip<13>, "CAMERAINITINFO_ROTPOINT"}},
    {105, {CmdSetCamera<11>, "SETCAMERA_ROT"}},
    {106, {CmdSkip<1>, "HUMAN_SETOBJECT"}},
    {107, {CmdSkip<1>, "SETFACE"}},
    {108, {CmdLightWaitInit, "HIKARI_WAITINIT"}},
    {109, {CmdLightWait, "HIKARI_WAIT"}},
    {110, {CmdActorWaitInit<&GmscHumanTask::handWait>, "HAND_WAITINIT"}},
    {111, {CmdActorWait<&GmscHumanTask::handWait>, "HAND_WAIT"}},
    {112, {CmdActorWaitInit<&GmscHumanTask::faceWait>, "FACE_WAITINIT"}},
    {113, {CmdActorWait<&GmscHumanTask::faceWait>, "FACE_WAIT"}},
    {114, {CmdActorWaitInit<&GmscHumanTask::gazeWait>, "GAZE_WAITINIT"}},
    {115, {CmdActorWait<&GmscHumanTask::gazeWait>, "GAZE_WAIT"}},
    {116, {CmdSkip<3>, "STADIUM_PAPERZOOM_ONOFF"}},
    {117, {CmdSkillEffect, "SKILL_EFFECT"}},
};

// The position gives the opcode, counted from 64 by GmmsgInstallCommands: BALLP2P is 67 and the
// last entry 80. An entry put in the middle would renumber those after it. The numbers overlap
// with the human table, which is installed separately.
const GmscCommand kObjectCommands[] = {
    {CmdBallInit, "BALLINIT"},
    {CmdBallWaitSet, "BALLWAITSET"},
    {CmdBallWait, "BALLWAIT"},
    {CmdBallP2P, "BALLP2P"},
    {CmdBallFromMotion, "BALLFROMMOTION"},
    {CmdBallMove, "BALLMOVE"},
    {CmdBallMoveEndless, "BALLMOVEENDLESS"},
    {CmdPlayerInit, "PLAYERINIT"},
    {CmdPlayerMotion, "PLAYERMOTION"},
    {CmdWaitPlayerMotion, "WAITPLAYERMOTION"},
    {CmdPlayerMotionBlendA, "PLAYERMOTIONBLEND_A"},
    {CmdPlayerMotionBlendB, "PLAYERMOTIONBLEND_B"},
    {CmdFrameInit, "FRAMEINIT"},
    {CmdFrameAdd, "FRAMEADD"},
    {CmdBallLastTouch, "BALLLASTTOUCH"},
    {CmdStepOverOne, "HUMAN_SCALE_LL"},
    {CmdStepOverOne, "HUMAN_SETOBJECT"},
};

}  // namespace

void GmscPlayRecord::PostEvent(int32_t code) {
    // The counter rises before the slot is chosen, so the first event after a reset goes to slot 1
    // and a fifth event overwrites the oldest of four.
    const int32_t counter = words[pw::kEventCounter] + 1;
    words[pw::kEventCounter] = counter;
    // A slot is three words: frame, slow timer and code. A counter of 6 gives slot 2, words 6 to 8
    // of the ring. The added 4 keeps the slot from going negative if the counter ever does.
    const int32_t at = pw::kEventRing + 3 * (((counter % 4) + 4) % 4);
    SetFloat(at, GetFloat(pw::kFrame));
    SetFloat(at + 1, GetFloat(pw::kSlowTimer));
    words[at + 2] = code;
}

// ---- Context ----

GmmsgContext* gmmsg_context_create() {
    void* memory = MemAlloc(sizeof(GmmsgContext), "src/gmsc/gmmsg", 79);
    // Returns null when the heap has no room; otherwise the members are value-initialised and are
    // filled in by the setters.
    return memory != nullptr ? new (memory) GmmsgContext{} : nullptr;
}

void gmmsg_context_destroy(GmmsgContext* context) {
    if (context != nullptr) {
        // Frees the context alone. The humans, ball, camera and records it points to are not freed
        // here.
        MemFree(context);
    }
}

void gmmsg_set_human(GmmsgContext* context, int32_t index, GmscHumanTask* human) {
    // An index outside the table is ignored, so no other human is replaced.
    if (context != nullptr && index >= 0 && index < kGmmsgHumans) {
        context->humans[index] = human;
    }
}

void gmmsg_set_ball(GmmsgContext* context, GmscBall* ball) {
    if (context != nullptr) {
        context->ball = ball;
    }
}

void gmmsg_set_camera(GmmsgContext* context, GmscCamera* camera) {
    if (context != nullptr) {
        context->camera = camera;
    }
}

void gmmsg_set_play_records(GmmsgContext* context, GmscPlayRecord* records) {
    if (context != nullptr) {
        context->playRecords = records;
    }
}

GmscHumanTask* gmmsg_get_human(const GmmsgContext* context, int32_t index) {
    if (context == nullptr) {
        return nullptr;
    }
    // An index outside the table gives human 0 and not null, so a caller cannot use the result to
    // tell whether the index was valid.
    return context->humans[index >= 0 && index < kGmmsgHumans ? index : 0];
}

GmscBall* gmmsg_get_ball(const GmmsgContext* context) {
    return context != nullptr ? context->ball : nullptr;
}

GmscCamera* gmmsg_get_camera(const GmmsgContext* context) {
    return context != nullptr ? context->camera : nullptr;
}

GmscPlayRecord* gmmsg_get_play_records(const GmmsgContext* context) {
    return context != nullptr ? context->playRecords : nullptr;
}

// ---- Clock and record ----

GmscClock* gmsc_clock_create(GmscSceneContext* scene, GmscPlayRecord* record,
                             int32_t framesPerTick) {
    void* memory = MemAlloc(sizeof(GmscClock), "src/gmsc/gmsc_main", __LINE__);
    if (memory == nullptr) {
        return nullptr;
    }
    // The clock starts without a command context, so scene commands are stepped over until
    // gmsc_clock_set_records gives it one.
    auto* clock = new (memory) GmscClock{framesPerTick, scene, nullptr};
    if (record != nullptr) {
        gmsc_reset_play_timing(record);
    }
    // The new clock takes over as the current one. A clock that was current before is not freed
    // and still needs its own gmsc_clock_destroy.
    gCurrentClock = clock;
    return clock;
}

void gmsc_clock_destroy(GmscClock* clock) {
    if (clock == nullptr) {
        return;
    }
    // The current pointer is cleared only if it is this clock, so destroying an old one does not
    // stop the scene that replaced it.
    if (gCurrentClock == clock) {
        gmsc_clock_clear();
    }
    MemFree(clock);
}

void gmsc_clock_set_records(GmscClock* clock, GmmsgContext* context) {
    if (clock != nullptr) {
        clock->records = context;
    }
}

GmscClock* gmsc_clock_get() {
    return gCurrentClock;
}

void gmsc_clock_clear() {
    gCurrentClock = nullptr;
}

int32_t gmsc_play_record_index(const GmscClock* clock, int32_t sceneNumber) {
    // Only scene number 0 has a record, and only while there is a clock; anything else is -1.
    return clock != nullptr && sceneNumber == 0 ? 0 : -1;
}

void gmsc_reset_play_timing(GmscPlayRecord* r) {
    r->words[pw::kResetMarker] = 0;
    // Speed, step and slow factor of 1 mean normal running. The end frame of 0 has to be replaced
    // before the script counts frames, as FRAMEADD goes on at once when the frame is not below it.
    r->SetFloat(pw::kSpeed, 1.0f);
    r->SetFloat(pw::kStep, 1.0f);
    r->SetFloat(pw::kFrame, 0.0f);
    r->SetFloat(pw::kEndFrame, 0.0f);
    r->SetFloat(pw::kSlowFactor, 1.0f);
    r->SetFloat(pw::kSlowTimer, 0.0f);
    r->words[pw::kSlowFlag] = 0;
    r->SetFloat(pw::kLightWait, 0.0f);
    r->SetFloat(pw::kLightWait + 1, 0.0f);
    r->words[pw::kSlot] = 0;
}

void gmsc_reset_scene_record(GmscPlayRecord* r) {
    SetWords(r, pw::kBallTarget, 3, -1);
    SetWords(r, pw::kGazeCounts, 10, 0);
    // Fills the whole run of words with the float -1, whatever they hold. The integer words are
    // set after it, because any of them inside the run would otherwise keep the bits of -1.0f.
    for (int32_t w = pw::kLastTouchFrame; w <= pw::kBlur + 5; ++w) {
        r->SetFloat(w, -1.0f);
    }
    for (int32_t w : {pw::kSkillEffect + 1, pw::kSkillEffect + 3, pw::kLightKind, pw::kBlur + 2,
                      pw::kBlur + 5}) {
        r->words[w] = -1;
    }
    r->words[pw::kLightValue] = 0;
    r->words[pw::kFocusFlag] = 0;
    r->words[pw::kFocusHuman] = -1;
    r->words[pw::kEventCounter] = 0;
    for (int32_t i = 0; i < 4; ++i) {
        r->SetFloat(pw::kEventRing + 3 * i, 0.0f);
        r->SetFloat(pw::kEventRing + 3 * i + 1, 0.0f);
        // The code -1 marks a ring slot with no event, since a frame of 0 could belong to a real
        // one.
        r->words[pw::kEventRing + 3 * i + 2] = -1;
    }
}

// ---- Actors, coordinates and turns ----

int32_t gmmsg_actor_index(const GmscPlayRecord* record, int32_t group, int32_t member) {
    // Group and member come straight from script words, so both are checked here before they index
    // the table.
    if (record == nullptr || group < 0 || group >= kGmmsgActorGroups || member < 0 ||
        member >= kGmmsgActorMembers) {
        return kGmmsgNoActor;
    }
    // The table holds 16-bit entries, group after group, each group taking kGmmsgActorMembers of
    // them.
    return record->GetHalf(pw::kActorTable, kGmmsgActorMembers * group + member);
}

GmscHumanTask* gmmsg_node_actor(const GmscSceneNode* node) {
    // The id has the group in its high 16 bits and the member in the low 16: 0x00010003 is group
    // 1, member 3.
    const uint32_t id = static_cast<uint32_t>(node->actorId);
    int32_t index = 0;
    return Record() != nullptr ? ActorHuman(static_cast<int32_t>(id >> 16),
                                            static_cast<int32_t>(id & 0xFFFF), &index)
                               : nullptr;
}

void gmmsg_scene_point(const GmscPlayRecord* r, float x, float z, float* outX, float* outZ) {
    // The area runs 527 and 329 either way from the centre and is cut into 13 cells along x, about
    // 81.1 each, and 9 along z, about 73.1 each.
    constexpr float kRow = 527.0f * 2.0f / 13.0f;
    constexpr float kColumn = 329.0f * 2.0f / 9.0f;
    // The first half of the cell word pair is the z cell and the second the x cell.
    const float cz = static_cast<float>(r->GetHalf(pw::kCells, 0));
    const float cx = static_cast<float>(r->GetHalf(pw::kCells, 1));
    // Grid width W and height H of the placement record.
    const float w = static_cast<float>(r->words[pw::kSituation + 5]);
    const float h = static_cast<float>(r->words[pw::kSituation + 6]);
    // Cells count down from the positive edge. For x cell 2 and a grid height of 3 the base is
    // about 364.8: a script x of 10 gives 374.8 on side 0, and 364.8 - (10 + 243.2) = 111.6 on
    // side 1. Side 1 flips x, while z is flipped by direction 0.
    const float baseX = 527.0f - cx * kRow;
    const float baseZ = 329.0f - cz * kColumn;
    *outX = r->words[pw::kSide] == 1 ? baseX - (x + h * kRow) : baseX + x;
    *outZ = r->words[pw::kDirection] == 0 ? baseZ - (z + w * kColumn) : baseZ + z;
}

namespace {
bool Turned(const GmscPlayRecord* r) {
    const int32_t direction = r->words[pw::kDirection];
    const int32_t side = r->words[pw::kSide];
    // True when gmmsg_scene_point flips neither axis or both of them. With a single axis flipped
    // the script's angles, mirror and hands are kept as they are.
    return (direction == 1 && side == 0) || (side == 1 && direction == 0);
}
}  // namespace

float gmmsg_turn_facing(const GmscPlayRecord* r, float facing) {
    // In degrees, with the sign changed before the half turn: a facing of 30 on side 1 with
    // direction 0 becomes -30 + 180 = 150. The result is not wrapped to a range.
    if (Turned(r)) {
        facing = -facing;
    }
    return r->words[pw::kSide] == 1 ? facing + 180.0f : facing;
}

int32_t gmmsg_turn_mirror(const GmscPlayRecord* r, int32_t mirror) {
    // In a turned scene any non-zero mirror becomes 0 and 0 becomes 1.
    return Turned(r) ? (mirror == 0 ? 1 : 0) : mirror;
}

int32_t gmmsg_turn_hand(const GmscPlayRecord* r, int32_t hand) {
    // Swaps hand 0 and hand 1 along with the mirrored motion, so a shape stays on the hand the
    // script meant.
    return Turned(r) ? (hand == 0 ? 1 : 0) : hand;
}

float gmmsg_turn_curve(const GmscPlayRecord* r, float curve) {
    const int32_t direction = r->words[pw::kDirection];
    const int32_t side = r->words[pw::kSide];
    // For sides and directions of 0 or 1 this is the opposite of Turned: the curve changes sign
    // just where facing, mirror and hand keep theirs.
    const bool same = (direction == 0 && side == 0) || (direction == 1 && side == 1);
    return same ? -curve : curve;
}

int32_t gmmsg_register_camera_modes(GmscCamera* camera) {
    if (camera == nullptr) {
        return 0;
    }
    // The order matches the script modes the commands pass: SETCAMERA_FREE uses 9, _GAZE 10, _ROT
    // 11, _CHASEGAZE 12 and CAMERAWAIT 13.
    gmsc_camera_register_mode(camera, 0, ModeKeyFree, "GMSC:FREE");
    gmsc_camera_register_mode(camera, 1, ModeKeyGazing<GazeKeyPoint>, "GMSC:GAZE");
    gmsc_camera_register_mode(camera, 2, ModeKeyGazing<RotKeyPoint>, "GMSC:ROT");
    gmsc_camera_register_mode(camera, 3, ModeKeyGazing<ChaseKeyPoint>, "GMSC:CHASEGAZE");
    gmsc_camera_register_mode(camera, 4, ModeKeyWait, "GMSC:CAMERAWAIT");
    return 1;
}

void GmmsgInstallCommands(GmscSceneContext* context) {
    if (context == nullptr) {
        return;
    }
    int32_t opcode = 64;
    for (const GmscCommand& command : kObjectCommands) {
        // The address of the table entry is passed on, which stays valid because both tables last
        // as long as the program.
        gmsc_set_object_command(nullptr, context, opcode++, &command);
    }
    for (const HumanCommand& command : kHumanCommands) {
        gmsc_set_human_command(nullptr, context, command.opcode, &command.command);
    }
}
