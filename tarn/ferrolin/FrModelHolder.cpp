/*
 * Passes model operations on to one model instance, which is either handed in or made by the
 * constructor; the ownership flag set there decides what the destructor does with it. Most methods
 * go through a single macro that answers with a neutral value when there is no instance, so a
 * holder whose allocation failed can still be called. Getters mostly read the instance's fields
 * directly, while changes mostly go through its own setters. The two multi-draw methods draw the
 * same instance repeatedly, and the record version changes its colour for the duration and then
 * puts it back.
 */
#include "tarn/ferrolin/FrModelHolder.h"

#include <cstring>
#include <new>

#include "tarn/sv/object/SvModel.h"

FrModelHolder::FrModelHolder(SvModelObject* instance)
    : instance_(instance), ownsInstance_(instance ? 0 : 1) {
    // Ownership was settled from the argument above, so the flag stays 1 even when this allocation
    // yields null. MakeOwn looks for that null to report failure, and the destructor tests the
    // pointer as well as the flag.
    if (!instance_)
        instance_ = new (std::nothrow) SvModelObject();
}

FrModelHolder::~FrModelHolder() {
    if (!ownsInstance_ || !instance_)
        return;
    // A managed instance goes back to its manager; one made outside every manager is ours.
    if (instance_->manager)
        instance_->Release();
    else
        delete instance_;
    instance_ = nullptr;
}

// Expands to two statements ending in a return, so it has to be the last thing in a method body
// and cannot sit under an if without braces. Void methods leave `none` empty, which gives a plain
// return, and their `expr` must itself be void.
#define FR_PASS(expr, none) \
    if (!instance_)         \
        return none;        \
    return expr

int FrModelHolder::Draw() {
    FR_PASS(instance_->Draw(), 0);
}
SvModel* FrModelHolder::GetModel() {
    FR_PASS(instance_->block.model, nullptr);
}
int FrModelHolder::SetModel(SvModel* model) {
    FR_PASS(instance_->SetModel(model), 0);
}
SvObject* FrModelHolder::GetTexture() {
    FR_PASS(instance_->block.texture, nullptr);
}
void FrModelHolder::SetTexture(SvObject* texture) {
    FR_PASS(instance_->SetTexture(texture), );
}
SvMotion* FrModelHolder::GetMotion() {
    FR_PASS(instance_->block.motion, nullptr);
}
void FrModelHolder::SetMotion(SvMotion* motion) {
    FR_PASS(instance_->SetMotion(motion), );
}
void FrModelHolder::SetFrame(float frame) {
    FR_PASS(instance_->SetFrame(frame), );
}
float FrModelHolder::GetFrame() {
    FR_PASS(instance_->block.frame, 0.0f);
}
float FrModelHolder::GetLastFrame() {
    FR_PASS(instance_->GetMotionLastFrame(), 0.0f);
}
SvMotion* FrModelHolder::GetSecondMotion() {
    FR_PASS(instance_->overlayMotion, nullptr);
}
void FrModelHolder::SetSecondMotion(SvMotion* motion) {
    // The weight follows the pointer: a motion goes in at 1, and null goes in at 0 so that nothing
    // of an earlier overlay is weighted in.
    FR_PASS(instance_->SetOverlayMotion(motion, 0, motion ? 1.0f : 0.0f), );
}
void FrModelHolder::SetSecondMotionFrame(float frame) {
    FR_PASS(instance_->SetOverlayFrame(frame), );
}
SvMorph* FrModelHolder::GetMorph() {
    FR_PASS(instance_->block.morph, nullptr);
}
void FrModelHolder::SetMorph(SvMorph* morph) {
    FR_PASS(instance_->SetMorph(morph), );
}
SvMaterialMotion* FrModelHolder::GetMaterialMotion() {
    FR_PASS(instance_->materialMotion, nullptr);
}
int FrModelHolder::SetMaterialMotion(SvMaterialMotion* motion) {
    FR_PASS(instance_->SetMaterialMotion(motion), 0);
}
void FrModelHolder::SetMaterialMotionFrame(float frame) {
    FR_PASS(instance_->SetMaterialMotionFrame(frame), );
}
float FrModelHolder::GetMaterialMotionFrame() {
    FR_PASS(instance_->materialFrame, 0.0f);
}
float FrModelHolder::GetMaterialMotionLastFrame() {
    FR_PASS(instance_->GetMaterialMotionLastFrame(), 0.0f);
}
int FrModelHolder::AttachChild(SvModelObject* child) {
    // The call is static, so the instance is passed on as the parent argument just as it is, null
    // included. The two detach methods below do the same.
    return SvModelObject::AttachChild(instance_, child);
}
int FrModelHolder::DetachChild(SvModelObject* child) {
    return SvModelObject::DetachChild(instance_, child);
}
int FrModelHolder::DetachAllChildren() {
    return SvModelObject::DetachAllChildren(instance_);
}
void FrModelHolder::SetScrollAll(float u, float v) {
    FR_PASS(instance_->SetTextureScrollAll(u, v), );
}
void FrModelHolder::SetScroll(int layer, float u, float v) {
    FR_PASS(instance_->SetTextureScroll(layer, u, v), );
}
void FrModelHolder::GetScroll(int layer, float* u, float* v) {
    FR_PASS(instance_->GetTextureScroll(layer, u, v), );
}
void FrModelHolder::BlendFromPrevious(float frame, float weight) {
    FR_PASS(instance_->BlendFromPrevious(frame, weight), );
}
void FrModelHolder::SetBlendWeight(float weight) {
    FR_PASS(instance_->SetBlendWeight(weight), );
}
void FrModelHolder::EndBlend() {
    FR_PASS(instance_->EndBlend(), );
}
int FrModelHolder::GetNodeCount() const {
    FR_PASS(instance_->GetNodeCount(), 0);
}
int FrModelHolder::CopyNodeMatrix(SvMatrix* out, int i) {
    FR_PASS(instance_->CopyNodeMatrix(out, i), 0);
}
int FrModelHolder::TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i) {
    FR_PASS(instance_->TransformNodeMatrix(out, m, i), 0);
}
int FrModelHolder::SetNodeMatrix(int i, const SvMatrix* m) {
    FR_PASS(instance_->SetNodeMatrix(i, m), 0);
}
int FrModelHolder::ComputeNodeMatrix(SvMatrix* out, int i) {
    FR_PASS(instance_->ComputeNodeMatrix(out, i), 0);
}
SvMatrix* FrModelHolder::ConstrainRoot() {
    FR_PASS(instance_->SetNodeConstraint(0, 1, 1), nullptr);
}
void FrModelHolder::FreeRoot() {
    FR_PASS(instance_->ClearNodeConstraint(0), );
}
int FrModelHolder::DrawWith(int32_t, int32_t) {
    // Calls the instance directly and not the virtual Draw(), so a subclass that overrides Draw()
    // must override this too if both are to behave alike.
    FR_PASS(instance_->Draw(), 0);
}
int FrModelHolder::DrawInGroup6() {
    FR_PASS(instance_->DrawInGroup6(), 0);
}
int FrModelHolder::DrawInGroup10() {
    FR_PASS(instance_->DrawInGroup10(), 0);
}
void FrModelHolder::SetTextureIndex(int i) {
    FR_PASS(instance_->SetTextureIndex(i), );
}
int FrModelHolder::GetTextureIndex() {
    FR_PASS(instance_->block.textureIndex, 0);
}
int FrModelHolder::DrawAtRecords(const FrModelDrawRecord* list, const float* colour) {
    if (!instance_)
        return 0;
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* base = colour ? colour : white;
    float saved[4];
    // Copied by value before the loop, because each record sets a new colour on the instance and
    // the original would otherwise be gone by the time it is restored.
    std::memcpy(saved, instance_->block.colour, sizeof saved);
    int drawn = 0;
    for (const FrModelDrawRecord* r = list; r; r = r->next) {
        // Only the alpha varies between records: a base alpha of 0.5 and a record alpha of 0.5
        // give 0.25, with red, green and blue as in the base.
        const float c[4] = {base[0], base[1], base[2], base[3] * r->alpha};
        instance_->SetColour(c);
        // The comparison makes each record add at most 1, whatever nonzero value the draw returns.
        drawn += instance_->DrawWithMatrix(r->matrix) != 0;
    }
    instance_->SetColour(saved);
    return drawn;
}
int FrModelHolder::DrawAtMatrices(const SvMatrix* matrices, int count) {
    if (!instance_ || !matrices)
        return 0;
    int drawn = 0;
    // A zero or negative count draws nothing and returns 0. The instance keeps its current colour
    // for all of these draws.
    for (int i = 0; i < count; ++i)
        drawn += instance_->DrawWithMatrix(&matrices[i]) != 0;
    return drawn;
}
int FrModelHolder::SetResource(SvObject* resource, const SvMatrix*, float) {
    // The tag has to be tested before the cast below, since static_cast does not check the
    // object's real type. The matrix and the time step are ignored here.
    if (!instance_ || !resource || std::memcmp(resource->tag, "HMDL", 4) != 0)
        return 0;
    return instance_->SetModel(static_cast<SvModel*>(resource));
}
int FrModelHolder::CallFunction(int32_t, int32_t) {
    return 0;
}
// Replaces the whole word, unlike the light mask methods, which change only the given bits.
void FrModelHolder::SetDrawOption(uint32_t word) {
    if (instance_)
        instance_->drawOption = word;
}
int FrModelHolder::IsReady() {
    FR_PASS(instance_->Touch(0), 0);
}
int FrModelHolder::SetNodeMark(int i, int on) {
    FR_PASS(instance_->SetNodeMark(i, on), 0);
}
uint32_t FrModelHolder::ExchangeMaterialWord(int k, uint32_t value) {
    // An index outside 0 to 11 stores nothing and returns 0, which a caller cannot tell from a
    // replaced word that was 0.
    if (!instance_ || k < 0 || k >= 12)
        return 0;
    const uint32_t old = instance_->block.material[k];
    instance_->block.material[k] = value;
    return old;
}
int FrModelHolder::FindNodeIndex(uint32_t id) {
    // Going through the virtual GetModel() covers a missing instance and a missing model with one
    // test. The failure value is -1 because 0 is a real node, the root.
    SvModel* model = GetModel();
    return model ? model->FindNodeIndex(id) : -1;
}
void FrModelHolder::SetCullRadius(float radius) {
    if (instance_)
        instance_->block.cullRadius = radius;
}
void FrModelHolder::SetLevel(int level) {
    FR_PASS(instance_->SetLevel(level), );
}
int FrModelHolder::GetLevel() {
    FR_PASS(instance_->block.level, 0);
}
uint32_t FrModelHolder::GetLightMask() {
    FR_PASS(instance_->block.lightMask, 0u);
}
void FrModelHolder::AddLightBits(uint32_t bits) {
    if (instance_)
        instance_->block.lightMask |= bits;
}
void FrModelHolder::RemoveLightBits(uint32_t bits) {
    // Bits not named in the argument survive: removing 1 from a mask of 7 leaves 6, and adding 1
    // again gives 7.
    if (instance_)
        instance_->block.lightMask &= ~bits;
}
