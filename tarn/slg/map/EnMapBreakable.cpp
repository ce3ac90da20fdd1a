/*
 * Runs map objects that vehicles can break. The constructor reads the parameter blocks, and Update
 * then takes the object through loading, binding, the active state and release as the map requests
 * it or lets it go. A contact only sends a request through the gimmick server. The break itself
 * advances in Update while kBreaking is set, with effect, fall and delay side by side. An object
 * draws either with its own model and texture or as one piece of a multi-draw node, and most
 * methods branch on that choice.
 */
#include "tarn/slg/map/EnMapBreakable.h"

#include <cmath>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEffects.h"
#include "tarn/slg/map/SlgMapMultiDraw.h"
#include "tarn/slg/map/SlgMapPalletAnimation.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr const char* kName = "EnMapBreakableBase";
// Block 0.
constexpr uint32_t kModel = 64;
constexpr uint32_t kTexture = 72;
constexpr uint32_t kCollision = 96;
constexpr uint32_t kPalette = 104;
constexpr uint32_t kEffect = 112;
constexpr uint32_t kSound = 116;
// A value of 0 hides the object as soon as the delay is over; any other value fades it out first.
constexpr uint32_t kFadeWord = 120;
// Block 2: the multi-draw node's model and texture, the object's own model, its piece.
constexpr uint32_t kNodeModel = 0;
constexpr uint32_t kNodeTexture = 8;
constexpr uint32_t kOwnModel = 16;
constexpr uint32_t kPiece = 24;
// The data object's contact flags.
constexpr uint16_t kBrokenObject = 0x8000;
constexpr uint16_t kAnyVehicle = 0x400;
// This flag alone is not enough: the shape that was hit must also carry kMarkedShape as its
// attribute 0.
constexpr uint16_t kMarkedVehicle = 0x200;
constexpr int32_t kMarkedShape = 2002;

// Selectors count from 1, so 3 gives 65. Anything outside 1 to 4 gives -2, which effectDone()
// takes as no effect.
int32_t effectOf(int32_t selector) {
    static constexpr int32_t kKinds[] = {45, 46, 65, 11};
    return selector >= 1 && selector <= 4 ? kKinds[selector - 1] : -2;
}

// Also counts from 1: 2 gives 400015. A selector outside 1 to 6 gives 0, and then no sound is
// played.
int32_t soundOf(int32_t selector) {
    static constexpr int32_t kSounds[] = {400014, 400015, 400016, 400019, 400013, 400017};
    return selector >= 1 && selector <= 6 ? kSounds[selector - 1] : 0;
}

// Status 3 and the type, else the numbered report.
bool usable(ResourceServer* rs, uint64_t id, int32_t type) {
    // A missing server counts as not loaded, so an id can't pass without one.
    if (!rs || rs->GetResourceStatus(id) != kRcsvStatusLoaded) {
        ErrorDialogPrintf(6040, "%s", kName);
        return false;
    }
    if (rs->GetResourceType(id) != type) {
        ErrorDialogPrintf(6042, "%s", kName);
        return false;
    }
    return true;
}

}  // namespace

// Each early return leaves an object with no resolved resource ids, no effect or sound and no
// collision of its own.
EnMapBreakableBase::EnMapBreakableBase(Task* parent)
    : SlgMapObjectEntity(parent), interface_(this, this) {
    SetTag(YqMakeTag("EBKB"));
    Task::ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipDraw);
    bits_ |= kPlaced;
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    const uint32_t n = SlgMapParamBlock::Count(this, kName);
    // Only three blocks are kept, and further ones in the data are ignored.
    for (uint32_t i = 0; i < n && i < 3; ++i)
        blocks_[i].Read(this, kName, i);
    SlgMapParamBlock& b0 = blocks_[0];
    if (!b0.IsPresent())
        return;
    bool restored = false;
    if (!SlgMapPlaceEntity(this, this, b0, 0, &restored))
        return;
    if (const SlgMapDataObject* o = GetDataObject(); o && (o->flags & kBrokenObject)) {
        // Broken before its area was left: never placed again.
        MarkForRemoval();
        return;
    }
    SlgMapParamBlock& b2 = blocks_[2];
    // Makes the two ways of drawing exclude each other. A node model in block 2 clears the
    // object's own model and texture, otherwise the node's ids are cleared. enable() later picks
    // the way by testing which model id is nonzero, so this has to come before the ids are
    // resolved and used.
    if (b2.IsPresent() && b2.GetId(kNodeModel)) {
        b0.SetId(kModel, 0);
        b0.SetId(kTexture, 0);
    } else {
        for (uint32_t offset : {kNodeModel, kNodeTexture, kOwnModel})
            b2.SetId(offset, 0);
    }
    // Resolved once and written back, so enable(), checkAndBind() and release() all work on the
    // same ids.
    for (uint32_t offset : {kModel, kTexture, kCollision, kPalette})
        b0.SetId(offset, ResolveResourceId(b0.GetId(offset)));
    for (uint32_t offset : {0u, 8u, 16u, 24u})
        blocks_[1].SetId(offset, ResolveResourceId(blocks_[1].GetId(offset)));
    for (uint32_t offset : {kNodeModel, kNodeTexture, kOwnModel})
        b2.SetId(offset, ResolveResourceId(b2.GetId(offset)));
    effectKind_ = effectOf(b0.GetInt(kEffect));
    soundId_ = soundOf(b0.GetInt(kSound));
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    const int32_t id = GetInstanceId();
    // A collision already registered for this instance id is reused, so creating the object again
    // does not add a second one. Without an instance id there is nothing to look it up by, and
    // none is made.
    if (collisions && id && b0.GetId(kCollision)) {
        SlgMapCollision* c = collisions->FindCollision(id);
        if (!c)
            c = new EnMapBreakableCollision(id);
        // The collision found may be of another class, and only the static kind takes a resource
        // id.
        if (auto* s = dynamic_cast<SlgMapCollisionStatic*>(c))
            s->SetResourceId(b0.GetId(kCollision));
    }
}

// Kill() may have released everything already. release() resets what it undoes, so a second run
// finds no palette, no node and no enabled resources.
EnMapBreakableBase::~EnMapBreakableBase() {
    release();
}

void EnMapBreakableBase::enable() {
    ResourceServer* rs = ResourceServer::GetInstance();
    const SlgMapParamBlock& b0 = blocks_[0];
    const SlgMapParamBlock& b1 = blocks_[1];
    const SlgMapParamBlock& b2 = blocks_[2];
    if (rs)
        for (uint64_t id : {b0.GetId(kModel), b0.GetId(kTexture), b0.GetId(kPalette),
                            b2.GetId(kNodeModel), b2.GetId(kNodeTexture), b2.GetId(kOwnModel)})
            if (id)
                rs->EnableResource(id);
    // Remembers that the ids were enabled, so release() disables them once per enable.
    bits_ |= kEnabled;
    // Simple palette animation is only for an object that draws its own model, has block 1 and
    // names no palette set.
    if (b0.GetId(kModel) && b1.IsPresent() && !b0.GetId(kPalette)) {
        const uint64_t texture = b0.GetId(kTexture) ? b0.GetId(kTexture) : b2.GetId(kNodeTexture);
        const uint64_t ids[6] = {b1.GetId(0), b1.GetId(8), b1.GetId(16), b1.GetId(24), texture, 1};
        delete palette_;
        palette_ = new SlgMapPalletAnimationSimple(ids);
    }
    if (!b0.GetId(kModel) && b2.IsPresent()) {
        // Entries 0 and 1 are the node's model and texture, and 2 and 3 stay 0. Entries 4 to 9
        // take block 1 as raw 8-byte words from offsets 0 to 40, so the float at 32 and the
        // integer at 36 travel together in entry 8.
        uint64_t desc[10] = {b2.GetId(kNodeModel), b2.GetId(kNodeTexture)};
        for (int i = 0; i < 6; ++i)
            desc[4 + i] = b1.GetId(uint32_t(8 * i));
        multiDraw_ =
            SlgMapMultiDrawBreakable::Create(SlgMapEntity::GetArea(), b2.GetInt(kPiece), desc);
    }
}

// Waits only while something is still on its way. A resource that failed counts as done here, and
// checkAndBind() reports it. With an id but no resource server the answer stays false, so the
// object remains in kLoading.
bool EnMapBreakableBase::loaded() const {
    ResourceServer* rs = ResourceServer::GetInstance();
    const SlgMapParamBlock& b0 = blocks_[0];
    const SlgMapParamBlock& b2 = blocks_[2];
    for (uint64_t id : {b0.GetId(kModel), b0.GetId(kTexture), b0.GetId(kPalette),
                        b2.GetId(kNodeModel), b2.GetId(kNodeTexture), b2.GetId(kOwnModel)})
        if (id && (!rs || rs->GetResourceStatus(id) == kRcsvStatusEnabling))
            return false;
    if (palette_ && (palette_->GetFlags() & SlgMapPalletAnimationBase::kNotLive))
        return false;
    return !(multiDraw_ && (multiDraw_->GetFlags() & SlgMapMultiDrawBase::kNotLive));
}

bool EnMapBreakableBase::checkAndBind() {
    ResourceServer* rs = ResourceServer::GetInstance();
    const SlgMapParamBlock& b0 = blocks_[0];
    const SlgMapParamBlock& b2 = blocks_[2];
    // Failures are collected instead of returning at the first, so one pass reports every bad
    // resource.
    bool ok = true;
    const struct {
        uint64_t id;
        int32_t type;
    } ids[] = {{b0.GetId(kModel), kRcsvTypeModel},         {b0.GetId(kTexture), kRcsvTypeTexture},
               {b0.GetId(kPalette), kRcsvTypePaletteSet},  {b2.GetId(kNodeModel), kRcsvTypeModel},
               {b2.GetId(kNodeTexture), kRcsvTypeTexture}, {b2.GetId(kOwnModel), kRcsvTypeModel}};
    for (const auto& c : ids)
        if (c.id && !usable(rs, c.id, c.type))
            ok = false;
    // A missing palette or node stands in as ready. Both flag words are tested with the palette
    // class's masks, so kReady and kFailed must have the same values in the two classes.
    for (uint32_t f : {palette_ ? palette_->GetFlags() : SlgMapPalletAnimationBase::kReady,
                       multiDraw_ ? multiDraw_->GetFlags() : SlgMapMultiDrawBase::kReady})
        if (!(f & SlgMapPalletAnimationBase::kReady) || (f & SlgMapPalletAnimationBase::kFailed)) {
            ErrorDialogPrintf(6040, "%s", kName);
            ok = false;
        }
    // The ids that must exist depend on the way of drawing: three from block 2 for a node, two
    // from block 0 otherwise.
    const bool required =
        multiDraw_ ? b2.GetId(kNodeModel) && b2.GetId(kNodeTexture) && b2.GetId(kOwnModel)
                   : b0.GetId(kModel) && b0.GetId(kTexture);
    if (!required) {
        ErrorDialogPrintf(5011, "%s", kName);
        ok = false;
    }
    if (!ok) {
        bits_ |= kFailed;
        return false;
    }
    const uint64_t model = multiDraw_ ? b2.GetId(kOwnModel) : b0.GetId(kModel);
    // rs can't be null here: the required ids are nonzero, and usable() rejects any nonzero id
    // when there is no server.
    SetModel(dynamic_cast<SvModel*>(rs->GetResource(model)));
    if (!multiDraw_) {
        // A palette set is checked but not combined: the texture keeps its own palettes.
        SvObject* texture = palette_ && palette_->GetTexture()
                                ? static_cast<SvObject*>(palette_->GetTexture())
                                : rs->GetResource(b0.GetId(kTexture));
        SetTexture(texture);
        if ((SlgMapEntity::GetFlags() & kNeverCulled) && GetModelObject())
            GetModelObject()->block.cullRadius = 0.0f;
    }
    if (palette_) {
        const SlgMapParamBlock& b1 = blocks_[1];
        palette_->SetParameters(b1.GetInt(36), b1.GetFloat(32));
    }
    return true;
}

// Undoes enable() in an order that matters: the palette and node go first, then the object drops
// its texture and model, and only then are the resources disabled. Disabling earlier would leave
// pointers to resources the server may take back.
void EnMapBreakableBase::release() {
    delete palette_;
    palette_ = nullptr;
    if (multiDraw_) {
        // The node is not deleted, because it can hold pieces of other objects. This one only
        // withdraws its own piece.
        multiDraw_->DetachInstance(blocks_[2].GetInt(kPiece));
        multiDraw_ = nullptr;
    }
    if (bits_ & kEnabled) {
        SetTexture(nullptr);
        SetModel(nullptr);
        if (ResourceServer* rs = ResourceServer::GetInstance())
            for (uint64_t id : {blocks_[0].GetId(kModel), blocks_[0].GetId(kTexture),
                                blocks_[0].GetId(kPalette), blocks_[2].GetId(kNodeModel),
                                blocks_[2].GetId(kNodeTexture), blocks_[2].GetId(kOwnModel)})
                if (id)
                    rs->DisableResource(id);
        bits_ &= ~kEnabled;
    }
    SlgMapStopEffect(effectHandle_);
    effectHandle_ = -1;
}

// The states fall through, so an object whose resources are already there is requested, bound and
// active in a single update.
void EnMapBreakableBase::Update() {
    // Step() runs in every state, also in kLoading where loaded() waits on the palette's flags.
    // The palette's Update() runs only while the object is active.
    if (palette_)
        palette_->Step();
    switch (state_) {
        case kWaiting:
            if (!(SlgMapEntity::GetFlags() & kRequested))
                return;
            enable();
            state_ = kLoading;
            [[fallthrough]];
        case kLoading:
            if (!loaded())
                return;
            state_ = kBinding;
            [[fallthrough]];
        case kBinding:
            // A failed bind also ends in kActive with kLoaded set, so it is not tried again every
            // frame. Only the ready status is held back.
            if (checkAndBind()) {
                SetStatus(GetStatus() | kStatusReady);
                UpdateLighting();
            }
            SlgMapEntity::SetFlags(kLoaded);
            state_ = kActive;
            return;
        case kActive:
            // kLoading does not look at the request, so one withdrawn during loading takes effect
            // here: the object finishes binding and lets go on a later update.
            if (!(SlgMapEntity::GetFlags() & kRequested)) {
                state_ = kReleasing;
                break;
            }
            if (palette_)
                palette_->Update();
            // StepBreak() leaves done_ at 1 when it finishes. Setting it back to 0 lets another
            // break run from the start.
            if ((bits_ & kBreaking) && StepBreak(1))
                done_ = 0;
            return;
        default:
            break;
    }
    // Reached in the same update that saw the request go. Back in kWaiting, a new request loads
    // everything again.
    if (state_ == kReleasing) {
        SlgMapEntity::ClearFlags(kLoaded);
        release();
        state_ = kWaiting;
    }
}

void EnMapBreakableBase::resetBreak() {
    effectStep_ = delayStep_ = 0;
}

// Starts the effect and the sound once, then returns false until the effect has ended. effectStep_
// goes 0, 10, 11, 20, and at 20 each call returns true.
bool EnMapBreakableBase::effectDone() {
    switch (effectStep_) {
        case 0:
            // Outside the shown area the effect and the sound are skipped for good, and this step
            // counts as done at once.
            if (!SlgMapEntityBaseOps::IsInShownArea(this)) {
                effectStep_ = 20;
                return true;
            }
            effectStep_ = 10;
            [[fallthrough]];
        case 10: {
            if (effectKind_ != -2)
                effectHandle_ = SlgMapCreateEffectAt(effectKind_, GetMatrix());
            if (soundId_) {
                const SvVector* p = GetPositionRef();
                const float position[3] = {p->x, p->y, p->z};
                BmSound::PlaySe3D(soundId_, position, 0, 0, 1.0f, -1.0f);
            }
            effectStep_ = 11;
            [[fallthrough]];
        }
        case 11:
            if (!SlgMapIsEffectEnd(effectHandle_))
                return false;
            SlgMapStopEffect(effectHandle_);
            effectHandle_ = -1;
            effectStep_ = 20;
            [[fallthrough]];
        default:
            return true;
    }
}

// Waits for delay_, then hides the object or fades it out. delayStep_ goes 0, 10, 21, 31, skipping
// 21 when there is no fade.
bool EnMapBreakableBase::delayDone() {
    const float frame = SlgFrameStep();
    switch (delayStep_) {
        case 0:
            timer_ = 0.0f;
            fade_ = 1.0f;
            delayStep_ = 10;
            [[fallthrough]];
        case 10:
            // With a frame step of 1 and a delay of 30, thirty calls wait here and the next one
            // goes on.
            if (timer_ < delay_) {
                timer_ += frame;
                return false;
            }
            timer_ = 0.0f;
            if (blocks_[0].GetInt(kFadeWord) == 0) {
                bits_ |= kHidden;
                delayStep_ = 31;
                return true;
            }
            bits_ |= kFading;
            delayStep_ = 21;
            [[fallthrough]];
        case 21:
            // The factor is 1/24, so the fade takes about 24 frames at a step of 1.
            fade_ -= frame * 0.041666668f;
            if (fade_ > 0.0f)
                return false;
            fade_ = 0.0f;
            bits_ &= ~kFading;
            bits_ |= kHidden;
            delayStep_ = 31;
            [[fallthrough]];
        default:
            return true;
    }
}

// Returns 1 once the whole break is over and 0 while it is running. done_ is 0 during a break and
// 1 after it.
int EnMapBreakableBase::StepBreak(int32_t) {
    if (done_ == 1)
        return 1;
    if (done_ != 0)
        return 0;
    // Every step runs each frame; the break ends once all have.
    const bool effect = effectDone();
    const bool fall = fallStep();
    const bool delay = delayDone();
    if (!effect || !fall || !delay)
        return 0;
    resetBreak();
    // kBrokenShown takes over from kBreaking, so OnCollisionContact() goes on ignoring contacts
    // after the break.
    bits_ &= ~kBreaking;
    bits_ |= kBrokenShown;
    ++done_;
    return 1;
}

void EnMapBreakableBase::Draw() {
    // The masked comparison needs kPlaced set and kHidden clear at the same time.
    if ((bits_ & (kPlaced | kHidden)) != kPlaced || !(SlgMapEntity::GetFlags() & kLoaded) ||
        !SlgMapEntityBaseOps::IsInShownArea(this))
        return;
    // The node does the drawing, so only this piece's visibility and alpha are passed on.
    if (multiDraw_) {
        const int32_t piece = blocks_[2].GetInt(kPiece);
        if (!(multiDraw_->GetFlags() & SlgMapMultiDrawBase::kReady))
            return;
        const bool shown = visible != 0 && (!(bits_ & kFading) || fade_ > 0.0f);
        multiDraw_->SetInstanceVisible(piece, shown);
        if ((bits_ & kFading) && fade_ > 0.0f && fade_ < 1.0f)
            multiDraw_->SetInstanceAlpha(piece, fade_);
        return;
    }
    if (!SlgMapEntityBaseOps::CanDraw(this, this))
        return;
    if (palette_)
        palette_->Apply();
    const SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    SvEnv* env = entities ? entities->GetEnv() : nullptr;
    // The fade works by overwriting a colour of the environment: 1 for the first three components
    // and fade_ for the fourth. Other entities use the same environment, so the old values are put
    // back right after the draw. Without an environment the object is drawn unfaded.
    SvRenderAttr* a = (bits_ & kFading) && env ? SvEnv::GetWritableAttr(env) : nullptr;
    float saved[4] = {};
    if (a)
        for (int i = 0; i < 4; ++i) {
            saved[i] = a->colourA[i];
            a->colourA[i] = i < 3 ? 1.0f : fade_;
        }
    SlgMapEntityBaseOps::Draw(this, this, DrawMode());
    if (a)
        for (int i = 0; i < 4; ++i)
            a->colourA[i] = saved[i];
}

void EnMapBreakableBase::Kill() {
    // A repeated kill does nothing, so the detach and the base class's Kill() run once.
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    release();
    SlgMapObjectEntity::Kill();
}

void EnMapBreakableBase::OnCollisionContact(KdCollisionHit* hit) {
    // User value 0 must be 1 for user value 1 to be taken as the id of a damage unit.
    if ((bits_ & (kBreaking | kBrokenShown)) || !hit || !hit->actor ||
        hit->actor->GetUserValue(0) != 1)
        return;
    SlgDamageUnit* unit = SlgDamageFindUnit(hit->actor->GetUserValue(1));
    // Only a vehicle breaks the object: a soldier's contact never does.
    if (!unit || !unit->IsVehicle())
        return;
    const SlgMapDataObject* o = GetDataObject();
    // Without a data object the flags are 0, so no contact can break the object.
    const uint16_t f = o ? o->flags : 0;
    if ((f & kAnyVehicle) ||
        ((f & kMarkedVehicle) && hit->shape && hit->shape->GetAttribute(0) == kMarkedShape))
        RequestBreak(unit);
}

// Does not start the break. It sends the instance id to the gimmick server, and Update() steps the
// break only once kBreaking is set.
void EnMapBreakableBase::RequestBreak(SlgDamageUnit*) {
    SetActorFlag4(0);
    if (SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance())
        gimmicks->SendGimmickBreak(GetInstanceId());
}

EnMapBreakable::EnMapBreakable(Task* parent) : EnMapBreakableBase(parent) {
    SetTag(YqMakeTag("EBKE"));
    const int32_t kind = SlgMapEntity::GetKind();
    // Kinds 24 and 25 pass. Another kind is reported, but the object is still created.
    if (GetDataObject() && (kind < 24 || kind > 25))
        ErrorDialogPrintf(5010, "%d", static_cast<int>(kind));
}

KdEntity* EnMapBreakable::Create(Task* parent) {
    return new EnMapBreakable(parent);
}

EnMapTopple::EnMapTopple(Task* parent) : EnMapBreakableBase(parent) {
    SetTag(YqMakeTag("ETPL"));
    // Counted in frame steps and run beside the fall, not after it: hiding or fading begins at 30,
    // while the full fall takes 180.
    delay_ = 30.0f;
    if (!CheckKind(24)) {
        MarkForRemoval();
        bits_ |= kFailed;
    }
}

KdEntity* EnMapTopple::Create(Task* parent) {
    return new EnMapTopple(parent);
}

// Works out the fallen pose that fallStep() turns toward. Angles use 65536 units for a full turn,
// so -16384 is a quarter turn. Setting kDirectionChosen keeps fallStep() from picking a random
// direction instead.
void EnMapTopple::ChooseFall(int32_t yaw) {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxRotateZ(&m, &m, -16384);
    SvMtxRotateY(&m, &m, 0);
    SvMtxRotateX(&m, &m, yaw);
    SvMtxRotateY(&m, &m, yaw);
    SvQuatFromMatrix(&target_, &m);
    bits_ |= kDirectionChosen;
}

void EnMapTopple::RequestBreak(SlgDamageUnit* unit) {
    if (unit) {
        SvVector u;
        unit->GetDamagePosition(&u);
        const SvVector* p = GetPositionRef();
        float dx = u.x - p->x, dz = u.z - p->z;
        // A unit right above or below the object gives no direction, and dividing by its length
        // would be a division by zero. The direction then stays open and fallStep() picks one.
        if (std::fabs(dx) > 0.00001f || std::fabs(dz) > 0.00001f) {
            const float length = std::sqrt(dx * dx + dz * dz);
            dx /= length;
            dz /= length;
            // Rounding can push dx slightly past 1, where acos gives NaN. acos covers only half a
            // turn, so the sign of dz picks the side.
            float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dx)));
            if (dz < 0.0f)
                a = -a;
            // Adding pi turns the heading toward the unit into the opposite one, and 10430.378 is
            // 65536 / (2 * pi). A unit straight along +X has a = 0, which gives about 32768, half
            // a turn.
            ChooseFall(static_cast<int32_t>((a + 3.1415927f) * 10430.378f));
        }
    }
    EnMapBreakableBase::RequestBreak(unit);
}

// Turns the object from upright to target_ over 180 frame steps. It returns false while falling
// and true from the call that sets the final pose.
bool EnMapTopple::fallStep() {
    if (fallStep_ == 0) {
        if (!(bits_ & kDirectionChosen))
            ChooseFall(static_cast<int32_t>(SvRandFloat(6.2831855f) * 10430.378f));
        progress_ = 0.0f;
        fallStep_ = 1;
    }
    if (fallStep_ != 1)
        return true;
    // Taken before progress_ advances, so the call that reports the end has already applied the
    // pose for progress 1.
    const bool finished = progress_ >= 1.0f;
    const SvQuat identity = {0.0f, 0.0f, 0.0f, 1.0f};
    SvQuat q;
    SvQuatSlerp(&q, &identity, &target_, progress_);
    SvRot r;
    SvQuatToRotXYZ(&r, &q);
    *GetRotationRef() = r;
    // The rotation was written directly, so the matrix must be rebuilt before it is copied to the
    // node's piece. Otherwise the piece would lag behind.
    MarkMatrixDirty();
    UpdateMatrices();
    if (GetMultiDraw())
        GetMultiDraw()->SetInstanceMatrix(blocks_[2].GetInt(24), *GetMatrix());
    progress_ = std::fmin(1.0f, progress_ + SlgFrameStep() / 180.0f);
    if (finished)
        fallStep_ = 2;
    return finished;
}

// Keeps the actor enabled for 24 frame steps after the break begins, then switches it off and
// marks the break done.
void EnMapBreakableCollision::Update() {
    SlgMapCollisionStatic::Update();
    if (!(bits_ & kBreakingBit))
        return;
    if (timer_ < 24.0f) {
        timer_ += SlgFrameStep();
        return;
    }
    // If the collision is not ready yet, kBreakingBit stays set and each later update tries again.
    if (!(GetFlags() & kReady))
        return;
    if (KdCollisionActor* actor = PeekActor())
        actor->ClearFlags(KdCollisionActor::kEnabled);
    bits_ &= ~kBreakingBit;
    bits_ |= kDoneBit;
}

// Restarts the wait in Update(). The owner flag is cleared at once, while kEnabled stays until the
// wait is over.
void EnMapBreakableCollision::BeginBreak() {
    bits_ |= kBreakingBit;
    timer_ = 0.0f;
    if (KdCollisionActor* actor = PeekActor())
        actor->ClearFlags(KdCollisionActor::kOwnerFlag4);
}
