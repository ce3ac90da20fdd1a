/*
 * Ties a stronghold's map data object to its battle entry and shows the model that fits its owner.
 * The constructor places the entity, fills a new payload, binds the entry and adds a collision;
 * Step then enables the display resources, waits until they are loaded and lets ApplyOwnerLook
 * pick model, texture, palette and morph from the payload's owner byte. Afterwards Step only
 * advances the motion time, which Draw uses to evaluate the morph, so a later owner change shows
 * only when ApplyOwnerLook is called again. The collision class reads the payload through its own
 * data object and answers queries about type and enemies in the zone.
 */
#include "tarn/slg/map/EnMapStronghold.h"

#include <cstring>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kStrongholdKind = 4;
// The owner is a signed byte: 0xFF reads as -1, which means no owner.
constexpr uint32_t kOwner = 28;
constexpr int32_t kMorphMode = 7;

void put32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

// Gives null for a missing object and for a payload shorter than kPayloadSize, so after one null
// test callers can read the fixed offsets.
uint8_t* payloadOf(const SlgMapDataObject* o) {
    return o && o->GetPayloadSize() >= uint32_t(EnMapStronghold::kPayloadSize) ? o->GetPayload()
                                                                               : nullptr;
}

// How a bound stronghold entry reads its owner: payload byte 28 of the record it points at.
int8_t ownerOfRecord(const uint8_t* record) {
    // The 16-bit value at byte 4 is the payload size and the payload starts at byte 64. With a
    // size of 29 or more the owner is read from byte 64 + 28 = 92; a size of 28 ends just before
    // it and gives -1.
    uint16_t payload = 0;
    std::memcpy(&payload, record + 4, 2);
    return payload > kOwner ? static_cast<int8_t>(record[64 + kOwner]) : -1;
}

}  // namespace

// These ids are enabled, waited for and disabled as one set. The collision ids are not among them;
// the constructor passes one of those to the collision object.
const uint32_t EnMapStronghold::kDisplayIds[kDisplayCount] = {
    kNeutralModel, kNeutralTexture, kModelA1,  kMotionA1,  kTextureA1,  kModel02,  kMotion02,
    kTextureA02,   kModelB1,        kMotionB1, kTextureB1, kTextureB02, kPalette1, kPalette02};

EnMapStronghold::EnMapStronghold(Task* parent)
    : SlgMapObjectEntity(parent), interface_(this, this) {
    SetTag(YqMakeTag("GSHE"));
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    block_.Read(this, "EnMapStronghold", 0);
    if (!block_.IsPresent() || !linkAndFill())
        return;
    // The payload can be read here without a test, because linkAndFill returns true only when it
    // is long enough. A non-zero word at 24 picks the alternative collision model.
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    const int32_t id = GetInstanceId();
    if (collisions && id && !collisions->FindCollision(id))
        new SlgMapCollisionStronghold(
            id, this, block_.GetId(BmRd32(payload_, 24) != 0 ? kCollisionAlt : kCollision));
    // Only a stronghold that was linked and has a payload gets this far. The early returns above
    // leave kActive unset and do not clear kSkipPhase2.
    objectFlags_ |= kActive;
    Task::ClearFlags(kSkipPhase2);
}

EnMapStronghold::~EnMapStronghold() {
    releaseMorph();
}

KdEntity* EnMapStronghold::Create(Task* parent) {
    return new EnMapStronghold(parent);
}

bool EnMapStronghold::linkAndFill() {
    const int32_t strongholdId = block_.GetInt(kStrongholdId);
    // This test comes before the placement, so a stronghold that is not in the battle is removed
    // without being placed.
    if (!BmFindStronghold(strongholdId)) {
        MarkForRemoval();
        return false;
    }
    bool restored = false;
    if (!SlgMapPlaceEntity(this, this, block_, kPayloadSize, &restored))
        return false;
    SlgMapDataObject* o = GetDataObject();
    payload_ = payloadOf(o);
    // A restored payload already holds its state, such as the current owner, and filling it again
    // would reset that to neutral.
    if (payload_ && !restored)
        fillPayload(o);
    // The loop treats everything from kNeutralModel to kCollisionAlt as a run of 8-byte ids, so a
    // field of another kind placed between them would be overwritten.
    for (uint32_t offset = kNeutralModel; offset <= kCollisionAlt; offset += 8)
        block_.SetId(offset, ResolveResourceId(block_.GetId(offset)));
    // A data object too short for the payload (bad map data) leaves the stronghold idle.
    return BindStrongholdEntry(o);
}

void EnMapStronghold::fillPayload(SlgMapDataObject* o) {
    // The stronghold table's record gives no laid-out type, collision choice or initial owner:
    // a stronghold made at run time is a neutral point of type 0.
    const int32_t id = block_.GetInt(kStrongholdId);
    YqPrintWarning("[MAP] Stronghold %d: new map object, neutral of type 0.", static_cast<int>(id));
    // Zeroing leaves the type at 0 and the word at 24 at 0, so the constructor picks kCollision.
    std::memset(payload_, 0, kPayloadSize);
    put32(payload_ + 4, id);
    put32(payload_ + 8, block_.GetInt(kConnectionId));
    put32(payload_ + 12, -1);
    put32(payload_ + 16, block_.GetInt(kPayloadWord16));
    // The value is read with GetInt and stored as a 32-bit word, so no float conversion takes
    // place here.
    put32(payload_ + 20, block_.GetInt(kPayloadFloat20));
    // The owner byte and ownerSide must agree: both read as -1 here.
    payload_[kOwner] = 0xFF;
    o->ownerSide = -1;
}

// False means only that the payload is missing or too short. A stronghold that is absent from the
// battle logs a warning and still returns true.
bool EnMapStronghold::BindStrongholdEntry(SlgMapDataObject* object) {
    const uint8_t* payload = payloadOf(object);
    if (!payload) {
        YqPrintWarning("[MAP] Stronghold object %d has no payload.",
                       static_cast<int>(object ? object->instanceId : 0));
        return false;
    }
    BmSetStrongholdInfluenceQuery(&ownerOfRecord);
    const int32_t id = BmRd32(payload, 4);
    BmStrongholdEntry* entry = BmFindStronghold(id);
    if (!entry) {
        YqPrintWarning("[MAP] Stronghold %d is not in the battle.", static_cast<int>(id));
        return true;
    }
    // The entry is given the record itself, the form from which ownerOfRecord reads the owner.
    entry->mapObject = object->record;
    return true;
}

void EnMapStronghold::BindStrongholdEntries(SlgMapDataServer& data) {
    // The result of each bind is ignored, so one object without a payload does not end the walk.
    for (SlgMapDataObject* o = data.GetObjectByIndex(0, -1, kStrongholdKind, false); o;
         o = data.GetNextObject(o, -1, kStrongholdKind, false))
        BindStrongholdEntry(o);
}

bool EnMapStronghold::displayLoaded() const {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (!rs)
        return false;
    // Each id given must be fully loaded. Ids of 0 are skipped, so a block without display ids
    // counts as loaded.
    for (uint32_t offset : kDisplayIds)
        if (const uint64_t id = block_.GetId(offset);
            id && rs->GetResourceStatus(id) != kRcsvStatusLoaded)
            return false;
    return true;
}

void EnMapStronghold::Step() {
    ResourceServer* rs = ResourceServer::GetInstance();
    switch (step_) {
        case 0:
            if (!(SlgMapEntity::GetFlags() & kRequested) || !rs)
                return;
            // The flag keeps the ids from being enabled twice and tells Kill whether there is
            // anything to disable.
            if (!requested_) {
                for (uint32_t offset : kDisplayIds)
                    if (const uint64_t id = block_.GetId(offset))
                        rs->EnableResource(id);
                requested_ = true;
            }
            step_ = 1;
            [[fallthrough]];
        case 1:
            if (!displayLoaded())
                return;
            step_ = 2;
            [[fallthrough]];
        case 2:
            ApplyOwnerLook();
            // ApplyOwnerLook returns nothing, so the model object is the sign that a look was
            // applied. Without one step_ stays at 2 and the next call tries again.
            if (!GetModelObject()) {
                YqPrintWarning("[MAP] EnMapStronghold: no model object.");
                YqErrorTrap();
                return;
            }
            SlgMapEntity::SetFlags(kLoaded);
            Task::ClearFlags(kSkipDraw);
            SetStatus(GetStatus() | kStatusReady);
            step_ = 4;
            return;
        case 4: {
            // The motion time stands still while the stronghold is outside the shown area.
            if (!motion_ || !SlgMapEntityBaseOps::IsInShownArea(this))
                return;
            const SvMorphInfo* info = motion_->data.info;
            const float length = info ? info->length : 0.0f;
            // Motion frames run at 60 a second.
            time_ += SvGetFrameInterval() * SvGetRefreshRate() / 60.0f;
            // Subtracting the length keeps the remainder, so the loop runs on smoothly: with a
            // length of 40, a time of 41.5 becomes 1.5. A length of 0 must not enter the loop,
            // which would never end.
            if (length > 0.0f)
                while (time_ >= length)
                    time_ -= length;
            else
                time_ = 0.0f;
            return;
        }
        default:
            return;
    }
}

// Finds the influence slot whose side is the owner and returns the word at 4 of its phase, or -1
// for no match. If both slots match, the second wins.
int32_t EnMapStronghold::OwnerLook(int32_t owner) {
    int32_t look = -1;
    int32_t kinds[2] = {};
    for (int8_t i = 0; i < 2; ++i) {
        const BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
        kinds[i] = inf ? BmRd32(inf->phase, 4) : 0;
        if (inf && owner >= 0 && inf->side == owner)
            look = kinds[i];
    }
    // A missing slot counts as kind 0 here. When both kinds are 0, owner 1 gets look 2 even if its
    // slot matched and gave 0; owner 0 keeps look 0 from its match.
    if (kinds[0] == 0 && kinds[1] == 0 && owner == 1)
        look = 2;
    return look;
}

void EnMapStronghold::ApplyOwnerLook() {
    if (!payload_ || !displayLoaded())
        return;
    ResourceServer* rs = ResourceServer::GetInstance();
    const int32_t look = OwnerLook(static_cast<int8_t>(payload_[kOwner]));
    const int32_t type = BmRd32(payload_, 0);
    // Type 1 has its own model and motion for each of looks 0 and 1. Types 0 and 2 share the 02
    // set, where those looks differ only in texture.
    const bool single = type == 1;
    if (type < 0 || type > 2)
        return;
    uint64_t model = 0, texture = 0, source = 0, motion = 0;
    uint64_t palette = 0;
    // For look 1, type 1 takes kModelB1 and kTextureB1, while type 2 takes kModel02 and
    // kTextureB02. Values outside 0 to 2, such as the -1 of an unowned stronghold, show the
    // neutral model.
    switch (look) {
        case 0:
            model = block_.GetId(single ? kModelA1 : kModel02);
            texture = block_.GetId(single ? kTextureA1 : kTextureA02);
            break;
        case 1:
            model = block_.GetId(single ? kModelB1 : kModel02);
            texture = block_.GetId(single ? kTextureB1 : kTextureB02);
            break;
        case 2:
            // Look 2 reuses the model, texture and motion of look 0; the palette sets it apart.
            model = block_.GetId(single ? kModelA1 : kModel02);
            texture = block_.GetId(single ? kTextureA1 : kTextureA02);
            palette = block_.GetId(single ? kPalette1 : kPalette02);
            break;
        default:
            model = block_.GetId(kNeutralModel);
            texture = block_.GetId(kNeutralTexture);
            break;
    }
    if (look >= 0 && look <= 2) {
        source = model;
        motion = block_.GetId(look == 1 ? (single ? kMotionB1 : kMotion02)
                                        : (single ? kMotionA1 : kMotion02));
    }
    look_ = look;
    shownModel_ = model;
    shownTexture_ = texture;
    SetModel(dynamic_cast<SvModel*>(model && rs ? rs->GetResource(model) : nullptr));
    // This must come before the palette step, which builds its texture over the one bound here. If
    // that fails, the plain texture stays.
    BindTexture(texture);
    if (palette) {
        if (!palette_.Get())
            palette_.Make(GetTexture(), palette);
        if (palette_.Get())
            SetTexture(palette_.Get());
        if (!morph_)
            setMorph(source, motion);
    } else {
        if (look == 0 || look == 1)
            setMorph(source, motion);
    }
    if (morph_)
        if (SvModelObject* object = GetModelObject())
            object->SetMorph(morph_);
    UpdateLighting();
    time_ = 0.0f;
}

void EnMapStronghold::setMorph(uint64_t source, uint64_t motion) {
    releaseMorph();
    ResourceServer* rs = ResourceServer::GetInstance();
    auto* model = dynamic_cast<SvModel*>(source && rs ? rs->GetResource(source) : nullptr);
    motion_ = dynamic_cast<SvMorphMotion*>(motion && rs ? rs->GetResource(motion) : nullptr);
    // Both the model and the motion are needed. With either missing, both members end up null and
    // Draw skips the evaluation.
    if (!model || !motion_) {
        motion_ = nullptr;
        return;
    }
    morph_ = new (std::nothrow) SvMorph(model, kMorphMode);
    // A morph that could not be allocated or is not valid is dropped together with the motion, so
    // the two are set or null together.
    if (morph_ && morph_->valid)
        return;
    releaseMorph();
}

void EnMapStronghold::releaseMorph() {
    // The model object must let go of the morph before it is deleted, or it would keep a dangling
    // pointer. The motion belongs to the resource server and is only forgotten.
    if (SvModelObject* object = GetModelObject(); object && morph_)
        object->SetMorph(nullptr);
    delete morph_;
    morph_ = nullptr;
    motion_ = nullptr;
}

void EnMapStronghold::Draw() {
    // The morph must be evaluated before the base class draws, so that the draw shows the state at
    // time_.
    if (morph_ && motion_)
        motion_->Evaluate(morph_, time_);
    SlgMapObjectEntity::Draw();
}

void EnMapStronghold::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    ReleaseTexture();
    SetModel(nullptr);
    if (requested_)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            for (uint32_t offset : kDisplayIds)
                if (const uint64_t id = block_.GetId(offset))
                    rs->DisableResource(id);
    requested_ = false;
    palette_.Release();
    releaseMorph();
    // With no payload, a later ApplyOwnerLook returns at its first test.
    payload_ = nullptr;
    SlgMapObjectEntity::Kill();
}

SlgMapCollisionStronghold::SlgMapCollisionStronghold(int32_t instanceId, KdCollisionEntity* owner,
                                                     uint64_t collisionId)
    : SlgMapCollisionModel(instanceId, owner, collisionId) {}

uint8_t* SlgMapCollisionStronghold::payload() const {
    return payloadOf(GetDataObject());
}

void SlgMapCollisionStronghold::OnShapesReady() {
    const SlgMapDataObject* o = GetDataObject();
    const uint8_t* p = payload();
    // Only an owned stronghold is reported to the scout server, as a neutral one reads as -1. The
    // actor flag below is set in both cases.
    if (p && static_cast<int8_t>(p[kOwner]) >= 0) {
        float at[3];
        o->GetPosition(at);
        SlgScoutSetStronghold(o->instanceId, static_cast<int8_t>(p[kOwner]), o->area, at[0], at[1],
                              at[2], 0.0f);
    }
    if (KdCollisionActor* actor = PeekActor())
        actor->SetFlags(0x40);
}

int32_t SlgMapCollisionStronghold::Query1() {
    const uint8_t* p = payload();
    return p ? BmRd32(p, 0) : -1;
}

// Not the plain opposite of Query3: without a payload both return 0, because HasEnemyInZone is
// false then too.
int32_t SlgMapCollisionStronghold::Query2(int32_t side, float, float) {
    return payload() && !HasEnemyInZone(side) ? 1 : 0;
}

int32_t SlgMapCollisionStronghold::Query3(int32_t side) {
    return HasEnemyInZone(side) ? 1 : 0;
}

// False can also mean that the test could not be made: no actor, server, payload or zone shape, or
// no result buffer.
bool SlgMapCollisionStronghold::HasEnemyInZone(int32_t side) {
    KdCollisionActor* actor = PeekActor();
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    if (!actor || !server || !payload())
        return false;
    // The first shape with the zone attribute is used, in node order, and both loops stop once it
    // is found.
    KdCollisionShape* zone = nullptr;
    for (int32_t n = 0; n < actor->GetNodeCount() && !zone; ++n)
        for (KdCollisionShape* s = actor->GetFirstShape(n); s && !zone; s = s->GetNext())
            if (s->GetAttribute(1) == kZoneAttribute)
                zone = s;
    if (!zone)
        return false;
    // The query gets a result buffer of its own, so results a caller is still reading are not
    // overwritten. From here on each path must reach PopResultBuffer, which is why the hit loop
    // ends through its condition and not with a return.
    if (!server->PushResultBuffer())
        return false;
    bool enemy = false;
    const int32_t hits = server->QueryShape(GetArea(), zone, nullptr, 8, 9);
    for (int32_t i = 0; i < hits && !enemy; ++i)
        enemy = SlgMapHitIsLiveEnemy(server->GetQueryResult(i), side);
    server->PopResultBuffer();
    return enemy;
}
