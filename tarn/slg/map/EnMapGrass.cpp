/*
 * Draws a grass model that sways by a morph motion, holding its resources only while the entity is
 * requested. Phase2Begin drives the cycle: it enables the ids, waits for them, lets apply() build
 * the texture, palette and morph, then advances time_ until the request ends and release() undoes
 * it all. Draw evaluates the motion at time_ just before drawing. The kRequestedIds bit records
 * that there is something to release, so release() can be called from Phase2Begin, Kill and the
 * destructor alike.
 */
#include "tarn/slg/map/EnMapGrass.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/EnMapGroundHightfield.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr const char* kName = "EnMapGrass";
// The calls that take this table pass its length as a literal 4, so a new id means changing each
// of them too.
constexpr uint32_t kIds[] = {EnMapGrass::kModel, EnMapGrass::kTexture, EnMapGrass::kMorphMotion,
                             EnMapGrass::kPalette};

float infoFloat(const SvMorphInfo* info, uint32_t offset) {
    float f;
    std::memcpy(&f, reinterpret_cast<const uint8_t*>(info) + offset, 4);
    return f;
}

}  // namespace

EnMapGrass::EnMapGrass(Task* parent) : SlgMapEntityOnEntity(parent) {
    SetTag(YqMakeTag("EGRS"));
    if (SlgMapParamBlock::Count(this, kName) >= 1)
        SlgMapEntityBaseOps::PlaceScenery(this, this, &block_, kName, kIds, 4);
    // Draw later tests bit 0x1 of this flags word.
    objectFlags_ |= FinishScenery();
}

EnMapGrass::~EnMapGrass() {
    release();
}

KdEntity* EnMapGrass::Create(Task* parent) {
    return new EnMapGrass(parent);
}

float EnMapGrass::AdvanceMorphTime(float time, const SvMorphMotion* motion, float step) {
    const SvMorphInfo* info = motion ? motion->data.info : nullptr;
    if (!info)
        return time;
    const float length = info->length;
    if (!(length > 0.0f) || !std::isfinite(length))
        return 0.0f;
    // Header words 16 and 20: the motion's base and its rate.
    const float base = infoFloat(info, 16);
    const float rate = infoFloat(info, 20);
    // With length 60, base 30 and rate 60, a step of 1 adds 60 * 1 / 30 = 2, so time 59 becomes 61
    // and wraps to 1. A base that is not positive leaves the time unchanged and avoids the
    // division.
    if (base > 0.0f && std::isfinite(base) && std::isfinite(rate))
        time += rate * step / base;
    if (!std::isfinite(time))
        return 0.0f;
    // The lengths past it are taken off (exactly: a time equal to the length becomes 0).
    return time >= length ? std::fmod(time, length) : time;
}

void EnMapGrass::Phase2Begin() {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (!rs || !block_.IsPresent())
        return;
    switch (step_) {
        case 0:
            if (!(SlgMapEntity::GetFlags() & kRequested))
                return;
            SlgMapEntityBaseOps::EnableIds(block_, kIds, 4);
            objectFlags_ |= kRequestedIds;
            step_ = 1;
            [[fallthrough]];
        case 1:
            // The request is not tested again while loading: if it ends now, the load is still
            // completed and applied, and step 10 releases it on the next call.
            if (SlgMapEntityBaseOps::AnyIdLoading(block_, kIds, 4))
                return;
            step_ = 2;
            [[fallthrough]];
        case 2:
            // A failed apply still counts as loaded and moves on to step 10, so its ids are
            // released in the usual way; kError keeps Draw from showing it.
            if (!apply())
                objectFlags_ |= kError;
            SlgMapEntity::SetFlags(kLoaded);
            step_ = 10;
            return;
        case 10:
            if (!(SlgMapEntity::GetFlags() & kRequested)) {
                SlgMapEntity::ClearFlags(kLoaded);
                release();
                step_ = 0;
                return;
            }
            // The time stands still while the area is not shown and later goes on from the same
            // value.
            if (motion_ && SlgMapEntityBaseOps::IsInShownArea(this))
                time_ = AdvanceMorphTime(time_, motion_, SlgFrameStep());
            return;
        default:
            return;
    }
}

bool EnMapGrass::apply() {
    const uint64_t palette = block_.GetId(kPalette);
    const int32_t paletteType = kRcsvTypePaletteSet;
    // The palette is optional, so it is checked apart from the other three and an id of 0 skips
    // it.
    if (palette && !SlgMapCheckResources(&palette, &paletteType, 1, kName))
        return false;
    const uint64_t ids[3] = {block_.GetId(kModel), block_.GetId(kTexture),
                             block_.GetId(kMorphMotion)};
    const int32_t types[3] = {kRcsvTypeModel, kRcsvTypeTexture, kRcsvTypeMorphMotion};
    if (!SlgMapCheckResources(ids, types, 3, kName))
        return false;
    ResourceServer* rs = ResourceServer::GetInstance();
    // The server pointer is used untested because Phase2Begin returns early when there is none.
    auto* model = dynamic_cast<SvModel*>(rs->GetResource(ids[0]));
    auto* motion = dynamic_cast<SvMorphMotion*>(rs->GetResource(ids[2]));
    SvObject* texture = SlgMapEntityBaseOps::TextureOf(ids[1], &texture_);
    if (palette) {
        texture = palette_.Make(texture, palette);
        if (!texture) {
            ErrorDialogPrintf(6042, "%s", kName);
            // The texture object made above may already be held in texture_; release() frees it
            // later.
            return false;
        }
    }
    SetModel(model);
    SetTexture(texture);
    if (motion && motion->valid && model) {
        delete morph_;
        morph_ = new (std::nothrow) SvMorph(model, kMorphTargets);
        // A model that cannot morph (reported by the morph) is drawn still.
        if (morph_ && morph_->IsFailed()) {
            delete morph_;
            morph_ = nullptr;
        }
        // The motion's shapes are the player's targets, slot by slot.
        const int32_t slots = SvMorphMotionData::SlotCount(&motion->data);
        // Slot i always goes to target i, so an empty slot leaves a gap instead of shifting the
        // later shapes. Slots beyond kMorphTargets are ignored.
        for (int32_t i = 0; morph_ && i < slots && i < kMorphTargets; ++i)
            if (const SvShapeTarget* shape = motion->data.slots ? motion->data.slots[i] : nullptr)
                morph_->SetTarget(i, shape);
        // Set even when there is no morph: time_ then still advances, and Draw skips the
        // evaluation because it needs both.
        motion_ = motion;
        if (SvModelObject* o = KdEntity::GetModelObject())
            o->SetMorph(morph_);
    }
    if (SvModelObject* o = KdEntity::GetModelObject();
        o && (SlgMapEntity::GetFlags() & kNeverCulled))
        o->block.cullRadius = 0.0f;
    UpdateLighting();
    return true;
}

void EnMapGrass::release() {
    if (!(objectFlags_ & kRequestedIds))
        return;
    // Users are unhooked before what they use is freed: the model object lets go of the morph,
    // then the texture is unset before the palette and texture_ go. The ids are disabled last,
    // since the model and motion come from those resources.
    if (SvModelObject* o = KdEntity::GetModelObject())
        o->SetMorph(nullptr);
    delete morph_;
    morph_ = nullptr;
    motion_ = nullptr;
    SetTexture(nullptr);
    palette_.Release();
    delete texture_;
    texture_ = nullptr;
    SetModel(nullptr);
    SlgMapEntityBaseOps::DisableIds(block_, kIds, 4);
    objectFlags_ &= ~kRequestedIds;
}

void EnMapGrass::Draw() {
    if (!(objectFlags_ & 0x1) || (objectFlags_ & kError) ||
        !SlgMapEntityBaseOps::CanDraw(this, this))
        return;
    // The morph takes the pose for time_ here, so nothing is evaluated for grass that is not
    // drawn.
    if (motion_ && morph_)
        motion_->Evaluate(morph_, time_);
    SlgMapEntityBaseOps::Draw(this, this, DrawMode());
}

void EnMapGrass::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    // This clears kRequestedIds, so the destructor's own release() finds nothing left to do.
    release();
    SlgMapEntityOnEntity::Kill();
}
