/*
 * Steers a scene camera by blending its eye and target towards goals once per update. A start or
 * script picks a mode and its seven arguments; each update then runs the armed action, the frame
 * hook, the aim computation, the goal-relative entry and last the handler of the mode. The
 * built-in handlers turn their arguments into a goal and pass it to gmsc_camera_move_to (a free
 * eye) or gmsc_camera_orbit (yaw, pitch and distance around the target), or write the eye and
 * target directly. The snap flag ties these together: while it is set, the next move jumps to its
 * goal before blending, then clears it. Points, weight sources and names are held by address, so
 * their owners must outlive their use here.
 */
#include "standard/gmsc/lib_camera.h"

#include <cmath>
#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_pack.h"

namespace {

// A full turn is 65536 units, so a quarter turn of 1.5708 radians becomes about 16384.
constexpr float kToAngle = 10430.378f;     // radians to 16-bit units
constexpr float kToRadians = 9.58738e-5f;  // 16-bit units to radians
constexpr float kDefaultFov = 0.32070425f;
// Share of the remaining gap covered per update, indexed by Rate. A step counts updates, not
// seconds, so the speed of a blend depends on the frame rate.
constexpr float kResetRates[7] = {0.95f, 0.4f, 0.3f, 0.3f, 0.25f, 0.7f, 0.5f};
enum Rate { kTargetXZ, kTargetY, kEyeXZ, kEyeY, kDistance, kYaw, kPitch };

// The default applies when no target has a positive weight; the other two clamp the computed
// framing distance.
constexpr float kPresets[3][3] = {
    {60.0f, 28.0f, 100.0f}, {120.0f, 90.0f, 150.0f}, {180.0f, 140.0f, 250.0f}};

const float kOrigin[3] = {0.0f, 0.0f, 0.0f};

const float* PointOr(const float* p, const float* fallback) {
    return p != nullptr ? p : fallback;
}

// A distance argument is the address of a float, read afresh at each call, so its owner can change
// the distance while the mode runs.
float DistanceOf(const GmscCameraArg& a) {
    return a.point != nullptr ? *a.point : 100.0f;
}

void Copy3(float* out, const float* in) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

int32_t Angle(float radians) {
    return static_cast<int32_t>(radians * kToAngle);
}

// Eye of an orbit around t.
void OrbitEye(const float* t, float d, int32_t yaw, int32_t pitch, float* eye) {
    // Yaw 0 puts the eye on the +z side of t and yaw 16384 on the +x side; a positive pitch raises
    // it.
    const float y = static_cast<float>(yaw) * kToRadians;
    const float p = static_cast<float>(pitch) * kToRadians;
    const float cp = std::cos(p);
    eye[0] = t[0] + d * cp * std::sin(y);
    eye[1] = t[1] + d * std::sin(p);
    eye[2] = t[2] + d * cp * std::cos(y);
}

// yaw and pitch of v (16-bit units); false when v has no horizontal part (pitch still set).
bool Direction(const float* v, int32_t* yaw, int32_t* pitch) {
    // Near the vertical the bearing is undefined, so yaw is left as the caller set it; callers
    // preload it with the value they want to keep. Pitch then becomes a quarter turn up or down,
    // or 0 for a zero vector.
    const float h2 = v[0] * v[0] + v[2] * v[2];
    if (h2 > 0.0001f) {
        *yaw = Angle(std::atan2(v[0], v[2]));
        *pitch = Angle(std::atan2(v[1], std::sqrt(h2)));
        return true;
    }
    *pitch = Angle(std::atan2(v[1], 0.0f));
    return false;
}

void BlendTarget(GmscCamera* c) {
    c->target[0] += (c->goalTarget[0] - c->target[0]) * c->rates[kTargetXZ];
    c->target[2] += (c->goalTarget[2] - c->target[2]) * c->rates[kTargetXZ];
    c->target[1] += (c->goalTarget[1] - c->target[1]) * c->rates[kTargetY];
}

// The goals are set to the present place, so the blend moves nothing. The call still matters: it
// refreshes distance, yaw and pitch from the eye and uses up a pending snap.
void ModeFree(GmscCamera* c) {
    const float eye[3] = {c->eye[0], c->eye[1], c->eye[2]};
    const float target[3] = {c->target[0], c->target[1], c->target[2]};
    gmsc_camera_move_to(c, eye, target);
}

void ModeChase(GmscCamera* c) {
    const float* t = PointOr(c->modeArgs[0].point, kOrigin);
    // One word holds both angles as signed halves, yaw low and pitch high. The casts restore the
    // signs: a low half of 0xC000 reads as -16384, a quarter turn the other way.
    const int32_t yaw = static_cast<int16_t>(c->modeArgs[2].i & 0xFFFF);
    const int32_t pitch = static_cast<int16_t>(static_cast<uint32_t>(c->modeArgs[2].i) >> 16);
    float eye[3];
    OrbitEye(t, DistanceOf(c->modeArgs[1]), yaw, pitch, eye);
    // A nonzero fourth argument pins the eye to the orbit without smoothing. This path bypasses
    // gmsc_camera_move_to, so distance, yaw, pitch and snap keep their earlier values.
    if (c->modeArgs[3].i != 0) {
        Copy3(c->eye, eye);
        Copy3(c->target, t);
        Copy3(c->goalEye, eye);
        Copy3(c->goalTarget, t);
        return;
    }
    gmsc_camera_move_to(c, eye, t);
}

void ModeSwing(GmscCamera* c) {
    const float* t = PointOr(c->modeArgs[0].point, kOrigin);
    int32_t yaw = static_cast<int16_t>(c->modeArgs[2].i & 0xFFFF);
    const int32_t pitch = static_cast<int16_t>(static_cast<uint32_t>(c->modeArgs[2].i) >> 16);
    // After the first, snapped frame the yaw of the argument gives way to the bearing on which the
    // eye already stands, so the camera is towed behind a moving target.
    if (c->snap == 0) {
        const float dx = t[0] - c->eye[0];
        const float dz = t[2] - c->eye[2];
        if (dx * dx + dz * dz > 0.001f) {
            // The vector runs from eye to target, while an orbit yaw runs from target to eye,
            // hence the half turn. With the target straight ahead on +z, atan2 gives 0 and the yaw
            // is 32767, which places the eye on the -z side, where it was.
            yaw = Angle(std::atan2(dx, dz)) + 32767;
        }
    }
    gmsc_camera_orbit(c, t, yaw, pitch, DistanceOf(c->modeArgs[1]));
    // The yaw just used goes back into the low half, with the pitch half untouched. Should the
    // target come too close to the eye for a bearing, the next frame falls back on this one.
    c->modeArgs[2].i =
        static_cast<int32_t>((static_cast<uint32_t>(c->modeArgs[2].i) & 0xFFFF0000u) |
                             (static_cast<uint32_t>(c->goalYaw) & 0xFFFFu));
}

void ModeFixed(GmscCamera* c) {
    const float* t = PointOr(c->modeArgs[0].point, kOrigin);
    // The eye goes on the line from the target through the fixed point in arguments 1 to 3; the
    // point gives the direction alone, and argument 4 gives the distance. If the point is straight
    // above or below the target, the present yaw stays.
    const float v[3] = {c->modeArgs[1].f - t[0], c->modeArgs[2].f - t[1], c->modeArgs[3].f - t[2]};
    int32_t yaw = c->yaw;
    int32_t pitch = c->pitch;
    Direction(v, &yaw, &pitch);
    gmsc_camera_orbit(c, t, yaw, pitch, DistanceOf(c->modeArgs[4]));
}

void ModeLane(GmscCamera* c) {
    const float* t = PointOr(c->modeArgs[0].point, kOrigin);
    const float laneZ = c->modeArgs[3].f;
    const float angle = static_cast<float>(static_cast<int16_t>(c->modeArgs[5].i & 0xFFFF));
    // The eye starts on the line z = laneZ, shifted in x by the angle. With the target 40 beyond
    // the lane and an angle of 8192 (45 degrees), the offset is -40 in x and -40 in z; at distance
    // 100 the fit below stretches both to about -70.7. The height stays as given, so the distance
    // is horizontal.
    float eye[3] = {t[0] - (t[2] - laneZ) * std::tan(angle * kToRadians), c->modeArgs[2].f, laneZ};
    // Fit the eye to the horizontal distance along its bearing from the target.
    const float dx = eye[0] - t[0];
    const float dz = eye[2] - t[2];
    const float len = std::sqrt(dx * dx + dz * dz);
    // A target exactly on the lane gives a zero offset and no bearing to scale; the test avoids
    // dividing by zero.
    if (len > 0.0f) {
        const float d = DistanceOf(c->modeArgs[4]);
        eye[0] = t[0] + dx / len * d;
        eye[2] = t[2] + dz / len * d;
    }
    gmsc_camera_move_to(c, eye, t);
}

void ModeKickoff(GmscCamera* c) {
    const float* t = PointOr(c->modeArgs[0].point, kOrigin);
    float eye[3];
    // Until the scene time reaches argument 5 the eye goal sits next to x = 0, on the side of the
    // final position and level with the target in z. Afterwards the goal is the fixed point, and
    // the eye glides there at the normal rates.
    if (c->time < c->modeArgs[5].f) {
        eye[0] = c->modeArgs[2].f > 0.0f ? 1.0f : -1.0f;
        eye[1] = c->modeArgs[1].f;
        eye[2] = t[2];
    } else {
        eye[0] = c->modeArgs[2].f;
        eye[1] = c->modeArgs[3].f;
        eye[2] = c->modeArgs[4].f;
    }
    gmsc_camera_move_to(c, eye, t);
}

void ModeFloating(GmscCamera* c) {
    float eye[3] = {c->eye[0], c->eye[1], c->eye[2]};
    float t[3];
    Copy3(t, PointOr(c->modeArgs[0].point, c->target));
    // Argument 4 is an optional minimum distance. An eye 60 away with a minimum of 100 gets a goal
    // 100 away on the same line; without a snap it covers part of that gap per frame. A nearly
    // zero distance has no direction to push along and is left alone.
    if (c->modeArgs[4].point != nullptr) {
        const float least = *c->modeArgs[4].point;
        const float v[3] = {eye[0] - t[0], eye[1] - t[1], eye[2] - t[2]};
        const float d = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (d < least && d > 0.0001f) {
            for (int32_t k = 0; k < 3; ++k) {
                eye[k] = t[k] + v[k] / d * least;
            }
        }
    }
    gmsc_camera_move_to(c, eye, t);
}

// Takes the whole view from the arguments each frame: eye, target and field of view, with no
// blending. The orbit values and snap are not touched.
void ModeKickoff2(GmscCamera* c) {
    for (int32_t k = 0; k < 3; ++k) {
        c->eye[k] = c->goalEye[k] = c->modeArgs[k].f;
        c->target[k] = c->goalTarget[k] = c->modeArgs[3 + k].f;
    }
    c->fov = c->modeArgs[6].f;
}

// Indexed by mode number. NONE has no handler, so gmsc_camera_update returns early for it, before
// armed actions and hooks.
constexpr GmscCameraModeFn kHandlers[9] = {nullptr,     ModeFree,     ModeChase,
                                           ModeSwing,   ModeFixed,    ModeLane,
                                           ModeKickoff, ModeFloating, ModeKickoff2};
constexpr const char* kNames[16] = {"NONE",    "FREE",     "CHASE",    "SWING", "FIXED", "LANE",
                                    "KICKOFF", "FLOATING", "KICKOFF2", "USER0", "USER1", "USER2",
                                    "USER3",   "USER4",    "USER5",    "USER6"};

// A function wins over a source, and a source over the constant; SetWeight relies on this order.
float Weight(GmscCamera* c, int32_t slot, GmscCameraWeightFn fn, const float* source,
             float constant) {
    if (fn != nullptr) {
        return fn(c, slot);
    }
    return source != nullptr ? *source : constant;
}

}  // namespace

const float* gmsc_camera_preset_distances(int32_t preset) {
    return kPresets[preset >= 0 && preset <= 2 ? preset : 1];
}

// Returns null when the allocation fails. The zeroed block leaves active and running at 0, so
// updates do nothing until a mode is set. The caller releases the result with gmsc_camera_destroy.
GmscCamera* gmsc_camera_create() {
    auto* c = static_cast<GmscCamera*>(MemAlloc(sizeof(GmscCamera), "src/gmsc/lib_camera", 3775));
    if (c == nullptr) {
        return nullptr;
    }
    std::memset(static_cast<void*>(c), 0, sizeof *c);
    c->enabled = 1;
    const float eye[3] = {0.0f, 10.0f, 100.0f};
    const float target[3] = {0.0f, 10.0f, 0.0f};
    Copy3(c->eye, eye);
    Copy3(c->target, target);
    Copy3(c->goalEye, eye);
    Copy3(c->goalTarget, target);
    c->distance = c->goalDistance = 100.0f;
    c->fov = kDefaultFov;
    c->nearClip = 1.0f;
    c->farClip = 6000.0f;
    c->projectionOffset = 0.4f;
    gmsc_camera_snap(c);
    c->distancePreset = GMSC_CAMERA_MIDDLE;
    gmsc_camera_reset_targets(c, 1, 1);
    for (int32_t m = 0; m < 16; ++m) {
        c->modeHandlers[m] = m < 9 ? kHandlers[m] : nullptr;
        c->modeNames[m] = kNames[m];
    }
    c->modeParam = -1;
    c->lastRequest.param = -1;
    c->deadline = -1.0f;
    return c;
}

void gmsc_camera_destroy(GmscCamera* camera) {
    if (camera != nullptr) {
        MemFree(camera);
    }
}

// Index 0 to 6 becomes mode 9 to 15. The result is 1 even when the index is out of range and
// nothing is stored; the name is kept by address.
int32_t gmsc_camera_register_mode(GmscCamera* camera, int32_t index, GmscCameraModeFn handler,
                                  const char* name) {
    if (camera != nullptr && index >= 0 && index <= 6) {
        camera->modeHandlers[9 + index] = handler;
        camera->modeNames[9 + index] = name;
    }
    return 1;
}

int32_t gmsc_camera_is_enabled(const GmscCamera* camera) {
    return camera->enabled;
}

// The value 1 makes gmsc_camera_set_mode refuse; gmsc_camera_set_script_mode does not look at it.
int32_t gmsc_camera_set_locked(GmscCamera* camera, int32_t value) {
    camera->locked = value;
    return 1;
}

int32_t gmsc_camera_set_time(GmscCamera* camera, float t) {
    camera->time = t;
    return 1;
}

// Works on a locked camera and disarms the waiting action, so it cannot replace the script's mode
// later. It neither snaps nor changes the arguments, so the view blends on from where it is.
int32_t gmsc_camera_set_script_mode(GmscCamera* camera, int32_t mode) {
    if (camera == nullptr || mode < 0 || mode > 15) {
        return 0;
    }
    camera->active = 1;
    camera->running = 1;
    camera->condition = nullptr;
    camera->nextAction = nullptr;
    camera->mode = mode;
    camera->modeParam = -1;
    return 1;
}

int32_t gmsc_camera_set_mode(GmscCamera* camera, int32_t mode, int32_t param,
                             const GmscCameraArg* args, int32_t keep) {
    if (camera->locked == 1 || mode < 0 || mode > 15) {
        return 0;
    }
    // A new mode begins as a cut: the snap makes its first move jump to the goal and restores the
    // default rates.
    gmsc_camera_snap(camera);
    camera->active = 1;
    camera->running = 1;
    camera->mode = mode;
    camera->modeParam = param;
    // Null keeps the arguments of the previous mode; otherwise seven entries are read, whatever
    // number the mode uses.
    if (args != nullptr) {
        std::memcpy(camera->modeArgs, args, sizeof camera->modeArgs);
    }
    // Records the request in lastRequest. The copy comes from modeArgs, so it also holds arguments
    // carried over by a null args.
    if (keep == 1) {
        camera->lastRequest.mode = mode;
        camera->lastRequest.param = param;
        std::memcpy(camera->lastRequest.args, camera->modeArgs, sizeof camera->modeArgs);
    }
    return 1;
}

int32_t gmsc_camera_snap(GmscCamera* camera) {
    camera->snap = 1;
    std::memcpy(camera->rates, kResetRates, sizeof camera->rates);
    return 1;
}

// A null goal leaves that goal as it was, and the blend towards it goes on. With the default rate
// an eye at x 0 and a goal at 100 gives 30, then 51, then 65.7.
void gmsc_camera_move_to(GmscCamera* c, const float* eyeGoal, const float* targetGoal) {
    if (eyeGoal != nullptr) {
        Copy3(c->goalEye, eyeGoal);
        if (c->snap != 0) {
            Copy3(c->eye, eyeGoal);
        }
    }
    if (targetGoal != nullptr) {
        Copy3(c->goalTarget, targetGoal);
        if (c->snap != 0) {
            Copy3(c->target, targetGoal);
        }
    }
    c->eye[0] += (c->goalEye[0] - c->eye[0]) * c->rates[kEyeXZ];
    c->eye[2] += (c->goalEye[2] - c->eye[2]) * c->rates[kEyeXZ];
    c->eye[1] += (c->goalEye[1] - c->eye[1]) * c->rates[kEyeY];
    BlendTarget(c);
    const float v[3] = {c->eye[0] - c->target[0], c->eye[1] - c->target[1],
                        c->eye[2] - c->target[2]};
    // Derives the orbit form from the blended positions, so a later switch to gmsc_camera_orbit
    // starts from the place the eye really has.
    c->distance = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    int32_t yaw = c->yaw;
    // Looking straight up or down, the yaw of the last frame is kept so that the view does not
    // spin; after a snap that yaw belongs to an old shot, and 0 is used.
    if (!Direction(v, &yaw, &c->pitch) && c->snap != 0) {
        yaw = 0;
    }
    c->yaw = yaw;
    c->goalDistance = c->distance;
    c->goalYaw = c->yaw;
    c->goalPitch = c->pitch;
    c->snap = 0;
}

// Blends the angles and distance rather than the eye position, so the eye swings round the target
// on an arc instead of cutting across it.
void gmsc_camera_orbit(GmscCamera* c, const float* targetGoal, int32_t yaw, int32_t pitch,
                       float distance) {
    if (targetGoal != nullptr) {
        Copy3(c->goalTarget, targetGoal);
        if (c->snap != 0) {
            Copy3(c->target, targetGoal);
        }
    }
    if (c->snap != 0) {
        c->distance = distance;
        c->yaw = yaw;
        c->pitch = pitch;
    }
    c->goalDistance = distance;
    c->goalYaw = yaw;
    c->goalPitch = pitch;
    BlendTarget(c);
    c->distance += (c->goalDistance - c->distance) * c->rates[kDistance];
    // The cast to 16 bits wraps the difference to the shorter way round. From 30000 to -30000 the
    // plain difference is -60000, which wraps to 5536, and a rate of 0.7 adds 3875. The stored yaw
    // may therefore pass 32767; the sine and cosine do not mind.
    c->yaw += static_cast<int32_t>(static_cast<float>(static_cast<int16_t>(c->goalYaw - c->yaw)) *
                                   c->rates[kYaw]);
    c->pitch += static_cast<int32_t>(
        static_cast<float>(static_cast<int16_t>(c->goalPitch - c->pitch)) * c->rates[kPitch]);
    // The eye is computed from the blended target, not its goal, so both move together. Copying it
    // to goalEye keeps a later gmsc_camera_move_to without an eye goal from pulling towards an old
    // one.
    OrbitEye(c->target, c->distance, c->yaw, c->pitch, c->eye);
    Copy3(c->goalEye, c->eye);
    c->snap = 0;
}

// Packs the ids at the front of out and leaves -1 in the rest. A slot with a point but id -1 still
// steers the aim, yet is not listed.
int32_t gmsc_camera_list_targets(const GmscCamera* camera, int32_t out[4]) {
    int32_t n = 0;
    for (int32_t i = 0; i < 4; ++i) {
        out[i] = -1;
    }
    for (const GmscCameraTarget& t : camera->targets) {
        if (t.point != nullptr && t.id != -1) {
            out[n++] = t.id;
        }
    }
    return n;
}

// Hands out addresses inside the camera, not copies. Their values change at each update and they
// become invalid when the camera is destroyed.
void gmsc_camera_aim_pointers(GmscCamera* camera, const float** aimPoint,
                              const float** aimDistance) {
    if (aimPoint != nullptr) {
        *aimPoint = camera->aimPoint;
    }
    if (aimDistance != nullptr) {
        *aimDistance = &camera->aimDistance;
    }
}

GmscCameraTarget* gmsc_camera_get_target(GmscCamera* camera, int32_t slot) {
    return slot >= 0 && slot <= 3 ? &camera->targets[slot] : nullptr;
}

int32_t gmsc_camera_set_target(GmscCamera* camera, int32_t slot, int32_t id, const float* point) {
    GmscCameraTarget* t = gmsc_camera_get_target(camera, slot);
    if (t == nullptr) {
        return 0;
    }
    // Just the id and the address of the point change; the weights stay, so a slot can pass to
    // another target with its weighting intact.
    t->id = id;
    t->point = point;
    return 1;
}

namespace {

// Sets one of the slot's horizontal (or vertical) weight words, clearing the other two.
int32_t SetWeight(GmscCamera* camera, int32_t slot, bool vertical, float value, const float* source,
                  GmscCameraWeightFn fn) {
    // The other two words must be cleared because Weight ranks them: an old function left in place
    // would hide a new constant.
    GmscCameraTarget* t = gmsc_camera_get_target(camera, slot);
    if (t == nullptr) {
        return 0;
    }
    if (vertical) {
        t->weightV = value;
        t->weightVSource = source;
        t->weightVFn = fn;
    } else {
        t->weightH = value;
        t->weightHSource = source;
        t->weightHFn = fn;
    }
    return 1;
}

}  // namespace

int32_t gmsc_camera_set_weight_h(GmscCamera* camera, int32_t slot, float value) {
    return SetWeight(camera, slot, false, value, nullptr, nullptr);
}
int32_t gmsc_camera_set_weight_v(GmscCamera* camera, int32_t slot, float value) {
    return SetWeight(camera, slot, true, value, nullptr, nullptr);
}
// The float is read at every aim update, so it must stay valid while the slot uses it. A null
// source leaves a weight of 0.
int32_t gmsc_camera_set_weight_h_source(GmscCamera* camera, int32_t slot, const float* source) {
    return SetWeight(camera, slot, false, 0.0f, source, nullptr);
}
int32_t gmsc_camera_set_weight_v_source(GmscCamera* camera, int32_t slot, const float* source) {
    return SetWeight(camera, slot, true, 0.0f, source, nullptr);
}
int32_t gmsc_camera_set_weight_h_fn(GmscCamera* camera, int32_t slot, GmscCameraWeightFn fn) {
    return SetWeight(camera, slot, false, 0.0f, nullptr, fn);
}
int32_t gmsc_camera_set_weight_v_fn(GmscCamera* camera, int32_t slot, GmscCameraWeightFn fn) {
    return SetWeight(camera, slot, true, 0.0f, nullptr, fn);
}

// Empties the slots but keeps both histories, so the aim trails on from the old targets to the new
// ones.
int32_t gmsc_camera_clear_targets(GmscCamera* camera) {
    return gmsc_camera_reset_targets(camera, 0, 0);
}

int32_t gmsc_camera_reset_targets(GmscCamera* camera, int32_t resetAim, int32_t resetDistance) {
    for (GmscCameraTarget& t : camera->targets) {
        t = GmscCameraTarget{};
        // Zero could be a real id, so an empty slot needs -1.
        t.id = -1;
    }
    if (resetAim != 0) {
        // The flag makes the next aim update fill the whole ring with the new centre; otherwise
        // the aim would start from a point of the old targets.
        camera->resetAimHistory = 1;
        camera->aimPoint[0] = camera->aimPoint[1] = camera->aimPoint[2] = 0.0f;
        camera->aimPoint[3] = 1.0f;
        camera->aimIndex = 0;
    }
    if (resetDistance != 0) {
        camera->resetDistanceHistory = 1;
        for (float& d : camera->distanceHistory) {
            d = 100.0f;
        }
        camera->aimDistance = 100.0f;
        camera->distanceIndex = 0;
    }
    return 1;
}

void gmsc_camera_update_aim(GmscCamera* c) {
    float sx = 0.0f, sy = 0.0f, sz = 0.0f, wx = 0.0f, wy = 0.0f, wz = 0.0f;
    float sh = 0.0f, sv = 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        GmscCameraTarget& t = c->targets[i];
        if (t.point == nullptr) {
            continue;
        }
        // The resolved weights are stored because the distance pass below reads them again, and so
        // each weight function runs once per slot and update.
        t.currentH = Weight(c, i, t.weightHFn, t.weightHSource, t.weightH);
        t.currentV = Weight(c, i, t.weightVFn, t.weightVSource, t.weightV);
        sx += t.point[0];
        sy += t.point[1];
        sz += t.point[2];
        wx += t.point[0] * t.currentH;
        wz += t.point[2] * t.currentH;
        wy += t.point[1] * t.currentV;
        sh += t.currentH;
        sv += t.currentV;
    }
    // Horizontal and vertical centres have separate weights. Points at x 0 and 40 with weights
    // 0.75 and 0.25 give a centre x of 10.
    const float centre[3] = {sh > 0.0f ? wx / sh : sx, sv > 0.0f ? wy / sv : sy,
                             sh > 0.0f ? wz / sh : sz};
    if (c->resetAimHistory != 0) {
        for (auto& e : c->aimHistory) {
            Copy3(e, centre);
            e[3] = 0.0f;
        }
        c->aimIndex = 0;
    } else {
        Copy3(c->aimHistory[c->aimIndex], centre);
        c->aimHistory[c->aimIndex][3] = 0.0f;
        c->aimIndex = static_cast<int8_t>((c->aimIndex + 1) % 8);
    }
    // The index has already moved on, so adding 6 picks the entry before the newest. After a write
    // at 3 the index is 4 and entry 2 is read: the aim runs one update late, which is harmless
    // after a reset because the entries are then equal.
    Copy3(c->aimPoint, c->aimHistory[(c->aimIndex + 6) % 8]);

    const float* preset = gmsc_camera_preset_distances(c->distancePreset);
    // Without a positive weight there is no spread to frame, and the preset's default is used
    // unclamped.
    float d = preset[0];
    if (sh > 0.0f || sv > 0.0f) {
        float rNum = 0.0f, rDen = 0.0f, hNum = 0.0f, hDen = 0.0f;
        for (const GmscCameraTarget& t : c->targets) {
            if (t.point == nullptr || (t.currentH <= 0.0f && t.currentV <= 0.0f)) {
                continue;
            }
            if (t.currentH > 0.0f && sh > 0.0f) {
                // The square root lessens the gap between heavy and light targets: shares of 0.9
                // and 0.1 count about 3 to 1 here, not 9 to 1, so a minor target still widens the
                // shot.
                const float k = std::sqrt(t.currentH / sh);
                const float dx = t.point[0] - c->aimPoint[0];
                const float dz = t.point[2] - c->aimPoint[2];
                rNum += std::sqrt(dx * dx + dz * dz) * k;
                rDen += k;
            }
            if (t.currentV > 0.0f && sv > 0.0f) {
                const float k = std::sqrt(t.currentV / sv);
                hNum += std::fabs(c->aimPoint[1] - t.point[1]) * k;
                hDen += k;
            }
        }
        const float r = rDen != 0.0f ? rNum / rDen : 0.0f;
        const float h = hDen != 0.0f ? hNum / hDen : 0.0f;
        const float f = static_cast<float>(static_cast<int32_t>(c->fov * kToAngle)) * kToRadians;
        const float aspect = 1.7777778f;
        // Combines the mean horizontal and height spreads, with height scaled by the aspect, and
        // finds the distance at which they fit the field of view, plus half as much again. At the
        // default field of view a horizontal spread of 50 gives about 127; a spread of 30 gives
        // about 76, which the MIDDLE preset raises to 90.
        d = std::sqrt(r * r + (aspect * h) * (aspect * h)) / (std::tan(f) * aspect) * 1.5f;
        d = std::fmax(d, preset[1]);
        d = std::fmin(d, preset[2]);
    }
    if (c->resetDistanceHistory != 0) {
        for (float& e : c->distanceHistory) {
            e = d;
        }
        c->distanceIndex = 0;
    } else {
        c->distanceHistory[c->distanceIndex] = d;
        c->distanceIndex = static_cast<int8_t>((c->distanceIndex + 1) % 8);
    }
    // Reads the distance written four updates earlier: after a write at 3 the index is 4 and entry
    // 7 is used. Zooming thus lags further behind than the aim point.
    c->aimDistance = c->distanceHistory[(c->distanceIndex + 3) % 8];
    c->resetAimHistory = 0;
    c->resetDistanceHistory = 0;
}

void gmsc_camera_update(GmscCamera* c, int32_t sceneNumber) {
    if (c == nullptr) {
        return;
    }
    c->sceneNumber = sceneNumber;
    // The situation info of the scene's play record: its request copy and situation block.
    GmscClock* clock = gmsc_clock_get();
    // For an index other than 0 there is no record, and the action receives a null info pointer.
    GmscPlayRecord* record = gmsc_play_record_index(clock, sceneNumber) == 0
                                 ? gmmsg_get_play_records(clock->records)
                                 : nullptr;
    void* situation = record != nullptr ? &record->words[gmsc_play::kCells] : nullptr;
    if (c->active != 1 || c->running != 1 || c->mode < 0 || c->mode > 15 ||
        c->modeHandlers[c->mode] == nullptr) {
        return;
    }
    if (c->nextAction != nullptr && c->condition != nullptr && c->condition(c) != 0) {
        // The armed state is copied out and cleared before the call, so the action can arm a
        // follow-up; clearing afterwards would erase it.
        GmscCameraActionFn action = c->nextAction;
        void* data = c->nextData;
        c->nextAction = nullptr;
        c->nextData = nullptr;
        c->condition = nullptr;
        c->deadline = -1.0f;
        action(c, situation, data, -1);
    }
    // Runs before the aim so that changes the hook makes to targets or weights count in this same
    // frame.
    if (c->frameHook != nullptr) {
        c->frameHook(c);
    }
    gmsc_camera_update_aim(c);
    gmsc_camera_resolve_goal_entry(c);
    // The action or the hook may have switched the mode since the first test, so the handler is
    // looked up again.
    if (c->modeHandlers[c->mode] != nullptr) {
        c->modeHandlers[c->mode](c);
    }
}

int32_t gmsc_camera_start_scene(GmscCamera* c, const GmscPlayRecord* record) {
    gmsc_camera_snap(c);
    // Must come before the situation camera starts, since gmsc_camera_set_mode refuses while the
    // lock of the last scene holds.
    c->locked = 0;
    c->frameHook = nullptr;
    c->afterPlayDone = 0;
    c->goalEntry = 0;
    // GMSC_CAMERA_KICKOFF2 overwrites the field of view, so a new scene must restore it.
    c->fov = 0.32070425f;
    c->roll = 0.0f;
    c->projectionOffset = 0.4f;
    if (record == nullptr) {
        return 1;
    }
    c->cellColumn = record->GetHalf(gmsc_play::kCells, 0);
    c->cellRow = record->GetHalf(gmsc_play::kCells, 1);
    // The side word 1 becomes 0 and other values become 1.
    c->attackSide = record->words[gmsc_play::kSide] != 1 ? 1 : 0;
    // The situation kind: the kind byte of the scene's placement record.
    switch (record->words[gmsc_play::kSituation] & 0x7f) {
        case 18:
        case 19:
        case 20:
        case 21:
        case 26:
        case 27:
        case 28:
            // With the lock on, gmsc_camera_set_mode is refused, and gmsc_camera_set_script_mode
            // remains the way to change the mode.
            c->locked = 1;
            break;
        default:
            gmsc_camera_start_situation(c, record);
            break;
    }
    return 1;
}
