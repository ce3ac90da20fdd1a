/*
 * Moves and draws one person made of a skeletal body, a head animated apart from it and, if
 * wanted, a trophy that follows a body node. Setup takes the models and motions, a layout or the
 * single setters place the person, and Update has to run once a frame before Draw. A blended
 * motion change is only noted when asked for; Update carries it out step by step. The body's poses
 * and palette are shared with the head, which makes the drawing order matter.
 */
#include "standard/human3d/EventCharacter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "standard/wq/wqNode.h"
#include "standard/wq/wqVisibility.h"

namespace {

// A row holds position, scale, yaw, head yaw, the scissor switch and the scissor as centre and
// size: {240, 110, 480, 220} keeps screen rows 0 to 220. Rows 1 and 2, like rows 3 and 4, mirror
// each other in x and in both yaws.
constexpr EventHumanLayout kLayouts[7] = {
    {{0.0f, -15.5f, -3.0f}, 2.5f, 0.0f, 0.0f, 0, {0, 0, 0, 0}},
    {{1.6f, -15.5f, -3.0f}, 2.2f, -30.0f, 15.0f, 0, {0, 0, 0, 0}},
    {{-1.6f, -15.5f, -3.0f}, 2.2f, 30.0f, -15.0f, 0, {0, 0, 0, 0}},
    {{-2.0f, -15.4f, -3.0f}, 1.9f, 40.0f, 0.0f, 0, {0, 0, 0, 0}},
    {{2.0f, -15.4f, -3.0f}, 1.9f, -40.0f, 0.0f, 0, {0, 0, 0, 0}},
    {{3.2f, -14.9f, 0.5f}, 1.6f, -34.0f, 22.0f, 1, {240, 110, 480, 220}},
    {{-0.2f, -15.4f, -3.1f}, 2.5f, 0.0f, 0.0f, 1, {240, 125, 480, 250}},
};

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kPassFlags = 775;

int32_t NodeCount(const WqObject* model) {
    int32_t n = 0;
    std::memcpy(&n, reinterpret_cast<const uint8_t*>(model) + 40, 4);
    return n;
}

// Half a cosine from 0 to 1 over 20 frames.
float BlendWeight(float t) {
    // The weight is 0 at t = 0, 0.5 at 10 and 1 at 20, flat at both ends, so a blend neither
    // starts nor stops with a jerk.
    return static_cast<float>((1.0 - std::cos(t / 20.0 * kPi)) / 2.0);
}

}  // namespace

const EventHumanLayout* EventHumanLayoutOf(int32_t n) {
    return n >= 0 && n < 7 ? &kLayouts[n] : nullptr;
}

EventCharacter::EventCharacter() {
    wqMatIdentity(&translation_);
    wqMatIdentity(&scaling_);
    wqMatIdentity(&rotation_);
    wqMatIdentity(&placement_);
    wqMatIdentity(&trophyMatrix_);
    std::memset(poses_, 0, sizeof poses_);
    std::memset(blendPoses_, 0, sizeof blendPoses_);
    for (WqMatrix& m : palette_) {
        wqMatIdentity(&m);
    }
}

// Can be called again, since it releases first; a refused body therefore leaves the person empty
// and Draw does nothing. The models and motions are kept as pointers and must stay in memory until
// Release. Layout and placement are not reset.
bool EventCharacter::Setup(const EventCharacterDescription& d) {
    Release();
    if (d.body == nullptr || NodeCount(d.body) <= 0 || NodeCount(d.body) > kMaxNodes) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "event people: the body model has no usable skeleton\n");
        }
        return false;
    }
    bodyModel_ = d.body;
    bodyTextures_ = d.bodyTextures;
    motions_ = d.motions;
    const SkeletalModelDescription body = {
        d.body, nullptr, d.bodyTextures, palette_, d.motions.body[0], poses_, blendPoses_};
    body_.Setup(&body, kPassFlags, 0);
    // Under the camera's view: world = stack top x M.
    body_.localMatrix = &placement_;
    body_.SetMotion(d.motions.body[0], 0.0f);
    CharacterDescription head;
    head.head = d.face;
    head.headTextures = d.faceTextures;
    head.hair = d.hair;
    head.hairTextures = d.hairTextures;
    head.accessory = d.headVariant;
    head.accessoryTextures = d.headVariantTextures;
    head.accessoryOn = d.headVariantOn != 0 && d.headVariant != nullptr ? 1 : 0;
    headModel_.Setup(&head);
    headModel_.SetExternalPose(1);
    headModel_.SetParentMatrix(&palette_[0]);
    headModel_.SetMotion(d.motions.head[0], 0.0f);
    trophyOn_ = d.trophyOn != 0 && d.trophy != nullptr ? 1 : 0;
    if (trophyOn_ != 0) {
        trophyModel_ = d.trophy;
        trophyTextures_ = d.trophyTextures;
        const ModelDescription trophy = {d.trophy, nullptr, d.trophyTextures};
        trophy_.SetModel(&trophy, kPassFlags, 0);
        trophy_.localMatrix = &trophyMatrix_;
    }
    headSlot_ = 0;
    headLoop_ = 0;
    bodyNext_ = nullptr;
    bodyBlending_ = headBlending_ = 0;
    bodyBlendTime_ = headBlendTime_ = kRestBlendTime;
    setUp_ = 1;
    return true;
}

void EventCharacter::Release() {
    if (setUp_ != 0) {
        body_.Release();
        headModel_.Release();
        if (trophyOn_ != 0) {
            trophy_.Release();
        }
    }
    bodyModel_ = nullptr;
    bodyTextures_ = nullptr;
    motions_ = EventMotionSlots{};
    trophyModel_ = nullptr;
    trophyTextures_ = nullptr;
    trophyOn_ = 0;
    setUp_ = 0;
}

void EventCharacter::SetLayout(int32_t n) {
    layout_ = n;
    const EventHumanLayout* l = EventHumanLayoutOf(n);
    if (l == nullptr) {
        return;
    }
    SetPosition(l->position[0], l->position[1], l->position[2]);
    SetScale(l->scale);
    SetYaw(l->yaw);
    SetHeadYaw(l->headYaw);
    if (l->scissorOn != 0) {
        EnableScissor(1);
        SetScissorRect(l->scissor[0], l->scissor[1], l->scissor[2], l->scissor[3]);
    }
}

void EventCharacter::SetPosition(float x, float y, float z) {
    position_[0] = x;
    position_[1] = y;
    position_[2] = z;
    wqMatTranslation(&translation_, x, y, z);
    Place();
}

void EventCharacter::SetScale(float s) {
    scale_ = s;
    wqMatScaling(&scaling_, s, s, s);
    Place();
}

void EventCharacter::SetYaw(float degrees) {
    yaw_ = degrees;
    wqMatRotationY(&rotation_, static_cast<int32_t>(degrees * CharacterModel::kDegreesToAngle));
    Place();
}

void EventCharacter::SetHeadYaw(float degrees) {
    headYaw_ = degrees;
    headModel_.SetHeadTurn(degrees);
}

// Rebuilt from the three kept matrices after each change, so the setters may come in any order and
// changing one part leaves the other two as they were.
void EventCharacter::Place() {
    WqMatrix sr;
    wqMatMultiply(&sr, &scaling_, &rotation_);
    wqMatMultiply(&placement_, &sr, &translation_);
}

// Starts the blend at time 0 and leaves the work to StepBlends. A call during a blend drops the
// earlier target and starts over from the motion still set in the body.
void EventCharacter::SetBodyMotion(int32_t slot) {
    bodyNext_ = motions_.body[Slot(slot)];
    bodyBlendTime_ = 0.0f;
    bodyBlending_ = 1;
    StopMotion();
}

void EventCharacter::CommitHeadBlend() {
    headModel_.SetMotion(motions_.head[headSlot_], headBlendTime_);
    headModel_.SetBlend(0);
    headBlending_ = 0;
}

void EventCharacter::SetHeadMotion(int32_t slot) {
    // Has to come before headSlot_ changes, because CommitHeadBlend finds its motion through
    // headSlot_ and would otherwise commit the new one.
    if (headBlending_ != 0) {
        CommitHeadBlend();
    }
    headSlot_ = Slot(slot);
    StopMotion();
}

void EventCharacter::SetBodyMotionNow(int32_t slot) {
    body_.SetMotion(motions_.body[Slot(slot)], 0.0f);
    body_.blend = 0;
    body_.player.SetBlending(0);
    bodyBlending_ = 0;
    StopMotion();
}

void EventCharacter::SetHeadMotionNow(int32_t slot) {
    headSlot_ = Slot(slot);
    headModel_.SetMotion(motions_.head[headSlot_], 0.0f);
    headModel_.SetBlend(0);
    headBlending_ = 0;
    StopMotion();
}

void EventCharacter::RestartHead(int32_t loop) {
    // After one step the time is 1 and the blend simply starts over; from the second step on, its
    // target is committed first and the new blend leaves from there.
    if (headBlending_ != 0 && headBlendTime_ > 1.0f) {
        CommitHeadBlend();
    }
    headLoop_ = loop;
    headBlending_ = 1;
    headBlendTime_ = 0.0f;
}

void EventCharacter::TurnToward() {
    if (layout_ != 0) {
        turningBack_ = 0;
        turningToward_ = 1;
        turnCounter_ = 0;
    }
}

void EventCharacter::TurnBack() {
    if (layout_ != 0) {
        turningToward_ = 0;
        turningBack_ = 1;
        turnCounter_ = 0;
    }
}

void EventCharacter::ResetHeadTurn() {
    if (layout_ == 3 || layout_ == 4) {
        SetHeadYaw(0.0f);
    }
    turnCounter_ = 0;
}

void EventCharacter::SetHeadTurn() {
    if (layout_ == 3 || layout_ == 4) {
        SetHeadYaw(layout_ == 3 ? -20.0f : 20.0f);
    }
    turnCounter_ = 0;
}

// Layouts 3 and 4 turn the head 20 degrees toward the partner (or back) along half a cosine
// over 14 frames.
void EventCharacter::StepHeadTurn() {
    if (layout_ != 3 && layout_ != 4) {
        return;
    }
    if (turningToward_ != 0 || turningBack_ != 0) {
        // The angle goes from 192 degrees at counter 0 to 360 at counter 14, so a climbs from
        // about 0.01 to 1. In layout 3 that takes the yaw from about -0.2 to -20; turning back
        // uses 1 - a and ends at 0.
        const auto a = static_cast<float>(
            (std::cos(((turnCounter_ + 1) * 12 + 180) * kPi / 180.0) + 1.0) / 2.0);
        const float side = layout_ == 3 ? -1.0f : 1.0f;
        float yaw = side * 20.0f * (turningToward_ != 0 ? a : 1.0f - a);
        yaw = yaw < -20.0f ? -20.0f : (yaw > 20.0f ? 20.0f : yaw);
        SetHeadYaw(yaw);
        if (turnCounter_ >= 14 || (turningBack_ != 0 && yaw == 0.0f)) {
            turningToward_ = turningBack_ = 0;
        }
    }
    // Counts on even with no turn running, so a turn has to zero it first, as TurnToward and
    // TurnBack do.
    ++turnCounter_;
}

void EventCharacter::StepBlends() {
    if (bodyBlending_ != 0) {
        // The second motion plays frames 0 to 20 while its weight rises and is then made the only
        // one at frame 21, so it runs on without a jump.
        if (bodyBlendTime_ >= 21.0f) {
            body_.SetMotion(bodyNext_, bodyBlendTime_);
            body_.blend = 0;
            body_.player.SetBlending(0);
            bodyBlending_ = 0;
        } else {
            body_.player.SetSecondMotion(bodyNext_);
            body_.player.SetBlend(body_.GetFrame(), bodyBlendTime_, BlendWeight(bodyBlendTime_));
            body_.player.SetBlending(1);
            body_.blend = 1;
            bodyBlendTime_ += 1.0f;
        }
    }
    if (headBlending_ != 0) {
        // A looping head enters its motion at kLoopFrame instead of frame 0; the weight still goes
        // by the unshifted time.
        const float shift = headLoop_ != 0 ? kLoopFrame : 0.0f;
        if (headBlendTime_ >= 21.0f) {
            headModel_.SetMotion(motions_.head[headSlot_], headBlendTime_ + shift);
            headModel_.SetBlend(0);
            headBlending_ = 0;
        } else {
            headModel_.SetBlendMotion(motions_.head[headSlot_]);
            headModel_.SetBlendFrames(headModel_.GetFrame(), headBlendTime_ + shift,
                                      BlendWeight(headBlendTime_));
            headModel_.SetBlend(1);
            headBlendTime_ += 1.0f;
        }
    }
}

float EventCharacter::Update() {
    StepHeadTurn();
    if (setUp_ == 0) {
        return 0.0f;
    }
    headModel_.Step();
    body_.Step();
    StepBlends();
    const float frame = headModel_.GetFrame();
    // One head motion holds two stretches: looping repeats kLoopFrame to the end, otherwise 0 to
    // kLoopFrame repeats. The returned frame is read after the wrap.
    if (headLoop_ != 0) {
        if (frame >= headModel_.Head().player.EndFrame()) {
            headModel_.SetFrame(kLoopFrame);
        }
    } else if (frame >= kLoopFrame) {
        headModel_.SetFrame(0.0f);
    }
    return headModel_.GetFrame();
}

bool EventCharacter::InView() const {
    WqMatrix world;
    body_.ComputeWorld(&world);
    return wqModelVisibility(reinterpret_cast<const WqNodeSet*>(bodyModel_), body_.player.motion,
                             &world, body_.GetFrame()) != 1;
}

void EventCharacter::Draw() {
    if (setUp_ == 0) {
        return;
    }
    // The body's bounding sphere, as posed, stands for the whole person.
    if (!InView()) {
        ++culled_;
        return;
    }
    // The body goes first because the head and trophy read its poses_ and palette_. Body nodes 4
    // to 6 are then added onto the head's freshly evaluated pose, so EvaluatePose must come before
    // the loop and the head's draw after it.
    body_.Draw();
    headModel_.EvaluatePose();
    for (int32_t i = 4; i <= 6; ++i) {
        headModel_.AddHeadPose(&poses_[i], i);
    }
    headModel_.Draw();
    if (trophyOn_ != 0) {
        // Node kTrophyNode exists only when the count is greater than its number; a smaller
        // skeleton puts the trophy at the person's own placement.
        if (NodeCount(bodyModel_) > kTrophyNode) {
            wqNodeMatrixFromPoses(&trophyMatrix_, reinterpret_cast<const WqNodeSet*>(bodyModel_),
                                  kTrophyNode, poses_, &placement_);
        } else {
            trophyMatrix_ = placement_;
        }
        trophy_.Draw();
    }
    ++draws_;
}

void EventCharacter::SetAlpha(float a) {
    // The override stays on from here, even for an alpha of 1. The trophy is reached only while
    // trophyOn_ is set, so the alpha has to be given after Setup.
    body_.SetAlphaOverride(1);
    body_.SetAlpha(a);
    headModel_.SetAlphaOverride(1);
    headModel_.SetAlpha(a);
    if (trophyOn_ != 0) {
        trophy_.SetAlphaOverride(1);
        trophy_.SetAlpha(a);
    }
}

void EventCharacter::EnableScissor(int32_t on) {
    body_.SetScissor(on);
    headModel_.SetScissor(on);
}

void EventCharacter::SetScissorRect(int16_t cx, int16_t cy, int16_t w, int16_t h) {
    body_.SetScissorRect(cx, cy, w, h);
    headModel_.SetScissorRect(cx, cy, w, h);
}
