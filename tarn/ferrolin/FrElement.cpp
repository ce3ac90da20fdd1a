/*
 * Builds one spawned element from its definition, then places, animates, draws and ends it. The
 * constructor picks a lifetime and sets up the kind object, and SetLayer builds the chosen layer's
 * nodes in one memory block. Update places the element and ticks the nodes, Draw shows the nodes
 * and then the kind object, and Advance moves the clocks and marks the element finished. The nodes
 * are created with a pointer to the element's block, so colours, flags and textures written there
 * during Update steer the later Draw. A finished or broken element is skipped by Advance, Update
 * and Draw alike.
 */
#include "tarn/ferrolin/FrElement.h"

#include <algorithm>
#include <new>

#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/FrNodeRegistry.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

namespace {

const SvMatrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// 20 becomes 32 and 32 stays 32, so in buildNodes each node starts a multiple of 16 bytes into the
// shared block.
uint32_t roundUp16(uint32_t n) {
    return (n + 15u) & ~15u;
}

// The library object of entry `pick` of a resource list when it has kind `kind`.
SvObject* listResource(const FrLibrary* library, const FrResourceList& list, uint32_t pick,
                       uint32_t kind) {
    // A null library, a pick past the list's count or a resource of another kind gives null. The
    // kind test is what lets callers static_cast the result to the matching class.
    if (!library || pick >= list.count)
        return nullptr;
    const auto* r = FrPtrAt<const int32_t>(list.records, pick);
    return r && library->GetResourceKind(*r) == kind ? library->GetResource(*r) : nullptr;
}

}  // namespace

FrElement::FrElement(FrEffectContext* c, FrEntityBlock* e, const FrElementDef* d,
                     const FrSpawnInfo& spawn)
    : world(kIdentity),
      block{},
      def(d),
      spawnSlot(spawn.definitionIndex),
      context(c),
      entityBlock(e),
      library(c ? c->library : nullptr) {
    FrCountLive(FrLive::Element, 1);
    for (int i = 0; i < 4; ++i) {
        block.colour[i] = 1.0f;
        block.colour2[i] = 1.0f;
    }
    block.def = d;
    block.kind = d ? d->kind : 0;
    block.lists = d ? d->lists : nullptr;
    block.uv[2] = block.uv[3] = 1.0f;
    block.minusOne = -1;
    block.speed = 1.0f;
    block.spawnCount = spawn.count;
    block.spawnNumber = spawn.number;
    block.element = this;
    // Without a definition the element is only marked broken; Advance, Update and Draw test that
    // flag before they read def.
    if (!d) {
        flags |= kFrBroken;
        return;
    }
    // A negative minimum means no time limit. Otherwise a minimum of 10 and a maximum of 14 give a
    // span of 5, and SvRandInt(5) is added to 10. A span below 1 or a negative maximum leaves the
    // minimum as it is.
    if (d->lifetimeMin < 0.0f)
        lifetime = -1.0f;
    else if (d->lifetimeMax >= 0.0f) {
        const float span = d->lifetimeMax - d->lifetimeMin + 1.0f;
        const uint32_t whole = span >= 1.0f ? SvRandInt(uint32_t(span)) : 0;
        lifetime = d->lifetimeMin + float(whole);
    } else
        lifetime = d->lifetimeMin;
    switch (d->kind) {
        case 0:
            setupModel(spawn);
            break;
        case 4:
            setupSprite(spawn);
            break;
        case 7:
            block.minusOne = -1;
            break;
        case 8:
            // A byte past the list falls back to entry 0. The resource may be of any kind, so
            // billboardIsTexture records whether BillboardQuad may cast it to a texture.
            if (library && d->lists[0].count > 0) {
                const uint32_t pick = spawn.modelByte < d->lists[0].count ? spawn.modelByte : 0;
                const auto* r = FrPtrAt<const int32_t>(d->lists[0].records, pick);
                block.billboard = r ? library->GetResource(*r) : nullptr;
                billboardIsTexture = r && library->GetResourceKind(*r) == FrResourceTag("HTEX");
            }
            block.lookupValue = FrLookupCached(d->lookupKey);
            break;
        case 10:
            if (FrCreateEntityFn create = FrGetCreateEntityHook())
                block.kindObject = create(d->word156, d->value144, d->value148);
            else
                YqPrintError("[Error][Ferrolin] Not exist create entity function.\n");
            break;
        default:
            break;
    }
    // Nodes find textures in a sprite's list 0, or a model's list 5 (the list its texture
    // came from); other kinds carry none.
    if (d->kind == 8)
        block.textureList = &d->lists[0];
    else if (d->kind == 0 && block.kindObject)
        block.textureList = &d->lists[5];
}

// Nodes go first because they hold a pointer to this element's block, whose kind object
// releaseKind gives up last.
FrElement::~FrElement() {
    teardownNodes();
    FrFree(layerMatrix);
    FrFree(frozenMatrix);
    layerMatrix = frozenMatrix = nullptr;
    releaseKind();
    FrCountLive(FrLive::Element, -1);
}

// The given holder (not owned), else the host's, else a default holder over a new model
// object; then the model and texture the spawn bytes pick from the library.
void FrElement::setupModel(const FrSpawnInfo& spawn) {
    // A holder passed in by the spawner is flagged as not owned, which makes releaseKind drop the
    // pointer without deleting it.
    FrModelHolder* h = static_cast<FrModelHolder*>(spawn.object);
    if (h)
        block.flags |= kFrElementObjectNotOwned;
    else if (FrCreateModelFn create = FrGetCreateModelHook())
        h = create(context && context->def ? context->def->word8 : 0,
                   entityBlock && entityBlock->def ? entityBlock->def->groupId : 0, def->elementId);
    else
        h = FrModelHolder::MakeOwn();
    block.kindObject = h;
    if (!h)
        return;
    // Bit 0x80 of the model byte means that no library model is picked. A byte past the list does
    // not fall back to entry 0 as it does for sprites: the holder simply keeps the model it has.
    if (!(spawn.modelByte & 0x80))
        if (SvObject* m =
                listResource(library, def->lists[0], spawn.modelByte, FrResourceTag("HMDL")))
            h->SetModel(static_cast<SvModel*>(m));
    if (SvObject* t =
            listResource(library, def->lists[5], spawn.textureByte, FrResourceTag("HTEX")))
        h->SetTexture(t);
}

// The sprite resource the model byte picks (the first without one), with the first texture of
// the second list, playing the motion the texture byte picks (motion 0 past the count).
void FrElement::setupSprite(const FrSpawnInfo& spawn) {
    const uint32_t pick = spawn.modelByte < def->lists[0].count ? spawn.modelByte : 0;
    auto* sprite =
        static_cast<SvSprite*>(listResource(library, def->lists[0], pick, FrResourceTag("HSPR")));
    if (!sprite)
        return;
    auto* p = static_cast<FrSpritePlayer*>(FrAlloc(sizeof(FrSpritePlayer), 0));
    if (!p)
        return;
    *p = {};
    p->instance = new (std::nothrow)
        SvSpriteObject(sprite, listResource(library, def->lists[1], 0, FrResourceTag("HTEX")));
    // On failure the instance and the player memory are given back here and block.spritePlayer
    // stays null, which drawKind, SpriteNodeMatrix and releaseKind all test before use.
    if (!p->instance || !p->instance->IsCreated()) {
        if (p->instance)
            p->instance->Release();
        FrFree(p);
        return;
    }
    const int motion = spawn.textureByte < sprite->GetMotionCount(0) ? spawn.textureByte : 0;
    p->instance->SetSceneMotion(0, motion);
    p->start = sprite->GetMotionStartFrame(0, motion);
    p->end = sprite->GetMotionLastFrame(0, motion);
    p->length = p->end - p->start;
    for (float& c : p->colour)
        c = 1.0f;
    block.spritePlayer = p;
}

// block.kindObject holds a model holder for kind 0 but a game entity for kind 10, so the kind test
// must come before the cast.
FrModelHolder* FrElement::ModelHolder() const {
    return def && def->kind == 0 ? static_cast<FrModelHolder*>(block.kindObject) : nullptr;
}

int FrElement::WorldNodeMatrix(int32_t index, SvMatrix* out) const {
    FrModelHolder* h = ModelHolder();
    if (!h) {
        *out = kIdentity;
        return 0;
    }
    return h->TransformNodeMatrix(out, &world, index);
}

int FrElement::SpriteNodeMatrix(int32_t key, bool byId, SvMatrix* out) const {
    auto* p = static_cast<FrSpritePlayer*>(block.spritePlayer);
    if (!p || !p->instance->sprite)
        return 0;
    SvSpriteObject* s = p->instance;
    const int i = byId ? s->sprite->FindNodeIndex(s->scene, uint32_t(key)) : key;
    // Full node states are tried before lite ones. Either way the first two rows of the 2D
    // transform fill the upper left of the matrix, and its third row, the translation, goes to row
    // 3, where world keeps its position too.
    const SvAffine2D* m = nullptr;
    if (const SvSpriteNodeState* full = s->GetNodeState(i))
        m = &full->combined;
    else if (const SvSpriteLiteNodeState* lite = s->GetLiteNodeState(i))
        m = &lite->combined;
    if (!m)
        return 0;
    *out = {{{m->m[0][0], m->m[0][1], 0, 0},
             {m->m[1][0], m->m[1][1], 0, 0},
             {0, 0, 1, 0},
             {m->m[2][0], m->m[2][1], 0, 1}}};
    return 1;
}

void FrElement::releaseKind() {
    if (auto* p = static_cast<FrSpritePlayer*>(block.spritePlayer)) {
        p->instance->Release();
        FrFree(p);
        block.spritePlayer = nullptr;
    }
    if (FrModelHolder* h = ModelHolder()) {
        // A model another element's holder took is given back first.
        if (SvModelObject* m = h->GetInstance(); m && m->parent)
            SvModelObject::DetachChild(m->parent, m);
        // A holder that came with the spawn stays with its supplier; only the pointer to it is
        // cleared.
        if (!(block.flags & kFrElementObjectNotOwned))
            delete h;
        block.kindObject = nullptr;
    }
    if (def && def->kind == 10 && block.kindObject) {
        if (FrReleaseEntityFn release = FrGetReleaseEntityHook()) {
            release(block.kindObject);
            block.kindObject = nullptr;
        } else
            YqPrintError("[Error][Ferrolin] Not exist release entity function.\n");
    }
}

int FrElement::IsModeActive() {
    return def && (def->flags & 0x40) && FrGetMode() == 1 ? 1 : 0;
}

// Without a context the step is 0 and the element's clock stands still. With kFrElementSpeedOn
// set, a context step of 2 at speed 0.5 moves the clock by 1.
float FrElement::frameStep() const {
    if (!context)
        return 0.0f;
    float dt = context->frameStep;
    if (block.flags & kFrElementSpeedOn)
        dt *= block.speed;
    return dt;
}

int FrElement::SetLayer(int32_t layerId) {
    if ((flags & kFrBroken) || !def || def->layerCount == 0)
        return 0;
    // A negative id takes layer 0; otherwise the first layer with that id wins and later
    // duplicates are not reached.
    const FrLayerDef* found = nullptr;
    if (layerId < 0)
        found = FrPtrAt<const FrLayerDef>(def->layers, 0);
    else
        for (uint32_t i = 0; i < def->layerCount && !found; ++i) {
            const auto* l = FrPtrAt<const FrLayerDef>(def->layers, i);
            if (l && l->layerId == layerId)
                found = l;
        }
    if (!found)
        return 0;
    // The old nodes are torn down only once the new layer is known, so a call with an unknown id
    // leaves the current layer running.
    teardownNodes();
    layer = found;
    if (layer->mode)
        prepareLayerMatrix();
    // The result is 1 as soon as the layer was found, even when its nodes could not be built. The
    // failure shows in kFrBroken, which stops Advance, Update and Draw.
    if (!buildNodes())
        flags |= kFrBroken;
    return 1;
}

// Identity; mode 2 takes a node matrix of the model (by index or by node id), its rotation
// reset unless the layer keeps it.
void FrElement::prepareLayerMatrix() {
    // The buffer is kept and reused across layer changes. If it cannot be allocated, Update goes
    // on without a layer matrix.
    if (!layerMatrix)
        layerMatrix = static_cast<SvMatrix*>(FrAlloc(sizeof(SvMatrix), 0));
    if (!layerMatrix)
        return;
    *layerMatrix = kIdentity;
    FrModelHolder* h = ModelHolder();
    if (layer->mode != 2 || !h)
        return;
    // The model's node matrix is sampled once, while SetLayer runs, so later movement of the model
    // does not reach it. With byName set, nodeIndex holds a node id that has to be looked up
    // first.
    const int index =
        layer->byName ? h->FindNodeIndex(uint32_t(layer->nodeIndex)) : layer->nodeIndex;
    if (index < 0 || !h->CopyNodeMatrix(layerMatrix, index)) {
        *layerMatrix = kIdentity;
        return;
    }
    if (!layer->keepRotation)
        FrResetRotation(layerMatrix);
}

bool FrElement::buildNodes() {
    const uint32_t n = layer ? layer->nodeCount : 0;
    if (n == 0)
        return true;
    // The first pass checks every node's class and sums the sizes before anything is allocated or
    // created, so one unknown type fails the whole layer without leaving half a node list. The
    // 64-bit sum cannot wrap on the way to the limit test, which in turn keeps the cast to 32 bits
    // exact.
    uint64_t total = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto* nd = FrPtrAt<const FrNodeDef>(layer->nodes, i);
        const FrNodeClass* c =
            nd && context ? FrFindNodeClass(context->registry, nd->type) : nullptr;
        if (!c || !c->create) {
            if (context)
                context->errorWord = 1;
            return false;
        }
        total += roundUp16(c->size);
    }
    if (total > 0x7FFFFFFFu)
        return false;
    auto* storage = static_cast<uint8_t*>(FrAlloc(uint32_t(total), 0));
    if (!storage)
        return false;
    nodeBlock = storage;
    FrNode* last = nullptr;
    for (uint32_t i = 0; i < n; ++i) {
        const auto* nd = FrPtrAt<const FrNodeDef>(layer->nodes, i);
        const FrNodeClass* c = FrFindNodeClass(context->registry, nd->type);
        FrNode* node = c->create(storage, context, entityBlock, &block, nd);
        // The storage moves on before the null test, so a node that fails to create leaves an
        // unused gap and the next one still starts at its own place. The layer is built without
        // the failed node.
        storage += roundUp16(c->size);
        if (!node)
            continue;
        if (last)
            last->next = node;
        else
            nodes = node;
        last = node;
    }
    return true;
}

// Nodes live inside nodeBlock, so each is destroyed in place, by its class's destroy function or
// else by its destructor, and the memory is freed once at the end. The next pointer is read first
// because the node is gone afterwards.
void FrElement::teardownNodes() {
    for (FrNode* n = nodes; n;) {
        FrNode* next = n->next;
        const FrNodeClass* c =
            context && n->def ? FrFindNodeClass(context->registry, n->def->type) : nullptr;
        if (c && c->destroy)
            c->destroy(n);
        else
            n->~FrNode();
        n = next;
    }
    nodes = nullptr;
    FrFree(nodeBlock);
    nodeBlock = nullptr;
}

void FrElement::Advance() {
    if (flags & (kFrFinished | kFrBroken))
        return;
    for (FrNode* n = nodes; n; n = n->next) {
        n->ClearParameters();
        n->time += n->FrameTime();
    }
    const float dt = frameStep();
    // Tests the clock before this step is added. With start 10 and steps of 4, the clock reaches
    // 12 with nothing accumulated, and the step from 12 to 16 adds the first 4.
    if (clock > def->start)
        repeatAccumulator += dt;
    clock += dt;
    // From here on Update may cull the element.
    passFlags &= ~kFirstUpdate;
    // A lifetime of 0 behaves like -1: the clock never ends the element.
    if (lifetime > 0.0f && clock >= lifetime)
        flags |= kFrFinished;
}

float FrElement::CameraDistanceSq() const {
    if (!context || !context->camera)
        return 0.0f;
    SvVector eye;
    context->camera->GetPosition(&eye);
    const float dx = world.m[3][0] - eye.x, dy = world.m[3][1] - eye.y, dz = world.m[3][2] - eye.z;
    return dx * dx + dy * dy + dz * dz;
}

const SvMatrix* FrElement::Update(const SvMatrix* parentMatrix) {
    if (flags & (kFrFinished | kFrBroken))
        return nullptr;
    // Culling reads the position left in world by the previous Update. A new element still has the
    // identity there, so it is not culled until Advance has run once.
    if (!(passFlags & kFirstUpdate)) {
        passFlags &= ~(kViewCulled | kDistanceCulled);
        // Bits 0x4 (view) and 0x10 (distance) make a culled element skip the rest of Update, nodes
        // included. Bits 0x8 and 0x20 let Update run and make Draw skip instead, reading the
        // passFlags set here.
        if ((def->flags & 0xC) && context && context->camera && context->projection) {
            const SvVector centre{world.m[3][0], world.m[3][1], world.m[3][2], 1.0f};
            if (!SvIsSphereInView(&context->projection->projection,
                                  context->camera->GetViewMatrix(), &centre, def->viewRadius))
                passFlags |= kViewCulled;
        }
        if (def->flags & 0x30) {
            const float d = CameraDistanceSq();
            // Both limits are compared with a squared distance, so a farLimit of 2500 culls beyond
            // 50 units. A limit of 0 or less is switched off.
            if ((def->farLimit > 0.0f && d > def->farLimit) ||
                (def->nearLimit > 0.0f && d < def->nearLimit))
                passFlags |= kDistanceCulled;
        }
        if (((def->flags & 0x4) && (passFlags & kViewCulled)) ||
            ((def->flags & 0x10) && (passFlags & kDistanceCulled)))
            return frozenMatrix;
    }
    if ((block.flags & kFrElementMatrixFrozen) && frozenMatrix)
        world = *frozenMatrix;
    else if (parentMatrix)
        world = *parentMatrix;
    // Both tests are needed: layerMatrix can be left over from an earlier layer while the current
    // one has mode 0. The layer matrix is applied first, in the element's own space, and then the
    // world placement.
    if (layer && layer->mode && layerMatrix) {
        SvMatrix m;
        SvMtxMultiply(&m, layerMatrix, &world);
        world = m;
    }
    // Colours, the UV rectangle of kinds 7 and 8 and the two lowest flag bits start afresh on each
    // update, before the nodes tick. Whatever nodes wrote there last frame is dropped, so their
    // changes do not pile up.
    for (int i = 0; i < 4; ++i)
        block.colour[i] = context ? context->colour[i] : 1.0f;
    if (def->kind == 7 || def->kind == 8) {
        block.uv[0] = block.uv[1] = 0.0f;
        block.uv[2] = block.uv[3] = 1.0f;
    }
    block.flags &= uint16_t(~0x3u);
    for (float& c : block.colour2)
        c = 1.0f;
    for (FrNode* n = nodes; n; n = n->next)
        FrNodeTick(n, &world, n->FrameTime());
    // Copied after the nodes have ticked, so it includes what they did to world; later updates
    // start from it instead of the parent's matrix. If the allocation fails, the parent is
    // followed as before and the next update tries again.
    if ((block.flags & kFrElementMatrixFrozen) && !frozenMatrix) {
        frozenMatrix = static_cast<SvMatrix*>(FrAlloc(sizeof(SvMatrix), 0));
        if (frozenMatrix)
            *frozenMatrix = world;
    }
    return frozenMatrix;
}

void FrElement::Draw(const SvMatrix*) {
    if (flags & (kFrFinished | kFrBroken))
        return;
    // Bit 0x200 ties drawing to an attach target: without one, nothing is drawn.
    if (((def->flags & 0x200) && !attachTarget) ||
        ((def->flags & 0x8) && (passFlags & kViewCulled)) ||
        ((def->flags & 0x20) && (passFlags & kDistanceCulled)))
        return;
    SvEnv* env = context && context->env ? context->env : SvGetCurrentEnv();
    SvMatrix model = world;
    // With followView on, world is taken as relative to the context's view matrix. Only the local
    // copy is changed, so world keeps its meaning for the next Update.
    if (context && context->followView) {
        SvMatrix m;
        SvMtxMultiply(&m, &world, &context->view);
        model = m;
    }
    // A null result means nothing was pushed, and the pop at the end is skipped to match, which
    // keeps the matrix stack balanced.
    SvMatrix* top = SvEnv::PushMatrix(env);
    if (top)
        *top = model;
    uint32_t blend = 0;
    if ((context && context->colourSwitch) || (block.flags & kFrElementColourWritten)) {
        FrClampColor(block.colour);
        if (SvRenderAttr* a = SvEnv::GetWritableAttr(env)) {
            for (int i = 0; i < 4; ++i)
                a->colourA[i] = a->colourB[i] = block.colour[i];
        }
        // Alpha 0.5 selects 0x4C00000, unless definition bit 0x400 holds it at 0x4800000 as for
        // full alpha. When no colour applies, blend stays 0 and only the definition's word counts.
        blend = block.colour[3] < 1.0f && !(def->flags & 0x400) ? 0x4C00000u : 0x4800000u;
    }
    writeDrawAttributes(env, blend);
    for (FrNode* n = nodes; n; n = n->next)
        if (n->state & FrNode::kDrawable)
            FrNodeDrawTick(n, &model, n->FrameTime());
    // Bit 0x2 hides the element's own object and skips the table call, while its nodes have
    // already drawn. The table function gets the position from world, even when followView moved
    // the drawn matrix.
    if (!(def->flags & 0x2)) {
        if (FrTableFn fn = FrGetTableFunction(FrGetTableValue2())) {
            const float position[3] = {world.m[3][0], world.m[3][1], world.m[3][2]};
            fn(def->tableIndex, position, 0);
        }
        drawKind();
    }
    if (top)
        SvEnv::PopMatrix(env);
}

// The attribute word (blend word and the definition's word, keeping the environment's fog
// and dither bits 0x4 and 0x80), the blend byte (the context's draw attribute, or with
// definition bit 8 the definition's word and the blend override 0x10000) and the second
// attribute word (the definition's, or the library's draw flag value): each written only when
// it differs. A kind-4 element with bit 8 binds its sprite texture's entry of the word instead.
void FrElement::writeDrawAttributes(SvEnv* env, uint32_t blend) {
    const SvRenderAttr* current = env ? env->attr : nullptr;
    if (!current)
        return;
    uint32_t set = blend | def->attrWord;
    uint8_t blendByte = context ? context->drawAttribute : current->blendMode;
    if ((def->flags & 0x100) && def->kind != 4) {
        blendByte = uint8_t(def->textureWord);
        set |= 0x10000u;
    } else if ((def->flags & 0x100) && block.spritePlayer) {
        // The sprite's texture ("HTEX", checked at set-up) binds its entry of that word.
        if (SvObject* t = static_cast<FrSpritePlayer*>(block.spritePlayer)->instance->texture)
            SvTextureBindEntry(static_cast<const SvTexture*>(t), def->textureWord);
    }
    const uint32_t second =
        (def->flags & 0x1000) ? uint32_t(def->attrWord2) : uint32_t(FrGetDrawFlagValue());
    // With current flags 0x4800084 and set 0x4800000, keeping the 0x84 bits gives 0x4800084 again,
    // so with an equal blend byte no writable attribute is requested.
    if (((current->flags & 0x84u) | set) != current->flags || blendByte != current->blendMode)
        if (SvRenderAttr* a = SvEnv::GetWritableAttr(env)) {
            SvAttrSetFlags(a, 0x84u, set);
            a->blendMode = blendByte;
        }
    // Reads env->attr again instead of current, so the comparison holds even if the write above
    // changed which attribute object the environment uses.
    if (second != env->attr->layerMask)
        if (SvRenderAttr* a = SvEnv::GetWritableAttr(env))
            SvAttrSetLayerMask(a, 0, second);
}

// Kind 0 draws its holder by the definition's draw variant; kind 4 its sprite's frame, in the
// element colour once colours were written.
void FrElement::drawKind() {
    // Only setupSprite fills spritePlayer, so a set pointer already implies kind 4.
    if (auto* p = static_cast<FrSpritePlayer*>(block.spritePlayer)) {
        SvSpriteObject* s = p->instance;
        // With start 10 and end 25, a current of 6 shows frame 16 and a current of 40 holds on
        // frame 25.
        s->SetFrame(std::min(p->end, p->start + p->current));
        // These colours have already passed FrClampColor in Draw. When none were written this
        // frame, the sprite object keeps the colours it had.
        if (block.flags & kFrElementColourWritten) {
            for (int i = 0; i < 4; ++i)
                p->colour[i] = block.colour[i];
            s->red = p->colour[0];
            s->green = p->colour[1];
            s->blue = p->colour[2];
            s->alpha = p->colour[3];
            s->changed = 1;
        }
        s->Draw(0);
        return;
    }
    // Kinds other than 0 and 4 end here without drawing; a kind-8 quad is handed out through
    // BillboardQuad instead.
    FrModelHolder* h = ModelHolder();
    if (!h)
        return;
    switch (def->drawVariant) {
        case 1:
            h->DrawWith(0, 0);
            break;
        case 2:
            h->DrawInGroup6();
            break;
        case 3:
            h->DrawInGroup10();
            break;
        default:
            h->Draw();
            break;
    }
}

// Covers this element and everything below it, but not its own siblings: each level walks the
// sibling chain of its first child.
void FrElement::StopEmissionTree() {
    for (FrElement* c = firstChild; c; c = c->nextSibling)
        c->StopEmissionTree();
    for (FrNode* n = nodes; n; n = n->next)
        n->StopEmission();
}

void FrElement::StartEmissionTree() {
    for (FrElement* c = firstChild; c; c = c->nextSibling)
        c->StartEmissionTree();
    for (FrNode* n = nodes; n; n = n->next)
        n->StartEmission();
}

bool FrElement::BillboardQuad(SvBillboard* out, const SvTexture** texture, int32_t* wrap) const {
    const SvTexture* t = block.texture;
    if (!t && billboardIsTexture)
        t = static_cast<const SvTexture*>(block.billboard);
    const int32_t entry = block.textureEntry;
    // The entry must be a valid index into the texture. On false, none of the three outputs is
    // written; on true, texture and wrap are written without a null test, so callers must pass
    // both.
    if (!t || entry < 0 || entry >= t->count || !out)
        return false;
    float c[4];
    for (int i = 0; i < 4; ++i) {
        // With the colour switch on, the context's colour replaces the element's, including what
        // nodes wrote. The clamp keeps each channel within one byte when packed.
        const float v = context && context->colourSwitch ? context->colour[i] : block.colour[i];
        c[i] = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    }
    // The first channel goes to the lowest byte and fractions are cut off: 1, 0.5, 0, 1 become
    // 255, 127, 0, 255, packed as 0xFF007FFF.
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i)
        packed |= uint32_t(c[i] * 255.0f) << (8 * i);
    *out = {world.m[3][0], world.m[3][1], world.m[3][2], packed,      def->width, def->height,
            block.uv[0],   block.uv[1],   block.uv[2],   block.uv[3], def->angle, 0};
    *texture = t;
    // U from 0 to 1 and V from 0 to 3 give 2, clamped on U only. Testing both signs treats a
    // mirrored rectangle, such as U from 1 to 0, the same way.
    const float du = block.uv[2] - block.uv[0], dv = block.uv[3] - block.uv[1];
    *wrap = (du >= -1.0f && du <= 1.0f ? 2 : 0) | (dv >= -1.0f && dv <= 1.0f ? 1 : 0);
    return true;
}

// The type behind the returned pointer depends on the kind, so callers must check block->kind
// before casting. For kind 4 it is the sprite resource, not the instance playing it.
void* FrElementGetVisual(const FrElementBlock* block) {
    if (!block)
        return nullptr;
    switch (block->kind) {
        case 0:
            return block->kindObject ? static_cast<FrModelHolder*>(block->kindObject)->GetInstance()
                                     : nullptr;
        case 10:
            return block->kindObject;
        case 4:
            return block->spritePlayer
                       ? static_cast<FrSpritePlayer*>(block->spritePlayer)->instance->sprite
                       : nullptr;
        case 8:
            return block->billboard;
        default:
            return nullptr;
    }
}
