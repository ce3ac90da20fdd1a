// INIT: a unit's resource files are created, waited for and built into its parts, behaviour and
// arms; then its weapon nodes and starting posture are set up.
#include <cstring>
#include <initializer_list>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/BmVehiclePartsModel.h"
#include "tarn/slg/unit/SlgCharacter.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitArms.h"
#include "tarn/slg/unit/SlgUnitBehaviour.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitResources.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgVehicle.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Models, motion sets and palettes are MLX containers; behaviours plain data.
constexpr int32_t kModelKind = kRcsvTypeMlx;
// build() reads this slot back as raw bytes through GetData() and GetDataSize(); the other slots
// are read as objects through objectOf().
constexpr int32_t kBehaviourKind = kRcsvTypePackage;
// Set on the collision actor for the frame the unit's nodes are first placed.
constexpr uint32_t kActorStaged = 0x8;

// With no server the answer is "failed" rather than "loaded", so isReady() holds the unit back
// instead of building from nothing.
int32_t statusOf(uint64_t id) {
    ResourceServer* server = ResourceServer::GetInstance();
    return server ? server->GetResourceStatus(id) : kRcsvStatusFailed;
}

// Id 0 marks an empty slot and gives null, which lets build() copy slots that were never filled
// without testing each one.
void* objectOf(uint64_t id) {
    ResourceServer* server = ResourceServer::GetInstance();
    return server && id ? server->GetResource(id) : nullptr;
}

// The result goes to a %s in referenceResources(), so a missing entry, record or text still has to
// give a non-null string.
const char* weaponName(const BmWeaponEntry* w) {
    const char* name =
        w && w->record ? BmRecordText(static_cast<uint32_t>(BmRd32(w->record, 8))) : nullptr;
    return name ? name : "";
}

// Slot `i`'s id is created when the slot is still empty; the unit then owns it.
void createInto(SlgUnit* u, int32_t i, int32_t kind, const char* file) {
    // A slot that already holds an id is left alone, owner flag included, and an empty name means
    // there is nothing to create. `file` itself must not be null.
    if (u->resourceIds[i] || !file[0])
        return;
    u->resourceIds[i] = RcsvCreateResource(kind, kSlgUnitResourceDir, file);
    // A creation that gives 0 leaves the slot empty and not owned; isReady() skips such slots, so
    // the unit then goes on without that resource.
    u->resourceIdOwned[i] = u->resourceIds[i] != 0;
}

// Whether `part` has the nodes of `body`, by id and in order.
bool sameSkeleton(const SvModel* part, const SvModel* body) {
    // A missing model on either side counts as different. The count is compared first, so the
    // index in the loop below is valid for both models.
    if (!part || !body || part->nodeCount != body->nodeCount)
        return false;
    for (int i = 0; i < part->nodeCount; ++i)
        if (part->GetNodeId(i) != body->GetNodeId(i))
            return false;
    return true;
}

bool among(int32_t v, std::initializer_list<int32_t> values) {
    for (int32_t x : values)
        if (v == x)
            return true;
    return false;
}

// The objects of an enemy's palette container its two palettes take, by class number, grade
// query and the member's arms kind, rank byte and flag byte.
int32_t enemyFirstPalette(int32_t classNumber, int32_t grade, int32_t armsKind) {
    // Class 4 is decided first because it has its own objects, 4 to 6, and ignores the lists
    // below. Class 4 with grade 0 and arms kind 32 gives 5; another class with arms kind 10 and
    // grade 0 gives 2. An arms kind of -1 is in no list, so it ends at 4 for class 4 and at 0 for
    // the rest.
    if (classNumber == 4)
        return grade == 2 ? 6 : armsKind == 32 ? 5 : 4;
    if (grade == 2)
        return 3;
    if (among(armsKind, {1, 4, 18}))
        return 1;
    return among(armsKind, {3, 6, 10, 13, 16, 19, 23}) ? 2 : 0;
}

// Grade 2 overrides all else with 10. Otherwise the arms kind selects a group, and the group
// supplies one object for rank 2 and one for the flag bit.
int32_t enemySecondPalette(int32_t grade, int32_t armsKind, int32_t rank, int32_t flags) {
    if (grade == 2)
        return 10;
    // Rank 2 wins over the flag bit, and object 7 is common to the three groups. Arms kind 4 gives
    // 12 with rank 2, 15 with rank 0 and the bit set, and 7 with neither.
    const auto pick = [&](int32_t ranked, int32_t flagged) {
        return rank == 2 ? ranked : (flags & 1) ? flagged : 7;
    };
    if (among(armsKind, {1, 4, 18, 32}))
        return pick(12, 15);
    if (among(armsKind, {3, 6, 10, 13, 16, 19, 23, 34}))
        return pick(13, 16);
    return pick(11, 14);
}

}  // namespace

// Only creates the resources; waiting and building are left to Update(), which is called until its
// phase passes 5.
SlgUnitStateInit::SlgUnitStateInit(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitState(u, kSlgUnitStateInit, message) {
    tag = YqMakeTag("USIN");
    // Kept until applyPosture() in phase 5, since posture depends on areas and collision that are
    // not set up yet. Without a message it is 0, which asks for no posture.
    postureRequest = message ? message->ints[1] : 0;
    if (slgUnit) {
        const BmUnitLink* link = slgUnit->GetLink();
        if (link && link->IsCharacter())
            createSoldierResources();
        else if (auto* v = dynamic_cast<SlgVehicle*>(slgUnit))
            createVehicleParts(v);
        // These ids were put on the unit before this state began; isReady() will not pass until
        // each non-zero one is loaded.
        for (uint64_t id : slgUnit->ownedResources)
            if (id)
                RcsvEnableResource(id);
        // The unit's battle phase is compared with the local side's influence; a unit of another
        // side starts hidden.
        if (slgUnit->GetBattlePhase() != SlgGetMyInfluence())
            slgUnit->Hide();
    }
    LogStart("INIT");
}

SlgUnitStateInit::~SlgUnitStateInit() {
    LogEnd();
}

// Fills the unit's id slots: 0 body, 1 motion set, 2 behaviour, 3 model container, 4 palettes.
// Slots that already hold an id keep it. The slot numbers are not the indices of the object table,
// which build() fills in another order.
void SlgUnitStateInit::createSoldierResources() {
    const BmUnitLink* link = slgUnit->GetLink();
    const BmCharacterEntry* entry = link->GetCharacterEntry();
    const uint8_t* record = entry ? entry->record : nullptr;
    const int32_t classNumber = slgUnit->GetClassNumber();
    // The word at offset 4 takes precedence, and -1 there means "use the word at offset 0".
    // Without a record the id stays -1.
    int32_t modelId = record ? BmRd32(record, 4) : -1;
    if (modelId == -1 && record)
        modelId = BmRd32(record, 0);
    const int32_t recordFlag = SlgUnitCharacterFlag(slgUnit);
    const int32_t influence = slgUnit->GetInfluenceRecord();
    SlgUnitResourceNames names;
    SlgBuildUnitResourceNames(classNumber, modelId, recordFlag, influence, &names);
    // The arms kind names the body only when the member's country has it.
    int32_t armsKind = slgUnit->member ? slgUnit->member->GetClassId() : -1;
    // The sign test has to come first: with no member armsKind is -1, and the short circuit keeps
    // the member from being dereferenced.
    if (armsKind < 0 || !BmGetArmsKind(slgUnit->member->GetCountryId(), armsKind))
        armsKind = 0;
    // One size, that of `body`, is passed for both buffers, so the two arrays must keep the same
    // length. Character 34 has its model names built with flag 0, although the motion, behaviour
    // and palette names above used its real flag.
    char body[32] = {};
    char container[32] = {};
    BmBuildCharacterModelNames(influence, classNumber, armsKind,
                               link->GetCharacterId() == 34 ? 0 : recordFlag, body, container,
                               sizeof body);
    createInto(slgUnit, 0, kModelKind, body);
    createInto(slgUnit, 3, kModelKind, container);
    createInto(slgUnit, 1, kModelKind, names.motion);
    createInto(slgUnit, 2, kBehaviourKind, names.behaviour);
    // A palette is optional. With no name and an empty slot the owner flag is cleared, so that it
    // cannot claim an id that is not there.
    if (names.palette[0])
        createInto(slgUnit, 4, kModelKind, names.palette);
    else if (!slgUnit->resourceIds[4])
        slgUnit->resourceIdOwned[4] = 0;
    // One low model per unit, shared by the server among all soldiers.
    if (!slgUnit->lowModelId) {
        // Created once and kept on the unit, so a second INIT finds the id set and neither creates
        // nor enables it again.
        slgUnit->lowModelId =
            RcsvCreateResource(kModelKind, "/data/resource/unit", kSlgUnitLowModel);
        if (slgUnit->lowModelId)
            RcsvEnableResource(slgUnit->lowModelId);
    }
}

// Two routes lead to the parts model: vehicle 1 without flag 0x40 is put together from part codes,
// any other vehicle comes from its entry's resource.
void SlgUnitStateInit::createVehicleParts(SlgVehicle* v) {
    const BmUnitLink* link = slgUnit->GetLink();
    const int32_t vehicleId = link ? link->GetVehicleId() : -1;
    const BmVehicleEntry* entry = BmGetVehicle(vehicleId);
    const uint8_t* record = entry ? entry->record : nullptr;
    // With no record the flags read 0, so the vehicle id alone decides below.
    const uint16_t flags = record ? static_cast<uint16_t>(BmRd16(record, 96)) : 0;
    if (!(flags & 0x40) && vehicleId == 1) {
        // The member's custom build; its table order is body, turret, shoulder, armor,
        // backpack, colour, sticker.
        BmVehiclePartsRecord parts = kBmDefaultPartsRecord;
        // `parts` starts from the default record, so a member without a custom build, or one that
        // is no vehicle, still gets a complete set.
        const BmVehicleBuild* build = slgUnit->member && slgUnit->member->IsVehicle()
                                          ? slgUnit->member->Vehicle().GetCustom()
                                          : nullptr;
        if (build) {
            // The two arrays run in parallel: fields[i] takes the build's code number kEntry[i].
            // For i = 4 that is code 2 into shoulder, for i = 0 code 6 into sticker. Reordering
            // one array means reordering the other.
            int16_t* fields[7] = {&parts.sticker,  &parts.body,     &parts.turret, &parts.armor,
                                  &parts.shoulder, &parts.backpack, &parts.colour};
            static constexpr int32_t kEntry[7] = {6, 0, 1, 3, 2, 4, 5};
            for (int32_t i = 0; i < 7; ++i) {
                // A code of -1 means the build does not set that part, and the default stays.
                const int32_t code = build->GetCode(kEntry[i]);
                if (code != -1)
                    *fields[i] = static_cast<int16_t>(code);
            }
        }
        v->CreatePartsModelCustom(parts);
    } else {
        v->CreatePartsModel(entry ? entry->resource : nullptr);
    }
}

// isReady() runs on every update while the unit waits, so ids already printed are remembered to
// keep one failure from filling the log.
void SlgUnitStateInit::reportFailed(uint64_t id) {
    for (int32_t i = 0; i < reportedCount_; ++i)
        if (reported_[i] == id)
            return;
    // Once the array is full, further ids are still printed but no longer remembered.
    if (reportedCount_ < static_cast<int32_t>(sizeof reported_ / sizeof reported_[0]))
        reported_[reportedCount_++] = id;
    ResourceServer* server = ResourceServer::GetInstance();
    // The record is looked up just for its file name; without a server, record or name a "?" is
    // printed.
    const RcsvUnit* r = server ? server->FindResource(id) : nullptr;
    YqPrintError("[SLG][UnitState] INIT: resource failed to load: %s (UnitId:%d)",
                 r && r->fileName ? r->fileName : "?", slgUnit->unitId);
}

// Goes through the seven slots and the five weapons to the end even after a failure, so that each
// missing resource is logged and the others still get their reference.
int SlgUnitStateInit::referenceResources() {
    int all = 1;
    for (int32_t i = 0; i < 7; ++i)
        if (slgUnit->resourceIds[i] && !slgUnit->AddResourceRef(slgUnit->resourceIds[i])) {
            YqPrintError("Unit Resource %d", i);
            all = 0;
        }
    // The member is tested in the loop condition: a unit without one has no weapons to reference.
    for (int32_t s = 0; s < 5 && slgUnit->member; ++s) {
        const BmWeaponEntry* w = slgUnit->member->GetWeapon(s);
        if (w && !slgUnit->AddResourceRef(SlgWeaponModelId(w))) {
            YqPrintError("Weapon %s", weaponName(w));
            all = 0;
        }
    }
    return all;
}

// Asks the whole list each time instead of stopping at the first resource not loaded, so failures
// further along are reported as well.
int SlgUnitStateInit::isReady() {
    int ready = 1;
    const BmUnitLink* link = slgUnit->GetLink();
    if (link && link->IsCharacter()) {
        for (uint64_t id : slgUnit->resourceIds) {
            if (!id)
                continue;
            // A failed resource is reported and also counts as not ready, so the unit stays in
            // phase 2 for as long as the failure stands.
            if (slgUnit->IsResourceFailed(id)) {
                reportFailed(id);
                ready = 0;
            } else if (!slgUnit->IsResourceReady(id)) {
                ready = 0;
            }
        }
        // The low model is asked of the server directly, and unlike the slots above it is not
        // skipped when its id is 0.
        const int32_t low = statusOf(slgUnit->lowModelId);
        if (low == kRcsvStatusFailed)
            reportFailed(slgUnit->lowModelId);
        if (low != kRcsvStatusLoaded)
            ready = 0;
        for (int32_t s = 0; s < 5 && slgUnit->member; ++s)
            if (const BmWeaponEntry* w = slgUnit->member->GetWeapon(s)) {
                // Weapon models have no slot on the unit; the id is derived from the weapon entry,
                // here just as in referenceResources().
                const uint64_t id = SlgWeaponModelId(w);
                if (slgUnit->IsResourceFailed(id))
                    reportFailed(id);
                if (!slgUnit->IsResourceReady(id))
                    ready = 0;
            }
    } else if (auto* v = dynamic_cast<SlgVehicle*>(slgUnit)) {
        if (!v->IsPartsModelReady())
            ready = 0;
    }
    // Applies to soldiers and vehicles alike. Entries 0 and 1 are waited for too, although build()
    // copies only entries 2 and 3.
    for (uint64_t id : slgUnit->ownedResources) {
        if (!id)
            continue;
        const int32_t s = statusOf(id);
        if (s == kRcsvStatusFailed)
            reportFailed(id);
        if (s != kRcsvStatusLoaded)
            ready = 0;
    }
    return ready;
}

// Runs once, after isReady() has passed, and turns the loaded ids into the object table that the
// binding functions below read.
void SlgUnitStateInit::build() {
    const BmUnitLink* link = slgUnit->GetLink();
    // Writes past the unit's table are dropped, so a unit with a shorter table simply lacks the
    // later objects.
    auto set = [this](int32_t i, void* object) {
        if (i < slgUnit->resourceCount)
            slgUnit->resources[i] = object;
    };
    // Slots and table indices differ: slot 0 goes to object 1, slot 3 to object 2, slot 4 to
    // object 4, the low model to object 3 and slot 1 to object 0.
    if (link && link->IsCharacter()) {
        // No character uses alternative motions yet: the motion set and behaviour of slots 1
        // and 2.
        set(1, objectOf(slgUnit->resourceIds[0]));
        set(2, objectOf(slgUnit->resourceIds[3]));
        set(4, objectOf(slgUnit->resourceIds[4]));
        set(3, objectOf(slgUnit->lowModelId));
        // Reads objects 1, 2 and 4, so it has to follow the lines that set them.
        bindModelParts();
        set(0, objectOf(slgUnit->resourceIds[1]));
        // The motion set's motions are the unit's motion list, which the behaviour plays by
        // number.
        if (slgUnit->resourceCount > 0)
            if (auto* motions = static_cast<KdMlxResource*>(slgUnit->resources[0]))
                slgUnit->SetMotionList(motions->GetMotionList(), motions->GetMotionCount());
        ResourceServer* server = ResourceServer::GetInstance();
        const uint64_t bhv = slgUnit->resourceIds[2];
        // Without a server, an id or data no behaviour is made, and the rest of the build still
        // goes on.
        if (void* data = server && bhv ? server->GetData(bhv) : nullptr) {
            SlgCreateUnitBehaviour(slgUnit, static_cast<uint8_t*>(data), server->GetDataSize(bhv));
            // The unit holds the new behaviour; this state takes the pointer from there, and it
            // may be null.
            behaviour = slgUnit->behaviour;
            // The upper body aims about the head node.
            if (CBmBhvMotUnit* motion = behaviour ? behaviour->GetBhvUnit() : nullptr)
                motion->SetTwistNode(SlgCharacter::kHeadNodeId);
        }
        slgUnit->CreateArmsInterface();
    } else if (auto* v = dynamic_cast<SlgVehicle*>(slgUnit)) {
        // With no parts model the six entries are set to null rather than left as they were.
        BmVehiclePartsModel* parts = v->GetPartsModel();
        for (int32_t i = 0; i < 6; ++i)
            set(i, parts ? parts->GetPartResource(i) : nullptr);
    }
    // The extra resources' objects (the last two of the four go to the unit's second table).
    for (int32_t i = 2; i < 4; ++i)
        if (slgUnit->ownedResources[i] && i - 2 < slgUnit->resources2Count)
            slgUnit->resources2[i - 2] = objectOf(slgUnit->ownedResources[i]);
}

// Influence record 1 takes both palettes from container 4. For the others the first palette is
// null, and the second is object 3 of the body container if the character record's first word is
// 29, else null.
void SlgUnitStateInit::bindPalettes() {
    BmUnitLink* link = slgUnit->GetLink();
    BmUnitCharacterLink* character = link ? link->AsCharacter() : nullptr;
    if (!character)
        return;
    auto container = [this](int32_t i) {
        return i < slgUnit->resourceCount ? static_cast<KdMlxResource*>(slgUnit->resources[i])
                                          : nullptr;
    };
    // A missing container gives a null palette, so SetPalettes() is called in either case.
    auto palette = [](KdMlxResource* c, int32_t i) { return c ? c->GetHcsfObject(i) : nullptr; };
    if (slgUnit->GetInfluenceRecord() != 1) {
        const BmCharacterEntry* e = character->GetCharacterEntry();
        const bool own = e && e->record && BmRd32(e->record, 0) == 29;
        character->SetPalettes(nullptr, own ? palette(container(1), 3) : nullptr);
        return;
    }
    // No grade query, rank byte or flag byte of a member is identified yet: they read 0.
    const BmMemberSave* save = slgUnit->member ? slgUnit->member->GetSave() : nullptr;
    // 255 stands for "no arms kind" and becomes -1, which is in none of the lists of the two
    // palette functions.
    const int32_t armsKind = save && save->armsKind != 255 ? save->armsKind : -1;
    KdMlxResource* palettes = container(4);
    // With the zeros passed here a class 2 member of arms kind 13 gets objects 2 and 7.
    character->SetPalettes(
        palette(palettes, enemyFirstPalette(slgUnit->GetClassNumber(), 0, armsKind)),
        palette(palettes, enemySecondPalette(0, armsKind, 0, 0)));
}

// The first pair becomes the unit's own model, then the second is checked against that model. This
// order matters, because sameSkeleton() asks the unit for the model just set.
void SlgUnitStateInit::bindModelParts() {
    auto container = [this](int32_t i) {
        return i < slgUnit->resourceCount ? static_cast<KdMlxResource*>(slgUnit->resources[i])
                                          : nullptr;
    };
    bindPalettes();
    // The body's model 0 and texture 1 are the unit's own model; both or neither.
    KdMlxResource* body = container(1);
    SvModel* model = body ? body->GetModel(0) : nullptr;
    SvTexture* texture = body ? body->GetTexture(1) : nullptr;
    if (model && texture) {
        slgUnit->SetModel(model);
        slgUnit->SetTexture(texture);
        if (auto* c = dynamic_cast<SlgCharacter*>(slgUnit))
            c->BindModelNodes(model);
    }
    // The model container's pair is the drawable model's second part, drawn posed by the body's
    // nodes: it must be made on the body's skeleton (the same nodes in the same order).
    KdMlxResource* parts = container(2);
    SvModel* second = parts ? parts->GetModel(0) : nullptr;
    SvTexture* secondTexture = parts ? parts->GetTexture(1) : nullptr;
    BmUnitLink* link = slgUnit->GetLink();
    BmUnitCharacterLink* character = link ? link->AsCharacter() : nullptr;
    // A second part is optional: without a complete pair the unit is drawn from its body alone.
    if (!second || !secondTexture || !character)
        return;
    if (!sameSkeleton(second, slgUnit->GetModel())) {
        YqPrintError("[SLG][UnitState] INIT: second part not made on the body's nodes (UnitId:%d)",
                     int(slgUnit->GetUnitId()));
        return;
    }
    character->SetSecondPart(second, secondTexture);
}

// Called once SetupCollision() has succeeded. The staged flag set here lasts until the next
// update, where phase 4 clears it.
void SlgUnitStateInit::setUpNodes() {
    slgUnit->ResetPosture(0, 1);
    slgUnit->PlaceAttachmentPoints();
    if (KdCollisionActor* a = slgUnit->GetActor())
        a->SetFlags(kActorStaged);
    if (auto* c = dynamic_cast<SlgCharacter*>(slgUnit))
        for (int32_t s = 0; s < 5; ++s)
            c->GetWeaponHoldMatrices(s, &c->muzzleMatrix[s], &c->lowMuzzleMatrix[s],
                                     &c->muzzlePos[s], &c->lowMuzzlePos[s], &c->muzzleDir[s],
                                     &c->lowMuzzleDir[s]);
}

void SlgUnitStateInit::applyPosture() {
    // A unit deployed crouching keeps to the marked areas: the actor registered in phase 3 is
    // asked what it touches, so the test sees the areas it stands in.
    if (postureRequest == 1) {
        // The contacts are renewed before the area test, which would otherwise answer from older
        // ones. Outside a marked area the request is dropped and the unit stays standing.
        slgUnit->QueryContacts();
        if (slgUnit->IsInMarkedArea(nullptr, 0))
            slgUnit->SetStatusBits(kSlgStatusCrouch);
    } else if (postureRequest == 2 && slgUnit->IsInHideArea(0)) {
        // Hidden is added only on top of prone, and only if CanHide() agrees.
        slgUnit->SetStatusBits(kSlgStatusProne);
        if (slgUnit->CanHide(0))
            slgUnit->SetStatusBits(kSlgStatusHidden);
    }
}

// Phases 0 to 3 fall through, so one call can do them all, while 4 and 5 take a call each. If
// everything is loaded and collision is ready at once, INIT ends on the third call.
void SlgUnitStateInit::Update() {
    if (!slgUnit || phase > 5)
        return;
    switch (phase) {
        case 0:
            phase = 1;
            [[fallthrough]];
        case 1: {
            const BmUnitLink* link = slgUnit->GetLink();
            // Only characters add references here; a vehicle counts as referenced and goes
            // straight on.
            const int referenced = !(link && link->IsCharacter()) || referenceResources();
            // The phase moves on before the result is tested. A failed reference therefore costs
            // one update and is not tried again, which also keeps the references that did succeed
            // from being added twice.
            phase = 2;
            if (!referenced)
                return;
            [[fallthrough]];
        }
        case 2:
            if (!isReady())
                return;
            build();
            phase = 3;
            [[fallthrough]];
        case 3:
            // Tried again on each update until it succeeds; build() is not repeated, since the
            // phase is already 3.
            if (!slgUnit->SetupCollision())
                return;
            setUpNodes();
            phase = 4;
            return;
        case 4:
            // One update after setUpNodes(), so the flag has covered the frame of the first
            // placement.
            if (KdCollisionActor* a = slgUnit->GetActor())
                a->ClearFlags(kActorStaged);
            phase = 5;
            return;
        case 5:
            applyPosture();
            // Posture comes first, so the unit already has it when loading is declared over.
            slgUnit->EndLoading();
            End();
            phase = 6;
            return;
        default:
            return;
    }
}

void SlgUnitStateInit::End() {
    Complete();
}
