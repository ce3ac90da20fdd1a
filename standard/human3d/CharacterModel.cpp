/*
 * Poses and draws a head, its hair and an optional accessory as one unit. Setup hands the models
 * the pose and palette arrays held here; after that a frame runs Step, EvaluatePose, AddHeadPose
 * for joints driven from outside, and last Draw. Draw changes headPoses_ in place before the head
 * is drawn, then carries some of its nodes over to hairPoses_ before the hair is drawn. Rotations
 * are multiplied onto what the arrays already hold, so they need fresh poses each frame or the
 * turns pile up.
 */
#include "standard/human3d/CharacterModel.h"

#include <cstring>
#include <initializer_list>

#include "standard/wq/wqNode.h"

namespace {

// Five steps of 6 degrees make the full 30, so kBlinkStep, kBlinkClosed and kBlinkSteps have to
// change together or the last step jumps.
constexpr float kBlinkStep = 6.0f;
constexpr float kBlinkClosed = 30.0f;
constexpr int32_t kBlinkSteps = 5;
constexpr int32_t kBlinkNode = 7;
constexpr int32_t kTurnNode = 6;

// The accessory's placement, shared by all characters and used at once.
WqMatrix gAccessoryMatrix;

// The old value is copied first because q is both an input and the output of the product.
void PostMultiply(WqQuat* q, const WqQuat& by) {
    const WqQuat r = *q;
    wqQuatMultiply(q, &r, &by);
}

}  // namespace

// The states run rest, closing, hold, opening, and time is counted in calls. With the default
// lengths closing gives 6, 12, 18, 24, 30, the hold keeps 30 for 5 more calls, and opening gives
// 24, 18, 12, 6, 0. The very first rest starts from counter 0 and lasts 91 calls; later ones start
// from 1 and last 90, for a cycle of 105.
void TiltAnimator::Step() {
    switch (state) {
        case 0:
            angle = 0.0f;
            if (counter < restLength) {
                ++counter;
            } else {
                state = 1;
                counter = 1;
            }
            break;
        case 1:
            if (counter < kBlinkSteps) {
                angle = angle + kBlinkStep > kBlinkClosed ? kBlinkClosed : angle + kBlinkStep;
                ++counter;
            } else {
                // The last step sets the end angle outright, so no rounding from the additions is
                // left over.
                angle = kBlinkClosed;
                state = 2;
                counter = 1;
            }
            break;
        case 2:
            angle = kBlinkClosed;
            if (counter < holdLength) {
                ++counter;
            } else {
                state = 3;
                counter = 1;
            }
            break;
        case 3:
            if (counter < kBlinkSteps) {
                angle = angle - kBlinkStep < 0.0f ? 0.0f : angle - kBlinkStep;
                ++counter;
            } else {
                angle = 0.0f;
                state = 0;
                counter = 1;
            }
            break;
        default:
            state = 0;
            angle = 0.0f;
            break;
    }
}

// Zeroed poses are not identity poses: scale and rotation are all zero too, and a zero quaternion
// stays zero however it is multiplied. The poses must be filled before a Draw can show anything
// sensible.
CharacterModel::CharacterModel() {
    std::memset(hairPoses_, 0, sizeof hairPoses_);
    std::memset(headPoses_, 0, sizeof headPoses_);
    std::memset(headBlendPoses_, 0, sizeof headBlendPoses_);
    for (WqMatrix& m : hairPalette_) {
        wqMatIdentity(&m);
    }
    for (WqMatrix& m : headPalette_) {
        wqMatIdentity(&m);
    }
}

// A null description leaves the object as it was. The arrays are passed by address, so this object
// must stay in place while its models use them.
void CharacterModel::Setup(const CharacterDescription* d) {
    if (d == nullptr) {
        return;
    }
    parts_ = *d;
    const PoseModelDescription hair = {d->hair, d->hairDl, d->hairTextures, hairPalette_,
                                       hairPoses_};
    hair_.Setup(&hair, 0x302, 0x20);
    const SkeletalModelDescription head = {d->head, d->headDl,  d->headTextures, headPalette_,
                                           nullptr, headPoses_, headBlendPoses_};
    head_.Setup(&head, 0x305, 0);
    if (d->accessoryOn != 0) {
        const ModelDescription accessory = {d->accessory, nullptr, d->accessoryTextures};
        accessory_.SetModel(&accessory, 0x302, 0);
        // Every later use of accessory_ depends on this flag, so setters that go through ForParts
        // reach the accessory only after Setup.
        accessoryBound_ = 1;
    }
}

void CharacterModel::Release() {
    hair_.Release();
    head_.Release();
    if (accessoryBound_ != 0) {
        accessory_.Release();
    }
    accessoryBound_ = 0;
}

void CharacterModel::Step() {
    hair_.Step();
    head_.Step();
    blink_.Step();
}

void CharacterModel::SetExternalPose(int32_t on) {
    head_.externalPose = on;
    hair_.externalPose = on;
}

void CharacterModel::EvaluatePose() {
    hair_.EvaluateRestPoses();
    head_.EvaluateMotion();
}

// The motion is also remembered here because Draw applies the blink only while one is set, or when
// blinkAlwaysOn asks for it.
void CharacterModel::SetMotion(const WqMotion* motion, float frame) {
    headMotion_ = motion;
    head_.SetMotion(motion, frame);
}

void CharacterModel::SetBlendFrames(float frame, float blendFrame, float weight) {
    head_.player.SetBlend(frame, blendFrame, weight);
}

// The player and the head model each keep their own blend switch, and both have to agree.
void CharacterModel::SetBlend(int32_t on) {
    head_.player.SetBlending(on);
    head_.blend = on;
}

void CharacterModel::SetParentMatrix(const WqMatrix* m) {
    head_.parentMatrix = m;
    hair_.parentMatrix = m;
    if (accessoryBound_ != 0) {
        accessory_.parentMatrix = m;
    }
}

// Only the pointer is kept and Draw reads it again, so the matrix must outlive its use. The
// accessory is left out because Draw works out its local matrix from this one and the head poses.
void CharacterModel::SetLocalMatrix(const WqMatrix* m) {
    local_ = m;
    head_.localMatrix = m;
    hair_.localMatrix = m;
}

// Translation and scale replace those of the node, while the rotation is multiplied on after the
// existing one. An index out of range goes to the nearest node: -3 becomes 0 and 20 becomes 14.
void CharacterModel::AddHeadPose(const WqPose* pose, int32_t i) {
    if (pose == nullptr) {
        return;
    }
    i = i < 0 ? 0 : (i > kHeadNodes - 1 ? kHeadNodes - 1 : i);
    WqPose& p = headPoses_[i];
    p.translation = pose->translation;
    p.scale = pose->scale;
    PostMultiply(&p.rotation, pose->rotation);
    // The head turn enters the pose only here, so a new SetHeadTurn shows after the next
    // AddHeadPose for this node.
    if (i == kTurnNode) {
        PostMultiply(&p.rotation, headTurn_);
    }
}

// The angle is cut to whole units: 90 degrees come to about 16384 of 65536, a quarter turn about
// y.
void CharacterModel::SetHeadTurn(float degrees) {
    wqQuatFromEulerXYZ(&headTurn_, 0, static_cast<int32_t>(degrees * kDegreesToAngle), 0);
}

void CharacterModel::SetAlpha(float a) {
    ForParts([a](ModelObjectBase& m) { m.SetAlpha(a); });
}
void CharacterModel::SetAlphaOverride(int32_t on) {
    ForParts([on](ModelObjectBase& m) { m.SetAlphaOverride(on); });
}
void CharacterModel::SetScissorRect(int16_t cx, int16_t cy, int16_t w, int16_t h) {
    ForParts([=](ModelObjectBase& m) { m.SetScissorRect(cx, cy, w, h); });
}
void CharacterModel::SetScissor(int32_t on) {
    ForParts([on](ModelObjectBase& m) { m.SetScissor(on); });
}
void CharacterModel::SetScreenOffsetPos(int16_t x, int16_t y) {
    ForParts([=](ModelObjectBase& m) { m.SetScreenOffsetPos(x, y); });
}
void CharacterModel::SetScreenOffset(int32_t on) {
    ForParts([on](ModelObjectBase& m) { m.SetScreenOffset(on); });
}
void CharacterModel::SetViewportRect(int16_t x, int16_t y, int16_t w, int16_t h) {
    ForParts([=](ModelObjectBase& m) { m.SetViewportRect(x, y, w, h); });
}
void CharacterModel::SetViewport(int32_t on) {
    ForParts([on](ModelObjectBase& m) { m.SetViewport(on); });
}

void CharacterModel::SetPaletteDraw(int32_t on) {
    head_.SetPaletteDraw(on);
    hair_.SetPaletteDraw(on);
}

void CharacterModel::SetHeadBlack() {
    head_.SetColourOverride(1);
    head_.SetColour(0.0f, 0.0f, 0.0f);
}

// Both passes get the same drawables. parts_.head is not changed, so Draw still places the
// accessory by the nodes of the model given to Setup.
void CharacterModel::SetHeadDrawables(const WqDlObject* dl, const WqObject* model,
                                      const void* textures) {
    for (SkeletalModelObject::Pass* p : {&head_.OpaquePass(), &head_.TranslucentPass()}) {
        p->dl = dl;
        p->model = model;
        p->textures = textures;
    }
}

void CharacterModel::Draw() {
    if (headMotion_ != nullptr || blinkAlwaysOn != 0) {
        WqQuat q;
        wqQuatFromAxisAngle(&q, static_cast<int32_t>(blink_.angle * kDegreesToAngle), 1.0f, 0.0f,
                            0.0f);
        PostMultiply(&headPoses_[kBlinkNode].rotation, q);
    }
    // This overwrites any scale AddHeadPose gave the node, and it must come before the head is
    // drawn and the accessory placed so that both take the width.
    headPoses_[kTurnNode].scale = {headWidth, 1.0f, 1.0f, 0.0f};
    head_.Draw();
    if (accessoryBound_ != 0 && parts_.head != nullptr) {
        const WqMatrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        wqNodeMatrixFromPoses(&gAccessoryMatrix, reinterpret_cast<const WqNodeSet*>(parts_.head),
                              kTurnNode, headPoses_, local_ != nullptr ? local_ : &identity);
        // The matrix is shared, so it has to be set and drawn from before another character's Draw
        // fills it again.
        accessory_.localMatrix = &gAccessoryMatrix;
        accessory_.Draw();
    }
    // Hair nodes 2, 3 and 4 follow head nodes 4, 5 and 6.
    WqPose& h2 = hairPoses_[2];
    // Hair node 2 stands for two head nodes at once: offsets are added, scales multiplied and
    // rotations chained. Offsets of 10 and 3 in y give 13; the sum does not turn one offset by the
    // other node's rotation.
    const WqPose& a4 = headPoses_[4];
    const WqPose& a2 = headPoses_[2];
    h2.translation = {a4.translation.x + a2.translation.x, a4.translation.y + a2.translation.y,
                      a4.translation.z + a2.translation.z, 1.0f};
    h2.scale = {a4.scale.x * a2.scale.x, a4.scale.y * a2.scale.y, a4.scale.z * a2.scale.z, 1.0f};
    WqQuat both;
    wqQuatMultiply(&both, &a4.rotation, &a2.rotation);
    PostMultiply(&h2.rotation, both);
    for (int32_t k = 3; k <= 4; ++k) {
        WqPose& h = hairPoses_[k];
        const WqPose& a = headPoses_[k + 2];
        h.translation = a.translation;
        h.scale = a.scale;
        PostMultiply(&h.rotation, a.rotation);
    }
    hairPoses_[4].scale = {headWidth, 1.0f, 1.0f, 0.0f};
    // The hair poses are updated even when the hair is hidden, so HairPose still follows the head.
    if (hairDrawn != 0) {
        hair_.Draw();
    }
}
