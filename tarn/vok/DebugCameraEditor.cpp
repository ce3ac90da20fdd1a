/*
 * Lets a debug pad take over a camera and hold it at a stored eye, target and roll.
 * DebugUpdateBegin chooses between doing nothing, rewriting the stored pose, acting on a menu
 * decision and handing the pad to fly, which turns ten virtual axes into moves, turns, roll and
 * zoom and stores the result. The camera is set only through writePose, so a pose set elsewhere
 * between two calls is overwritten while the page holds it. DebugDrawEnd writes the pose again
 * before it draws the overlay.
 */
#include "tarn/vok/DebugCameraEditor.h"

#include <algorithm>
#include <cmath>

#include "tarn/framework/KdDebugDraw.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/vok/DebugIntItem.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/yq/YqTag.h"

namespace {

// Axis rows stand in the order fly reads them: 0 to 2 move along the view, 3 to 5 over the ground,
// 6 pitch, 7 yaw, 8 roll, 9 zoom. Held bits let one pad axis serve several rows: source 1 moves
// sideways with 0x80 held and turns yaw without it. The empty second bindings need scale 1.0,
// since axisValue multiplies the whole sum by it.
constexpr DebugCameraEditor::Controls kControls = {0x1000,
                                                   0,
                                                   0x10,
                                                   0x400,
                                                   0x800,
                                                   {{{0x80, 1, 0.5f, 1, 0}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x80, 1, 0.5f, 2, 0}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x80, 1, 0.5f, 5, 1}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x100, 1, 0.5f, 1, 0}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x100, 1, 0.5f, 2, 0}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x100, 1, 0.5f, 5, 0}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x80, 0, 1.0f, 2, 1}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x80, 0, 0.5f, 1, 0}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x20, 1, 0.5f, 1, 0}, {0, 0, 1.0f, 0, 0}},
                                                    {{0x180, 0, 1.0f, 5, 0}, {0, 0, 1.0f, 0, 0}}}};

constexpr float kUnitsToRadians = 6.2831853f / 65536.0f;
// About 89 degrees (16202 * 360 / 65536), short of the vertical, where the eye has no horizontal
// offset to take a heading from.
constexpr int32_t kPitchLimit = 16202;
// About 2 degrees: the turn an axis value of 1 gives in one update.
constexpr int32_t kTurnUnits = 364;

bool active(const DebugCameraEditor::Binding& b, uint32_t held) {
    if (b.mask == 0)
        return true;
    // One bit of the mask is enough: mask 0x180 in mode 0 goes inactive as soon as either bit is
    // held.
    const bool any = (held & b.mask) != 0;
    return b.mode == 1 ? any : !any;
}

SvVector vec(float x, float y, float z) {
    SvVector v{};
    v.x = x;
    v.y = y;
    v.z = z;
    v.w = 1.0f;
    return v;
}

}  // namespace

DebugCameraEditor::DebugCameraEditor(DebugMenuItem* parent, SvCamera* camera, int32_t id,
                                     const char* label)
    : DebugMenu(parent, id, label), controls_(kControls) {
    SetTag(YqMakeTag("VDCM"));
    camera_ = camera;
    if (!camera_)
        if (SvEnv* env = SvGetCurrentEnv())
            camera_ = env->camera;
    new DebugCommandItem(this, kOperateId, "Operate Camera");
    new DebugSwitchItem(this, kForceSetId, "Force Set", 0, 1);
    new DebugFloatItem(this, kMoveRateId, "Move Rate", "%.2f", 0.0f, 10.0f, 1.0f, 0.01f, 0);
    new DebugCommandItem(this, kInit200Id, "Init(Z=200)");
    new DebugCommandItem(this, kInit500Id, "Init(Z=500)");
    // Starts from the camera's own pose, so the first writePose doesn't make it jump.
    if (camera_) {
        camera_->GetPosition(&eye_);
        camera_->GetTarget(&target_);
        roll_ = camera_->GetRoll();
    }
}

bool DebugCameraEditor::isActive() const {
    return context_ && static_cast<const DebugMenuItem*>(context_->active) == this;
}

bool DebugCameraEditor::forceSet() const {
    DebugMenuItem* item = const_cast<DebugCameraEditor*>(this)->FindById(kForceSetId);
    return item && item->GetValue().GetInt() != 0;
}

void DebugCameraEditor::loadPreset(int n) {
    eye_ = vec(0.0f, 0.0f, n == 0 ? 200.0f : 500.0f);
    target_ = vec(0.0f, 0.0f, 0.0f);
    roll_ = 0;
}

void DebugCameraEditor::writePose() {
    if (!camera_)
        return;
    // The same +y up that fly assumes when it builds its right vector.
    const SvVector up = vec(0.0f, 1.0f, 0.0f);
    camera_->SetUp(&up);
    camera_->Set(&eye_, &target_, roll_);
}

float DebugCameraEditor::axisValue(const DebugPadState& pad, int axis) const {
    auto source = [&](const Binding& b) {
        const float v = b.source > 0 && b.source < 6 ? pad.axis[b.source] : 0.0f;
        return b.negate ? -v : v;
    };
    const Binding& first = controls_.axes[axis][0];
    const Binding& second = controls_.axes[axis][1];
    float sum = 0.0f;
    if (active(first, pad.held))
        sum = source(first) * first.scale;
    if (active(second, pad.held))
        sum += source(second);
    return sum * second.scale;
}

// Reads the pose back from the camera, so DebugUpdateBegin must call writePose first; otherwise a
// preset just loaded would be lost when eye_ and target_ are stored below.
void DebugCameraEditor::fly(const DebugPadState& pad) {
    if (!camera_)
        return;
    SvVector eye{}, target{};
    camera_->GetPosition(&eye);
    camera_->GetTarget(&target);
    int32_t roll = camera_->GetRoll();
    float rate = moveRate_;
    // The two holds multiply: both together give 1000 times the move rate.
    if (pad.held & controls_.holdTimes10)
        rate *= 10.0f;
    if (pad.held & controls_.holdTimes100)
        rate *= 100.0f;
    float a[10];
    for (int i = 0; i < 10; ++i)
        a[i] = axisValue(pad, i);

    float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
    float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With eye and target at one point there is no direction, so the view is taken to look along
    // -z.
    if (dist < 1e-6f) {
        dz = -1.0f;
        dist = 1.0f;
    }
    const float fx = dx / dist, fy = dy / dist, fz = dz / dist;
    const float yaw = std::atan2(fx, fz);
    // View basis: right, up and back (the camera looks along its -z).
    float rx = -fz, rz = fx;
    const float rl = std::sqrt(rx * rx + rz * rz);
    // The right vector is view cross +y, which vanishes when looking straight up or down; +x then
    // stands in.
    if (rl > 1e-6f) {
        rx /= rl;
        rz /= rl;
    } else {
        rx = 1.0f;
        rz = 0.0f;
    }
    const float ux = -rz * fy, uy = rz * fx - rx * fz, uz = rx * fy;
    SvVector move = vec(0.0f, 0.0f, 0.0f);
    {
        const float x = a[0] * rate, y = a[1] * rate, z = a[2] * rate;
        move.x += rx * x + ux * y - fx * z;
        move.y += uy * y - fy * z;
        move.z += rz * x + uz * y - fz * z;
    }
    {
        // Ground moves: sideways and ahead turned by the view's yaw, ahead negated.
        const float side = a[3] * rate, up = a[4] * rate, ahead = -a[5] * rate;
        // Using only the yaw keeps ground moves level and at full speed however steep the view is.
        const float s = std::sin(yaw), c = std::cos(yaw);
        move.x += c * side - s * ahead;
        move.y += up;
        move.z += -s * side - c * ahead;
    }
    // Eye and target shift together, so view direction and distance stay as they were.
    eye.x += move.x;
    eye.y += move.y;
    eye.z += move.z;
    target.x += move.x;
    target.y += move.y;
    target.z += move.z;

    // Turns about the target, the view's pitch kept inside the limit.
    const int32_t pitchTurn = static_cast<int32_t>(a[6] * kTurnUnits);
    const int32_t yawTurn = static_cast<int32_t>(a[7] * kTurnUnits);
    float ox = eye.x - target.x, oy = eye.y - target.y, oz = eye.z - target.z;
    float radius = std::sqrt(ox * ox + oy * oy + oz * oz);
    if (radius < 1e-6f) {
        oz = radius = 1.0f;
    }
    const float flat = std::sqrt(ox * ox + oz * oz);
    int32_t pitch = static_cast<int32_t>(std::atan2(oy, flat) / kUnitsToRadians);
    float heading = std::atan2(ox, oz);
    // A pitch of 16000 plus a turn of 364 stops at 16202 instead of 16364.
    pitch = std::clamp(pitch + pitchTurn, -kPitchLimit, kPitchLimit);
    heading += static_cast<float>(yawTurn) * kUnitsToRadians;
    // Zoom along the view, at least 1 unit from the target.
    radius = std::max(radius - a[9] * 2.0f * rate, 1.0f);
    const float p = static_cast<float>(pitch) * kUnitsToRadians;
    // Pure moves skip this, so they don't pick up the rounding of pitch to whole units, the pitch
    // limit or the minimum radius.
    if (pitchTurn != 0 || yawTurn != 0 || a[9] != 0.0f) {
        eye.x = target.x + radius * std::cos(p) * std::sin(heading);
        eye.y = target.y + radius * std::sin(p);
        eye.z = target.z + radius * std::cos(p) * std::cos(heading);
    }
    roll += static_cast<int32_t>(a[8] * kTurnUnits);
    eye_ = eye;
    target_ = target;
    roll_ = roll;
    writePose();
}

void DebugCameraEditor::DebugUpdateBegin() {
    DebugMenu::DebugUpdateBegin();
    if (!context_ || !context_->pad)
        return;
    const DebugPadState& pad = *context_->pad;
    // With the page neither active nor set to show always, the stored pose is written only while
    // Force Set is on.
    if (!isActive() && !alwaysShow_) {
        if (forceSet())
            writePose();
        return;
    }
    // The page is active but not flying: menu decisions are handled here and the pad doesn't reach
    // fly. With alwaysShow_ on, this branch is skipped and the pad flies at once.
    if (!operating_ && !alwaysShow_) {
        if (context_->decidedParent == this && context_->decided) {
            const int32_t id = context_->decidedId;
            const int32_t kind = context_->decisionKind;
            if (id == kInit500Id && kind == 1) {
                loadPreset(1);
            } else if (id == kInit200Id && kind == 1) {
                loadPreset(0);
            } else if (id == kMoveRateId && kind == 2) {
                moveRate_ = context_->decided->GetValue().GetFloat();
            } else if (id == kOperateId && kind == 1) {
                operating_ = 1;
                // Closes the menu while flying; endOperate opens it again.
                context_->open = 0;
            }
        }
        writePose();
        return;
    }
    if (pad.pressed & controls_.preset0)
        loadPreset(0);
    if (controls_.preset1 && (pad.pressed & controls_.preset1))
        loadPreset(1);
    writePose();
    if (pad.pressed & controls_.endOperate) {
        operating_ = 0;
        context_->open = 1;
        return;
    }
    fly(pad);
}

void DebugCameraEditor::DebugDrawBegin() {
    DebugMenu::DebugDrawBegin();
}

void DebugCameraEditor::DebugDrawEnd() {
    DebugMenu::DebugDrawEnd();
    if (!context_)
        return;
    if (!isActive() && !alwaysShow_) {
        if (forceSet())
            writePose();
        return;
    }
    // Repeated at draw time to undo camera changes made since the update.
    writePose();
    if (!alwaysShow_ && !context_->overlay)
        return;
    // A 2-unit box at the target and the pose in the upper right.
    const SvVector& t = target_;
    // The target is the box's lowest corner, not its centre. Bits 0, 1 and 2 of a corner's index
    // add 2 in x, y and z, so each edge joins two indices that differ in one bit.
    const SvVector c[8] = {vec(t.x, t.y, t.z),         vec(t.x + 2, t.y, t.z),
                           vec(t.x, t.y + 2, t.z),     vec(t.x + 2, t.y + 2, t.z),
                           vec(t.x, t.y, t.z + 2),     vec(t.x + 2, t.y, t.z + 2),
                           vec(t.x, t.y + 2, t.z + 2), vec(t.x + 2, t.y + 2, t.z + 2)};
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges)
        KdDebugDrawLine(&c[e[0]], &c[e[1]], 0);
    const int32_t h = context_->lineHeight;
    const float x = SvGetDisplayWidth() - static_cast<float>(28 * h);
    SvPrint(x, 0.0f, "Pos(%.2f, %.2f, %.2f)", static_cast<double>(eye_.x),
            static_cast<double>(eye_.y), static_cast<double>(eye_.z));
    SvPrint(x, static_cast<float>(h), "Int(%.2f, %.2f, %.2f)", static_cast<double>(target_.x),
            static_cast<double>(target_.y), static_cast<double>(target_.z));
    // The factor is 360 / 65536: a roll of 16384 prints as 90.00.
    SvPrint(x, static_cast<float>(2 * h), "Roll(%.2f)",
            static_cast<double>(static_cast<float>(roll_) * 0.005493164f));
}
