/*
 * Supplies a unit with its models and textures. The constructor looks up the character, names the
 * unit and makes two model objects; the setters record what those objects and the unit are to
 * show, and SetDisplayMode applies it to the unit and to object 1. Release first detaches the base
 * pair from the unit and then releases what the set owns, leaving null pointers so that the
 * destructor can run it again.
 */
#include "tarn/framework/BmUnitModelSet.h"

#include <cstring>
#include <new>

#include "tarn/framework/BmUnit.h"
#include "tarn/sv/SvBytes.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

BmCharacterLookup g_lookup = nullptr;
constexpr uint32_t kDrawSettings = 0x3FF;

void release(SvObject*& o) {
    if (o)
        o->Release();
    o = nullptr;
}

}  // namespace

void BmUnitModelSet::SetCharacterLookup(BmCharacterLookup lookup) {
    g_lookup = lookup;
}

BmUnitModelSet::BmUnitModelSet(BmUnit* owner, int32_t characterId, int32_t value)
    : BmUnitPart(owner), value_(value) {
    const char* name = nullptr;
    character_ = g_lookup ? g_lookup(characterId, &name) : nullptr;
    if (owner && name && *name) {
        // Clearing the whole field and copying at most 55 characters keeps the name terminated,
        // whatever its length.
        std::memset(owner->name, 0, sizeof(owner->name));
        std::strncpy(owner->name, name, kNameBytes - 1);
    }
    if (owner)
        owner->partFlag = 1;
    object1_ = new (std::nothrow) SvModelObject();
    object2_ = new (std::nothrow) SvModelObject();
    // Object 1 takes the low ten draw bits of the unit's own model and keeps its remaining bits.
    if (object1_ && owner)
        object1_->drawOption =
            (object1_->drawOption & ~kDrawSettings) | (owner->GetModelWord() & kDrawSettings);
}

BmUnitModelSet::~BmUnitModelSet() {
    Release();
}

void BmUnitModelSet::SetBase(SvModel* model, SvObject* texture) {
    baseModel_ = model;
    baseTexture_ = texture;
}

void BmUnitModelSet::SetPartModel(SvModel* model, SvObject* texture) {
    partModel_ = model;
    partTexture_ = texture;
    // Only an empty slot is filled here. A replacement for something already shown waits in
    // partModel_ or partTexture_ until SetDisplayMode is called with mode 0 to 2.
    if (object1_ && !object1_->block.model && model)
        object1_->SetModel(model);
    if (object1_ && !object1_->block.texture && texture)
        object1_->SetTexture(texture);
}

void BmUnitModelSet::SetSecondModel(SvModel* model, SvObject* texture) {
    secondModel_ = model;
    if (object2_ && !object2_->block.model && model)
        object2_->SetModel(model);
    if (object2_ && !object2_->block.texture && texture)
        object2_->SetTexture(texture);
}

int BmUnitModelSet::SetSecondTextures(SvModel* model, const SvChunkHeader* const chunks[3],
                                      const SvClut* palette) {
    int all = 1;
    for (int i = 0; i < 3; ++i) {
        SvObject* old = textures_[i];
        release(old);
        textures_[i] = nullptr;
        // A missing chunk leaves its slot null without counting as a failure.
        if (!chunks || !chunks[i])
            continue;
        SvTexture* t = SvTextureCreateFromChunk(chunks[i]);
        if (t && palette) {
            // The palette version takes the place of the plain texture, which is released whether
            // or not the new one could be made; a null result turns the return value to 0.
            SvTexture* shaded = SvTextureCreateWithCluts(t, palette);
            t->Release();
            t = shaded;
        }
        textures_[i] = t;
        all = all && t;
    }
    SetSecondModel(model, textures_[0]);
    return all;
}

void BmUnitModelSet::SetDisplayMode(int32_t mode, float, float) {
    BmUnit* owner = GetOwner();
    if (!owner)
        return;
    if (owner->GetModel() != baseModel_)
        owner->SetModel(baseModel_);
    if (owner->GetTexture() != baseTexture_)
        owner->SetTexture(baseTexture_);
    // Compared before motionState is overwritten below, so a rebuild is requested only when the
    // mode really changes.
    if (mode != owner->motionState)
        owner->rebuild[0] = owner->rebuild[1] = owner->rebuild[2] = 1;
    owner->motionState = mode;
    mode_ = mode;
    if (mode >= 0 && mode <= 2 && object1_) {
        if (object1_->block.model != partModel_)
            object1_->SetModel(partModel_);
        if (object1_->block.texture != partTexture_)
            object1_->SetTexture(partTexture_);
    }
}

void BmUnitModelSet::Release() {
    BmUnit* owner = GetOwner();
    // The owner lets go of what it was given before it is destroyed.
    if (owner && baseModel_ && owner->GetModel() == baseModel_)
        owner->SetModel(nullptr);
    if (owner && baseTexture_ && owner->GetTexture() == baseTexture_)
        owner->SetTexture(nullptr);
    // The helper takes a reference to a base-class pointer, so it clears this local copy and the
    // member has to be cleared by hand.
    SvObject* model = baseModel_;
    release(model);
    baseModel_ = nullptr;
    release(baseTexture_);
    SvObject* o1 = object1_;
    SvObject* o2 = object2_;
    release(o1);
    release(o2);
    object1_ = object2_ = nullptr;
    for (SvTexture*& t : textures_) {
        SvObject* o = t;
        release(o);
        t = nullptr;
    }
}

int32_t BmUnitModelSet::GetCharacterWord(int32_t i) const {
    if (!character_ || (i != 0 && i != 2))
        return 0;
    // Words are four bytes apart, so index 2 reads from byte 8 of the record.
    return static_cast<int32_t>(SvLoadU32(character_ + 4 * i));
}
