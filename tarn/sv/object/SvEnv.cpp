/*
 * Collects draw entries for a frame and plays them back in sorted order. Callers set matrices,
 * attributes and lights on an env and take entries from AllocDrawEntry; Render then computes each
 * entry's view, sorts by group and depth, and calls the step functions pass by pass. Attribute and
 * light blocks are copied on write: once a block is captured or pushed, later changes in the frame
 * go to a copy, so a pointer taken earlier keeps its values. Envs sit in one global list, which
 * SvEnvFrameResetAll walks to empty their queues and bring state back into their own blocks.
 */
#include "tarn/sv/object/SvEnv.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvMatrixStack.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/system/SvEnvServices.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/yq/YqLog.h"

namespace {

SvEnv* g_head = nullptr;
SvEnv* g_current = nullptr;
float g_viewportOffset[2] = {0.0f, 0.0f};
float g_viewportScale[2] = {1.0f, 1.0f};

struct PrintNode {
    PrintNode* next;
    uint32_t colour;
    int32_t width, height;
};
PrintNode* g_printStack = nullptr;

// Pushes onto the last chunk of the list. A chunk takes 30 entries, so the 31st push adds a second
// one; false means that allocation failed and the stack is unchanged.
bool stackPush(SvStackChunk** head, void* entry) {
    SvStackChunk** link = head;
    SvStackChunk* last = nullptr;
    while (*link) {
        last = *link;
        link = &last->next;
    }
    if (last && last->count < 30) {
        last->entries[last->count++] = entry;
        return true;
    }
    auto* chunk = new (std::nothrow) SvStackChunk{};
    if (!chunk)
        return false;
    chunk->entries[0] = entry;
    chunk->count = 1;
    *link = chunk;
    return true;
}

// Pops from the last chunk and deletes it when its last entry goes. No empty chunk stays behind,
// so a null head means an empty stack, which FrameReset relies on for its messages.
void* stackPop(SvStackChunk** head) {
    SvStackChunk** link = head;
    if (!*link)
        return nullptr;
    while ((*link)->next)
        link = &(*link)->next;
    SvStackChunk* last = *link;
    void* entry = last->entries[--last->count];
    if (last->count <= 0) {
        delete last;
        *link = nullptr;
    }
    return entry;
}

void stackFree(SvStackChunk** head) {
    while (SvStackChunk* c = *head) {
        *head = c->next;
        delete c;
    }
}

// Camera-facing view: the rotation rows of `view` become the axes of the view space, each
// scaled by the length of the world matrix's matching row.
void faceCamera(SvMatrix* view, const SvMatrix* world, bool keepY) {
    for (int r = 0; r < 3; ++r) {
        if (keepY && r == 1)
            continue;
        // A world row 0 of (3, 4, 0) has length 5, so row 0 of the view becomes (5, 0, 0): the
        // scale is kept and the rotation dropped.
        const float len =
            std::sqrt(world->m[r][0] * world->m[r][0] + world->m[r][1] * world->m[r][1] +
                      world->m[r][2] * world->m[r][2]);
        for (int c = 0; c < 3; ++c)
            view->m[r][c] = r == c ? len : 0.0f;
    }
}

}  // namespace

// Derives the entry's view matrix from its world matrix and the env's view as the flag bits ask.
// Bit 15 uses the world matrix as it is. Bits 15, 12 and 13 return early, so they win over the
// facing bits below.
void SvEnvEntryView(SvDrawEntry* e, const SvMatrix* envView) {
    const uint32_t f = e->flags;
    if (f & (1u << 15)) {
        e->view = e->world;
        return;
    }
    if (f & ((1u << 12) | (1u << 13))) {
        SvMtxMultiply(&e->view, &e->world, envView);
        // Row 3 is the translation. Bit 12 keeps the entry's own position while the camera still
        // turns it; bit 13 keeps its own rotation while the camera still moves it.
        if (f & (1u << 12))
            for (int c = 0; c < 4; ++c)
                e->view.m[3][c] = e->world.m[3][c];
        else
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    e->view.m[r][c] = e->world.m[r][c];
        return;
    }
    SvMtxMultiply(&e->view, &e->world, envView);
    if (f & ((1u << 14) | (1u << 29) | (1u << 30))) {
        faceCamera(&e->view, &e->world, (f & (1u << 14)) == 0 && (f & (1u << 30)) != 0);
        return;
    }
    if (f & (1u << 9))
        faceCamera(&e->view, &e->world, false);
    if (f & (1u << 10))
        faceCamera(&e->view, &e->world, true);
    if (f & (1u << 11))
        faceCamera(&e->view, &e->world, false);
}

namespace {

// The group fills the high half and the depth the low half, so depth decides only within a group.
uint64_t sortKey(const SvSortRecord& r) {
    return uint64_t(r.groupKey) << 32 | r.depthKey;
}

// Entries of one key keep their queue order (their place in the entry block): otherwise an
// unrelated entry can change the order of two that draw at one depth, such as a body and the
// part drawn over it.
bool sortsBefore(const SvSortRecord& a, const SvSortRecord& b) {
    const uint64_t ka = sortKey(a), kb = sortKey(b);
    return ka < kb || (ka == kb && a.entry < b.entry);
}

void quickSort(SvSortRecord* a, int lo, int hi) {
    while (lo < hi) {
        // Copied, since the swaps below can move the pivot's record. The scans have no bounds
        // test: the pivot, and after the first swap the swapped records, stop them.
        const SvSortRecord pivot = a[lo + (hi - lo) / 2];
        int i = lo, j = hi;
        while (i <= j) {
            while (sortsBefore(a[i], pivot))
                ++i;
            while (sortsBefore(pivot, a[j]))
                --j;
            if (i <= j) {
                SvSortRecord t = a[i];
                a[i] = a[j];
                a[j] = t;
                ++i;
                --j;
            }
        }
        // Recurse into the smaller side, loop on the larger one.
        if (j - lo < hi - i) {
            quickSort(a, lo, j);
            lo = i;
        } else {
            quickSort(a, i, hi);
            hi = j;
        }
    }
}

// Forgets what was last sent, so the first entry of a pass sends its state in full. The caches
// compare pointers only and would otherwise skip a block whose content has changed since.
void beginPass(SvEnv* env, uint32_t mode) {
    env->lastCommon = env->last3D = env->last2D = nullptr;
    env->lastLights = nullptr;
    env->lastLightMask = 1023;
    SvInvalidateStateCache();
    if (SvDevice* d = SvGetDevice())
        d->renderMode = mode;
}

}  // namespace

// Pass 0, 1 or 2 sets bit 17, 18 or 19 (0x20000, 0x40000, 0x80000), the bits Render tests; other
// passes are ignored.
void SvDrawEntry::AddPass(SvDrawEntry* entry, int pass) {
    if (entry && pass >= 0 && pass <= 2)
        entry->flags |= 0x20000u << pass;
}

SvEnv::SvEnv(int cap) : SvObject(nullptr) {
    SvRenderAttr::Init(&initialAttr);
    std::memset(initialAttr.colourA, 0, sizeof initialAttr.colourA);
    std::memset(initialAttr.colourB, 0, sizeof initialAttr.colourB);
    SvLightSet::Init(&initialLights);
    // The initial blocks are current from the start, so an env whose buffers failed still has
    // its attributes and light set.
    attr = &initialAttr;
    lights = &initialLights;
    SetTag("HENV");
    envNext = g_head;
    if (g_head)
        g_head->envPrev = this;
    g_head = this;
    SetCapacity(cap);
}

void SvEnv::freeBuffers() {
    stackFree(&attrStack);
    stackFree(&lightStack);
    SvGraphicsHeapFree(entryBlock);
    entryBlock = nullptr;
    entries = nullptr;
    sorted = nullptr;
    capacity = 0;
    entryCount = 0;
}

SvEnv::~SvEnv() {
    freeBuffers();
    delete matrices;
    matrices = nullptr;
    if (g_current == this)
        g_current = nullptr;
    if (envPrev)
        envPrev->envNext = envNext;
    else if (g_head == this)
        g_head = envNext;
    if (envNext)
        envNext->envPrev = envPrev;
    envPrev = envNext = nullptr;
}

// Discards the queue and both stacks even when it then fails, so entries handed out earlier are
// invalid after the call. The failed flag is cleared first, which lets a failed env be given
// buffers again.
int SvEnv::SetCapacity(int cap) {
    flags &= ~kSvObjectFailed;
    freeBuffers();
    delete matrices;
    // The matrix stack and the entry block live in the graphics heap.
    matrices = new (std::nothrow) SvMatrixStack(64, nullptr);
    // One spare element of each kind keeps the size above zero for capacity 0; the extra 32 bytes
    // cover the two round-ups to 16, at most 15 bytes each.
    const size_t bytes = size_t(cap > 0 ? cap : 0) + 1;
    const size_t entryBytes = bytes * sizeof(SvDrawEntry);
    const uint64_t total = uint64_t(entryBytes) + uint64_t(bytes) * sizeof(SvSortRecord) + 32;
    if (matrices && matrices->Top() && total <= 0xFFFFFFF0u)
        entryBlock = SvGraphicsHeapAlloc(uint32_t(total));
    if (!matrices || !matrices->Top() || !entryBlock) {
        SvReportObjectError(3, 115);
        flags |= kSvObjectFailed;
        delete matrices;
        matrices = nullptr;
        freeBuffers();
        return 0;
    }
    const uintptr_t base = (reinterpret_cast<uintptr_t>(entryBlock) + 15) & ~uintptr_t(15);
    entries = reinterpret_cast<SvDrawEntry*>(base);
    sorted = reinterpret_cast<SvSortRecord*>((base + size_t(cap) * sizeof(SvDrawEntry) + 15) &
                                             ~uintptr_t(15));
    capacity = cap;
    Reset();
    return 1;
}

void SvEnv::Reset() {
    resetWord = 1;
    SvMtxIdentity(&view);
    attr = &initialAttr;
    attrShared = 0;
    lastCommon = last3D = last2D = nullptr;
    initialLights.enableMask = 1023;
    lights = &initialLights;
    lightsShared = 0;
    lastLights = nullptr;
    lastLightMask = 1023;
    entryCount = 0;
    std::memset(volumes, 0, sizeof volumes);
}

SvEnv* SvEnv::ListHead() {
    return g_head;
}

int SvEnv::SetTexture(SvEnv* env, const SvTexImage* image, const SvClutImage* clut) {
    if (!env)
        return 0;
    env->texImage = image;
    env->texClut = clut;
    return 1;
}

int SvEnv::SetTextureSurface(SvEnv* env, const SvObject* surface, const SvClut* palettes,
                             int index) {
    const SvTexImage* image;
    const SvClutImage* clut;
    if (!env || !surface || !surface->IsCreated() || !SvTextureLookup(surface, 0, &image, &clut))
        return 0;
    if (palettes && palettes->IsCreated() && index >= 0 && index < palettes->count)
        clut = palettes->images[index];
    return SetTexture(env, image, clut);
}

SvMatrix* SvEnv::PushMatrix(SvEnv* env) {
    return env && env->matrices ? env->matrices->Push() : nullptr;
}

SvMatrix* SvEnv::PopMatrix(SvEnv* env) {
    return env && env->matrices ? env->matrices->Pop() : nullptr;
}

SvMatrix* SvEnv::GetMatrix(SvEnv* env) {
    return env && env->matrices ? env->matrices->Top() : nullptr;
}

void SvEnv::SetMatrix(SvEnv* env, const SvMatrix* m) {
    if (SvMatrix* top = GetMatrix(env))
        *top = *m;
}

// While the current block is shared, the first writer gets a fresh copy from SvFrameAlloc that
// becomes current, and later calls return that copy until it is shared in turn. Null comes back
// without an env or when the copy can't be allocated; the shared block then stays current and
// unchanged.
SvRenderAttr* SvEnv::GetWritableAttr(SvEnv* env) {
    if (!env)
        return nullptr;
    if (!env->attrShared)
        return env->attr;
    auto* copy = static_cast<SvRenderAttr*>(SvFrameAlloc(sizeof(SvRenderAttr)));
    if (!copy) {
        YqPrintTagged(env->tag, "prim buffer full.");
        return nullptr;
    }
    *copy = *env->attr;
    env->attr = copy;
    env->attrShared = 0;
    return copy;
}

int SvEnv::PushAttr(SvEnv* env) {
    if (!env)
        return 0;
    // The stack takes the current pointer, not a copy. Marking the block shared before asking for
    // a writable one makes the env move on to a copy, so the pushed block keeps its values.
    if (!stackPush(&env->attrStack, env->attr)) {
        YqPrintTagged(env->tag, "attr stack over.");
        return 0;
    }
    env->attrShared = 1;
    GetWritableAttr(env);
    return 1;
}

int SvEnv::PopAttr(SvEnv* env) {
    if (!env)
        return 0;
    auto* popped = static_cast<SvRenderAttr*>(stackPop(&env->attrStack));
    if (!popped) {
        YqPrintTagged(env->tag, "attr stack under.");
        return 0;
    }
    // Copies the values back instead of restoring the pointer, since the popped block may also be
    // held by a captured draw.
    if (SvRenderAttr* w = GetWritableAttr(env))
        *w = *popped;
    return 1;
}

SvLightSet* SvEnv::GetWritableLightSet(SvEnv* env) {
    if (!env)
        return nullptr;
    if (!env->lightsShared)
        return env->lights;
    auto* copy = static_cast<SvLightSet*>(SvFrameAlloc(sizeof(SvLightSet)));
    if (!copy) {
        YqPrintTagged(env->tag, "prim buffer full.");
        return nullptr;
    }
    *copy = *env->lights;
    env->lights = copy;
    env->lightsShared = 0;
    return copy;
}

int SvEnv::PushLightSet(SvEnv* env) {
    if (!env)
        return 0;
    if (!stackPush(&env->lightStack, env->lights)) {
        YqPrintTagged(env->tag, "light stack over.");
        return 0;
    }
    env->lightsShared = 1;
    GetWritableLightSet(env);
    return 1;
}

int SvEnv::PopLightSet(SvEnv* env) {
    if (!env)
        return 0;
    auto* popped = static_cast<SvLightSet*>(stackPop(&env->lightStack));
    if (!popped) {
        YqPrintTagged(env->tag, "light stack under.");
        return 0;
    }
    if (SvLightSet* w = GetWritableLightSet(env))
        *w = *popped;
    return 1;
}

// Hands out the current block and marks it shared, so later changes go to a copy and can't reach a
// draw already queued. The env must not be null.
SvRenderAttr* SvEnv::CaptureAttr(SvEnv* env) {
    env->attrShared = 1;
    return env->attr;
}

SvLightSet* SvEnv::CaptureLightSet(SvEnv* env) {
    env->lightsShared = 1;
    return env->lights;
}

SvDrawEntry* SvEnv::AllocDrawEntry(SvEnv* env, int a, int b) {
    if (!env || !env->entries || env->entryCount >= env->capacity) {
        SvReportObjectError(3, 116);
        return nullptr;
    }
    SvDrawEntry* e = &env->entries[env->entryCount++];
    const SvMatrix* top = GetMatrix(env);
    if (top)
        e->world = *top;
    else
        SvMtxIdentity(&e->world);
    SvMtxIdentity(&e->view);
    e->step = nullptr;
    e->data = nullptr;
    e->prepare = nullptr;
    // Takes bits 9 to 15, 29 and 30, the ones SvEnvEntryView reads. No pass bit is copied, so the
    // entry draws nothing until AddPass or the caller sets one.
    e->flags = env->attr->flags & 0x6000FE00u;
    // The value a weighs most and b least: a = 1, sortWord = 2 and b = 3 give 0x10000000 | 0x200 |
    // 0x30 = 0x10000230.
    e->groupKey =
        uint32_t(env->attr->sortWord) << 8 | (uint32_t(a) & 15u) << 28 | (uint32_t(b) & 15u) << 4;
    e->layerMask = env->attr->layerMask;
    return e;
}

// Sends only what differs from the last block applied. The 2D and 3D parts cancel each other's
// cache: one block applied as 3D, 2D, 3D sends fog and write state once but its 3D part twice.
int SvEnv::Apply3DAttr(SvEnv* env, const SvRenderAttr* b) {
    if (b != env->lastCommon) {
        env->lastCommon = b;
        SvRenderAttr::SendFog(b);
        SvRenderAttr::SendWriteState(b);
    }
    if (b != env->last3D) {
        env->last3D = b;
        env->last2D = nullptr;
        SvRenderAttr::SendBlend(b);
        SvRenderAttr::Send3DTexture(b);
        SvRenderAttr::SendModes(b);
    }
    return 1;
}

int SvEnv::Apply2DAttr(SvEnv* env, const SvRenderAttr* b) {
    if (b != env->lastCommon) {
        env->lastCommon = b;
        SvRenderAttr::SendFog(b);
        SvRenderAttr::SendWriteState(b);
    }
    if (b != env->last2D) {
        env->last2D = b;
        env->last3D = nullptr;
        SvRenderAttr::Send2DTexture(b);
        SvRenderAttr::SendStageValue(b);
        SvRenderAttr::SendDither(b);
    }
    return 1;
}

// A new set is loaded in full under the current view, or under identity without a camera; for the
// same set a new mask only updates the enables.
int SvEnv::ApplyLightSet(SvEnv* env, const SvLightSet* set, uint32_t mask) {
    if (set != env->lastLights) {
        env->lastLights = set;
        env->lastLightMask = mask;
        SvMatrix identity;
        SvMtxIdentity(&identity);
        const SvCamera* c = env->selectedCamera ? env->selectedCamera : env->camera;
        SvLightSet::Load(set, mask, c ? &env->view : &identity);
    } else if (mask != env->lastLightMask) {
        env->lastLightMask = mask;
        SvLightSet::Enable(set, mask);
    }
    return 1;
}

// Takes the first of 8 slots without bit 31. The slot is filled only after SvVolumeSetup succeeds,
// so a refused call uses none up. For kind 1 in mode 2 the code is 1 + 512 = 513, stored as
// 0x80000201.
int SvEnv::declare(int kind, int argument, int severity) {
    int slot = -1;
    for (int i = 0; i < 8; ++i)
        if (!(volumes[i].code & 0x80000000u)) {
            slot = i;
            break;
        }
    if (slot < 0) {
        SvReportObjectError(severity, 120);
        return 0;
    }
    const int mode = SvGetRenderOptions().volumeMode;
    uint32_t code = uint32_t(kind) + (mode == 1 ? 256u : mode == 2 ? 512u : 0u);
    if (!SvVolumeSetup(this, attr->sortWord, code, mode, argument))
        return 0;
    volumes[slot].code = code | 0x80000000u;
    volumes[slot].sortWord = attr->sortWord;
    return 1;
}

int SvEnv::DeclareVolume(SvEnv* env, int argument) {
    return env ? env->declare(1, argument, 3) : 0;
}

int SvEnv::DeclareVolumeEnd(SvEnv* env) {
    return env ? env->declare(2, 0, 2) : 0;
}

uint32_t SvEnv::GetVolumeCode(SvEnv* env, uint32_t sortWord) {
    if (env)
        for (const SvVolumeSlot& s : env->volumes)
            if ((s.code & 0x80000000u) && s.sortWord == sortWord)
                return s.code & 0x7FFFFFFFu;
    return 0;
}

// Moves the current values into the env's own blocks, as the current ones may come from
// SvFrameAlloc; attributes and lights thus carry over while queue and volumes are emptied.
void SvEnv::FrameReset() {
    if (attr != &initialAttr)
        initialAttr = *attr;
    attr = &initialAttr;
    attrShared = 0;
    if (lights != &initialLights)
        initialLights = *lights;
    lights = &initialLights;
    lightsShared = 0;
    if (attrStack)
        YqPrintTagged(tag, "Attr stack was left.");
    if (lightStack)
        YqPrintTagged(tag, "Light stack was left.");
    entryCount = 0;
    std::memset(volumes, 0, sizeof volumes);
}

// Maps z to a key that grows as z falls, in four bands: 2 gives 0x20000000, 0.5 gives 0x5FFFFFFF,
// -0.5 gives 0xA0000000 and -2 gives 0xDFFFFFFF. Beyond 1 and -1 the reciprocal is used, so large
// distances still fit.
uint32_t SvEnvDepthKey(float z) {
    constexpr float k30 = 1073741824.0f;
    if (z > 0.0f && z < 1.0f)
        return (0x3FFFFFFFu - uint32_t(z * k30)) | 0x40000000u;
    if (z >= 1.0f)
        return uint32_t(k30 / z);
    if (z >= -1.0f)
        return uint32_t(-z * k30) | 0x80000000u;
    return (0x3FFFFFFFu - uint32_t(k30 / -z)) | 0xC0000000u;
}

int SvEnv::Render(uint32_t layerMask, int clear) {
    if (camera)
        camera->GetViewMatrixCopy(&view);
    selectedCamera = nullptr;
    if (screen)
        screen->Apply();
    SvEnvBegin();
    // The draw path reads the view as the second library matrix.
    SvGetGlobalMatrix(1) = view;
    int count = 0;
    if (layerMask) {
        for (int i = 0; i < entryCount; ++i) {
            SvDrawEntry* e = &entries[i];
            if (!(e->flags & kSvPassBits) || !(e->layerMask & layerMask)) {
                e->view.m[3][2] = 0.0f;
                continue;
            }
            SvEnvEntryView(e, &view);
            // The callback runs after the view is set and before the depth key is taken, so a
            // change it makes to the view moves the entry in the sort.
            if (e->prepare)
                e->prepare(e, this);
            SvSortRecord& r = sorted[count++];
            r.groupKey = e->groupKey;
            r.entry = e;
            r.depthKey = SvEnvDepthKey(e->view.m[3][2]);
            r.runLength = 0;
        }
        if (count >= 2)
            quickSort(sorted, 0, count - 1);
        for (int i = 0; i < count;) {
            int j = i + 1;
            while (j < count && sorted[j].groupKey == sorted[i].groupKey)
                ++j;
            sorted[i].runLength = j - i;
            i = j;
        }
    }
    if (clear)
        SvClearDepthStencil();
    beginPass(this, 0);
    int result = 1;
    // Passes 0 and 1 run in ascending key order, higher view z first within a group; an entry
    // finishes both before the next one starts.
    for (int i = 0; i < count; ++i) {
        SvDrawEntry* e = sorted[i].entry;
        if (!(e->layerMask & layerMask) || !e->step)
            continue;
        if (e->flags & 0x20000u)
            result &= e->step(e, this, 0);
        if (e->flags & 0x40000u)
            result &= e->step(e, this, 1);
    }
    beginPass(this, 2);
    // Blended entries draw back to front within their group; those of one depth in their
    // queue order, the later over the earlier.
    for (int i = 0; i<count; i += sorted[i].runLength> 0 ? sorted[i].runLength : 1) {
        const int run = sorted[i].runLength > 0 ? sorted[i].runLength : 1;
        // Walks the group from its highest key down, one run of equal depth at a time: keys 5, 7,
        // 7, 9 draw as 9, the two 7s in stored order, then 5.
        for (int end = i + run; end > i;) {
            int begin = end - 1;
            while (begin > i && sorted[begin - 1].depthKey == sorted[end - 1].depthKey)
                --begin;
            for (int k = begin; k < end; ++k) {
                SvDrawEntry* e = sorted[k].entry;
                if ((e->flags & 0x80000u) && (e->layerMask & layerMask) && e->step)
                    result &= e->step(e, this, 2);
            }
            end = begin;
        }
    }
    if (SvDevice* d = SvGetDevice())
        d->renderMode = kSvRenderModeNone;
    // Puts back the env's own view if a step selected another camera. The call reads
    // selectedCamera to know that, so the field is cleared only afterwards.
    SvEnvSelectCamera(this, nullptr);
    selectedCamera = nullptr;
    SvEnvEnd();
    (void)result;
    return 1;
}

// A null camera means the env's own. The env's view is saved when it is left and restored on
// return, not computed again; a switch between two other cameras leaves ownView alone.
int SvEnvSelectCamera(SvEnv* env, SvCamera* camera) {
    if (!env)
        return 0;
    SvCamera* c = camera ? camera : env->camera;
    SvCamera* was = env->selectedCamera ? env->selectedCamera : env->camera;
    if (c == was)
        return 1;
    if (was == env->camera)
        env->ownView = env->view;  // leaving the env's own view
    env->selectedCamera = c;
    // Here c can be null only when the env has no camera, and then this branch is taken, so the
    // other one has a camera to call.
    if (c == env->camera)
        env->view = env->ownView;
    else
        c->GetViewMatrixCopy(&env->view);
    SvGetGlobalMatrix(1) = env->view;
    // Lights load in view space: the next light set loads again under this view.
    env->lastLights = nullptr;
    env->lastLightMask = 1023;
    return 1;
}

SvEnv* SvGetCurrentEnv() {
    return g_current;
}

void SvSetCurrentEnv(SvEnv* env) {
    g_current = env;
}

void SvEnvFrameResetAll() {
    for (SvEnv* e = g_head; e; e = e->envNext)
        e->FrameReset();
    g_printStack = nullptr;
}

// Sets a default projection, 2D screen and full-display viewport before the print code closes the
// frame. The near and far planes are negative because the view looks down negative z.
void SvEnvFrameEnd() {
    SvCheckPrintStack();
    SvProjection p;
    SvProjection::Init(&p);
    SvProjection::SetNear(&p, -1.0f);
    SvProjection::SetFar(&p, -65536.0f);
    SvProjection::SetCenter(&p, 0.0f, 0.0f);
    SvGeSetProjection(&p);
    SvScreen2D s;
    SvScreen2D::Init(&s);
    SvGeSetScreen2D(&s);
    SvViewport v;
    SvViewport::Init(&v);
    SvViewport::SetRect(&v, 0.0f, 0.0f, SvGetDisplayWidth(), SvGetDisplayHeight());
    SvViewport::SetOffset(&v, g_viewportOffset[0], g_viewportOffset[1]);
    SvViewport::SetScale(&v, g_viewportScale[0], g_viewportScale[1]);
    SvGeSetViewport(&v);
    SvGeCommitScreen();
    SvPrintFrameEnd();
}

void SvEnvSystemInit() {
    g_viewportOffset[0] = g_viewportOffset[1] = 0.0f;
    g_viewportScale[0] = g_viewportScale[1] = 1.0f;
}

void SvEnvSystemTerm() {}

// Only forgets the pointers; the envs themselves aren't touched or deleted.
void SvEnvClearList() {
    g_current = nullptr;
    g_head = nullptr;
}

void SvGetDefaultViewportScale(float* x, float* y) {
    if (x)
        *x = g_viewportScale[0];
    if (y)
        *y = g_viewportScale[1];
}

void SvSetDefaultViewportScale(float x, float y) {
    g_viewportScale[0] = x;
    g_viewportScale[1] = y;
}

void SvGetDefaultViewportOffset(float* x, float* y) {
    if (x)
        *x = g_viewportOffset[0];
    if (y)
        *y = g_viewportOffset[1];
}

// Saves print colour and sizes in a node from SvFrameAlloc, which is dropped later and not freed.
// Each push needs its pop before SvEnvFrameEnd, which reports 114 otherwise.
int SvPushPrintState() {
    auto* n = static_cast<PrintNode*>(SvFrameAlloc(sizeof(PrintNode)));
    if (!n) {
        SvReportObjectError(3, 112);
        return 0;
    }
    n->colour = SvGetPrintColor();
    n->width = SvGetPrintWidth();
    n->height = SvGetPrintHeight();
    n->next = g_printStack;
    g_printStack = n;
    return 1;
}

int SvPopPrintState() {
    PrintNode* n = g_printStack;
    if (!n) {
        SvReportObjectError(3, 113);
        return 0;
    }
    SvSetPrintColor(n->colour);
    SvSetPrintWidth(n->width);
    SvSetPrintHeight(n->height);
    g_printStack = n->next;
    return 1;
}

int SvCheckPrintStack() {
    if (!g_printStack)
        return 1;
    SvReportObjectError(3, 114);
    return 0;
}

void SvClearPrintStack() {
    g_printStack = nullptr;
}
