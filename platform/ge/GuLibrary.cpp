// The GE command-list library: the current list, its write pointer and the command words of
// every setter.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/ge/Gu.h"
#include "platform/ge/GuInternal.h"
#include "platform/mem/GuestMemory.h"

using namespace ge;

namespace gu {

// The one state block of the library, built on first use and shared with the display calls.
Context& ctx() {
    static Context c;
    return c;
}

// Takes either a plain offset into VRAM or a host pointer into guest memory. Values below the VRAM
// size count as offsets, so a null pointer means the start of VRAM.
uint32_t vramOffset(const void* p) {
    uintptr_t v = reinterpret_cast<uintptr_t>(p);
    if (v < guest::kVramSize)
        return uint32_t(v);
    // The size serves as a mask, so it must be a power of two; the region's base address falls
    // away with the upper bits.
    if (guest::contains(p))
        return guest::toGuest(p) & (guest::kVramSize - 1);
    return uint32_t(v) & (guest::kVramSize - 1);
}

// Appends one word to the current list. With no list started, or none of its room left, the word
// is dropped and the write pointer stays, so the setters need no check of their own.
void put(uint32_t w) {
    Context& c = ctx();
    if (!c.list.current) {
        host::log(host::LogLevel::Error, "GU: command 0x%08x written with no list started", w);
        return;
    }
    if (c.list.end && c.list.current >= c.list.end) {
        // Only the first dropped word of a list is reported; sceGuStart clears the flag for the
        // next one.
        if (!c.list.overrun)
            host::log(host::LogLevel::Error, "GU: display list full; commands dropped");
        c.list.overrun = true;
        return;
    }
    *c.list.current++ = w;
}

void putf(uint8_t cmd, float f) {
    put(word(cmd, floatArg(f)));
}

// Writes n words as put() of each would, with the list's room checked once when they all fit.
void putWords(const uint32_t* w, int n) {
    Context& c = ctx();
    if (c.list.current && (!c.list.end || c.list.end - c.list.current >= n)) {
        std::memcpy(c.list.current, w, size_t(n) * 4);
        c.list.current += n;
        return;
    }
    // Without enough room, put() writes the words that still fit and reports the first that does
    // not.
    for (int i = 0; i < n; ++i)
        put(w[i]);
}

uint32_t guestOf(const void* p) {
    return p ? guest::toGuest(p) : 0;
}

// Moves the stall address up to the write pointer, so that the GE may run what has been written so
// far. Only an immediate main list has one to move: for a recorded list, or while a sub-list is
// being written, this does nothing.
void stallUpdate() {
    Context& c = ctx();
    if (c.kind == GU_DIRECT && c.listDepth == 0 && c.directId > 0)
        sceGeListUpdateStallAddr(c.directId, c.list.current);
}

}  // namespace gu

using gu::ctx;
using gu::put;
using gu::putf;

namespace {

// Looks up the user's callback when the signal arrives, so it may be set or changed at any time
// after sceGuInit. The low 16 bits are the id that sceGuSignal packed.
void signalTrampoline(int id, void*) {
    if (ctx().signalCallback)
        ctx().signalCallback(id & 0xffff);
}
void finishTrampoline(int id, void*) {
    if (ctx().finishCallback)
        ctx().finishCallback(id & 0xffff);
}

// A command word has room for 24 bits of argument, so the top byte of the address goes ahead in
// BASE. Address 0x08912340 becomes BASE 0x080000, then 0x912340 in the command itself; the two
// must stay in this order.
void putAddress(uint8_t cmd, uint32_t addr) {
    put(word(BASE, (addr >> 8) & 0xff0000));
    put(word(cmd, addr & 0xffffff));
}

// The scissor has no on/off command here: switching it off means widening it to the whole draw
// size. Both corners are inclusive, with y from bit 10 up.
void sendScissor() {
    gu::Context& c = ctx();
    if (c.states & (1u << GU_SCISSOR_TEST)) {
        put(word(SCISSOR1, uint32_t(c.scissor[1] << 10) | uint32_t(c.scissor[0])));
        put(word(SCISSOR2, uint32_t(c.scissor[3] << 10) | uint32_t(c.scissor[2])));
    } else {
        put(word(SCISSOR1, 0));
        put(word(SCISSOR2, uint32_t((c.drawHeight - 1) << 10) | uint32_t(c.drawWidth - 1)));
    }
}

// Smallest n with 2^n >= v, at most 10: 256 gives 8, 480 gives 9, and 1 or less gives 0.
int log2Size(int v) {
    int n = 0;
    while ((1 << n) < v && n < 10)
        ++n;
    return n;
}

}  // namespace

void sceGuInit() {
    gu::Context& c = ctx();
    // The old callback must go before the context is wiped, as its id is lost with it.
    if (c.geCallbackId >= 0)
        sceGeUnsetCallback(c.geCallbackId);
    c = gu::Context{};
    PspGeCallbackData cb{signalTrampoline, nullptr, finishTrampoline, nullptr};
    c.geCallbackId = sceGeSetCallback(&cb);
}

void sceGuTerm() {
    gu::Context& c = ctx();
    if (c.geCallbackId >= 0)
        sceGeUnsetCallback(c.geCallbackId);
    // Keeps a later sceGuInit or sceGuTerm from releasing the same callback again.
    c.geCallbackId = -1;
}

// Makes `list` the current list. A sub-list puts its parent aside until its own sceGuFinish; any
// other kind starts a new main list and forgets sub-lists still open.
void sceGuStart(int cid, void* list, int size) {
    gu::Context& c = ctx();
    if (!list) {
        host::log(host::LogLevel::Error, "GU: list start without memory");
        return;
    }
    if (cid == GU_CALL) {
        if (c.listDepth >= gu::kMaxSubLists) {
            host::log(host::LogLevel::Error, "GU: sub-lists nested too deep");
            return;
        }
        // The parent is saved whole, with its limit and overrun flag, so writing resumes exactly
        // where it stopped. The kind stays that of the main list.
        c.parents[c.listDepth++] = c.list;
    } else {
        c.kind = cid == GU_DIRECT ? GU_DIRECT : GU_SEND;
        c.listDepth = 0;
    }
    c.list.start = static_cast<uint32_t*>(list);
    c.list.current = c.list.start;
    // Without a size the list may run to the end of the memory region it lies in.
    uint32_t at = guest::toGuest(list) & ~guest::kUncachedBit;
    // `at` has the uncached bit cleared, so both views of an address meet the same bounds.
    // Anything below main memory is measured against the end of VRAM.
    uint32_t regionEnd = at < guest::kMainBase ? guest::kVramBase + guest::kVramSize
                         : at < guest::kStackRegionBase
                             ? guest::kMainEnd
                             : guest::kStackRegionBase + guest::kStackRegionSize;
    // Counted in words. An address past its region leaves a limit of 0, and put() then drops every
    // word.
    uint32_t limit = regionEnd > at ? (regionEnd - at) / 4 : 0;
    // A given size can only lower the limit and is rounded down to whole words: 1023 bytes allow
    // 255.
    if (size > 0)
        limit = std::min(limit, uint32_t(size) / 4);
    c.list.end = c.list.start + limit;
    c.list.overrun = false;
    if (cid == GU_DIRECT) {
        // The stall address equals the start, so the GE takes the list but runs none of it until
        // stallUpdate moves the address on.
        c.directId = sceGeListEnQueue(list, list, c.geCallbackId, nullptr);
        if (c.directId > 0)
            c.lastListId = c.directId;
        if (c.directId > 0)
            c.lastListId = c.directId;
    }
}

// A sub-list hands back to its parent; a main list stays current after its end, so sceGuCheckList
// still reports its size. The size returned includes the closing words.
int sceGuFinishId(unsigned int id) {
    gu::Context& c = ctx();
    if (!c.list.start)
        return 0;
    if (c.listDepth > 0) {
        put(word(RET, 0));
        int bytes = int((c.list.current - c.list.start) * 4);
        // Replaces c.list, so the size must be worked out before this.
        c.list = c.parents[--c.listDepth];
        return bytes;
    }
    put(word(FINISH, id & 0xffff));
    put(word(END, 0));
    int bytes = int((c.list.current - c.list.start) * 4);
    // Lets the GE reach FINISH and END; without it an immediate list would stay stalled before
    // them.
    gu::stallUpdate();
    return bytes;
}

int sceGuFinish() {
    return sceGuFinishId(0);
}

// Queues a recorded list without a stall address: the GE may run straight through it, so it must
// already be closed by sceGuFinish. Only an id above 0 is remembered for sceGuSync; other results
// just go back to the caller.
int sceGuSendList(int mode, const void* list, PspGeListArgs* args) {
    gu::Context& c = ctx();
    int id = mode == GU_HEAD ? sceGeListEnQueueHead(list, nullptr, c.geCallbackId, args)
                             : sceGeListEnQueue(list, nullptr, c.geCallbackId, args);
    if (id > 0)
        c.lastListId = id;
    return id;
}

int sceGuSync(int mode, int what) {
    if (mode == 0)
        return sceGeDrawSync(what);
    return sceGeListSync(ctx().lastListId, what);
}

// SIGNAL takes effect together with the END after it, so the two are written as a pair.
// GU_BEHAVIOR_SUSPEND with signal 5 gives the argument 0x010005.
void sceGuSignal(int behaviour, int signal) {
    put(word(SIGNAL, (uint32_t(behaviour & 0xff) << 16) | uint32_t(signal & 0xffff)));
    put(word(END, 0));
    gu::stallUpdate();
}

// Returns the callback that was set before, so the caller can put it back. An unknown signal
// number changes nothing and returns null.
GuCallback sceGuSetCallback(int signal, GuCallback callback) {
    gu::Context& c = ctx();
    GuCallback old = nullptr;
    if (signal == GU_CALLBACK_SIGNAL) {
        old = c.signalCallback;
        c.signalCallback = callback;
    } else if (signal == GU_CALLBACK_FINISH) {
        old = c.finishCallback;
        c.finishCallback = callback;
    }
    return old;
}

int sceGuCheckList() {
    gu::Context& c = ctx();
    return c.list.start ? int((c.list.current - c.list.start) * 4) : 0;
}

uint32_t* sceGuGetListPointer() {
    return ctx().list.current;
}
// Moves the write pointer only. Raw words written to an immediate list become visible to the GE at
// the next stall update, for instance by a draw or sceGuUpdateStallAddr.
void sceGuSetListPointer(uint32_t* pointer) {
    ctx().list.current = pointer;
}

void sceGuSendCommandi(int cmd, int argument) {
    put(word(uint8_t(cmd), uint32_t(argument)));
}
void sceGuSendCommandf(int cmd, float argument) {
    putf(uint8_t(cmd), argument);
}

// The list holds BASE and JUMP, then the block, then the commands that follow, so the GE never
// reads the data as commands. A size of 10 is rounded to 12 bytes: the block starts at word 2 and
// the list goes on at word 5.
void* sceGuGetMemory(int size) {
    gu::Context& c = ctx();
    if (!c.list.current || size < 0)
        return nullptr;
    uint32_t bytes = (uint32_t(size) + 3) & ~3u;
    uint32_t* block = c.list.current + 2;
    uint32_t* after = block + bytes / 4;
    // Tested before anything is written, because the jump bypasses put(). On failure the write
    // pointer has not moved and the list can go on without the block.
    if (c.list.end && after > c.list.end) {
        host::log(host::LogLevel::Error, "GU: display list full; %d bytes not reserved", size);
        c.list.overrun = true;
        return nullptr;
    }
    uint32_t target = guest::toGuest(after);
    c.list.current[0] = word(BASE, (target >> 8) & 0xff0000);
    c.list.current[1] = word(JUMP, target & 0xffffff);
    c.list.current = after;
    // The jump is complete, so the GE may already pass the block. The caller must fill it before
    // releasing the draw that reads it.
    gu::stallUpdate();
    return block;
}

void sceGuCallList(const void* list) {
    // The GE comes back at the sub-list's RET, which sceGuFinish writes for lists started with
    // GU_CALL.
    putAddress(CALL, gu::guestOf(list));
}

void sceGuUpdateStallAddr() {
    gu::stallUpdate();
}

// ---- States ----

namespace {
// Writes the command behind one state. Most take a plain 0 or 1; the scissor test and
// GU_FRAGMENT_2X share commands with other settings and are merged with values kept in the
// context.
void applyState(int state, bool on) {
    uint32_t v = on ? 1 : 0;
    switch (state) {
        case GU_ALPHA_TEST:
            put(word(ALPHATEST, v));
            break;
        case GU_DEPTH_TEST:
            put(word(DEPTHTEST, v));
            break;
        case GU_SCISSOR_TEST:
            sendScissor();
            break;
        case GU_STENCIL_TEST:
            put(word(STENCILTEST, v));
            break;
        case GU_BLEND:
            put(word(BLEND, v));
            break;
        case GU_CULL_FACE:
            put(word(CULL, v));
            break;
        case GU_DITHER:
            put(word(DITHER, v));
            break;
        case GU_FOG:
            put(word(FOG, v));
            break;
        case GU_CLIP_PLANES:
            put(word(CLIPPING, v));
            break;
        case GU_TEXTURE_2D:
            put(word(TEXTURE, v));
            break;
        case GU_LIGHTING:
            put(word(LIGHTING, v));
            break;
        // The four light switches are consecutive commands: GU_LIGHT2 lands on LIGHT0 + 2.
        case GU_LIGHT0:
        case GU_LIGHT1:
        case GU_LIGHT2:
        case GU_LIGHT3:
            put(word(uint8_t(LIGHT0 + state - GU_LIGHT0), v));
            break;
        case GU_LINE_SMOOTH:
            put(word(ANTIALIAS, v));
            break;
        case GU_PATCH_CULL_FACE:
            put(word(PATCHCULL, v));
            break;
        case GU_COLOR_TEST:
            put(word(COLORTEST, v));
            break;
        case GU_COLOR_LOGIC_OP:
            put(word(LOGICOPENABLE, v));
            break;
        case GU_FACE_NORMAL_REVERSE:
            put(word(REVERSENORMAL, v));
            break;
        case GU_PATCH_FACE:
            put(word(PATCHFACE, v));
            break;
        case GU_FRAGMENT_2X: {
            gu::Context& c = ctx();
            // The flag is bit 16 of the texture function word, so the saved function must be sent
            // along or it would be reset. sceGuTexFunc merges the flag in the same way.
            put(word(TEXFUNC, c.texFunc | (on ? 0x10000u : 0u)));
            break;
        }
        default:
            break;
    }
}
}  // namespace

void sceGuSetStatus(int state, int status) {
    if (state < 0 || state > 21)
        return;
    gu::Context& c = ctx();
    if (status)
        c.states |= 1u << state;
    else
        c.states &= ~(1u << state);
    // Must follow the update of c.states, since sendScissor reads the bit there to choose its
    // rectangle.
    applyState(state, status != 0);
}
void sceGuEnable(int state) {
    sceGuSetStatus(state, 1);
}
void sceGuDisable(int state) {
    sceGuSetStatus(state, 0);
}
int sceGuGetStatus(int state) {
    if (state < 0 || state > 21)
        return 0;
    return (ctx().states >> state) & 1;
}
void sceGuSetAllStatus(int status) {
    // Sends the commands of all 22 states, changed or not, so the GE agrees with the mask whatever
    // it held before.
    for (int i = 0; i < 22; ++i)
        sceGuSetStatus(i, (status >> i) & 1);
}
int sceGuGetAllStatus() {
    return int(ctx().states);
}

// ---- Matrices ----

namespace {
// The number word and the 12 data words of a 4x3 matrix (its columns' first three rows).
void putMatrix4x3(uint32_t numWord, uint8_t data, const float* f) {
    uint32_t w[13];
    // The GE moves its matrix index on with each data word, so the number word has to come first.
    // Every fourth float (f[3], f[7], f[11], f[15]) is left out.
    w[0] = numWord;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            w[1 + col * 3 + row] = word(data, floatArg(f[col * 4 + row]));
    gu::putWords(w, 13);
}
}  // namespace

void sceGuSetMatrix(int type, const ScePspFMatrix4* m) {
    if (!m)
        return;
    const float* f = &m->x.x;
    // Indexed by the matrix type, so the order must follow GU_PROJECTION to GU_TEXTURE.
    static const uint8_t kNum[4] = {PROJNUM, VIEWNUM, WORLDNUM, TGENNUM};
    if (type < 0 || type > 3)
        return;
    // The projection is the only matrix sent in full: 16 values instead of 12.
    if (type == GU_PROJECTION) {
        uint32_t w[17];
        w[0] = word(PROJNUM, 0);
        for (int i = 0; i < 16; ++i)
            w[1 + i] = word(PROJDATA, floatArg(f[i]));
        gu::putWords(w, 17);
        return;
    }
    // Relies on each data command having the code right after its number command.
    putMatrix4x3(word(kNum[type], 0), uint8_t(kNum[type] + 1), f);
}

void sceGuBoneMatrix(unsigned int index, const ScePspFMatrix4* m) {
    if (!m || index > 7)
        return;
    // All bones share one run of 96 values, 12 for each, so bone 3 starts at 36.
    putMatrix4x3(word(BONENUM, index * 12), BONEDATA, &m->x.x);
}

void sceGuMorphWeight(int index, float weight) {
    if (index < 0 || index > 7)
        return;
    putf(uint8_t(MORPH0 + index), weight);
}

// ---- Materials, lights, fog ----

void sceGuMaterial(int mode, int color) {
    uint32_t c = uint32_t(color);
    // The alpha in the top byte goes with the ambient component and is left alone when that one is
    // not chosen.
    if (mode & GU_AMBIENT) {
        put(word(MATERIALAMBIENT, c & 0xffffff));
        put(word(MATERIALALPHA, c >> 24));
    }
    if (mode & GU_DIFFUSE)
        put(word(MATERIALDIFFUSE, c & 0xffffff));
    if (mode & GU_SPECULAR)
        put(word(MATERIALSPECULAR, c & 0xffffff));
}
void sceGuColor(unsigned int color) {
    // 7 is ambient, diffuse and specular together, so the material alpha is set as well.
    sceGuMaterial(7, int(color));
}
void sceGuModelColor(unsigned int emissive, unsigned int ambient, unsigned int diffuse,
                     unsigned int specular) {
    // Only the low 24 bits of the colours count; the material alpha keeps its value.
    put(word(MATERIALEMISSIVE, emissive & 0xffffff));
    put(word(MATERIALAMBIENT, ambient & 0xffffff));
    put(word(MATERIALDIFFUSE, diffuse & 0xffffff));
    put(word(MATERIALSPECULAR, specular & 0xffffff));
}
void sceGuColorMaterial(int components) {
    put(word(MATERIALUPDATE, uint32_t(components) & 7));
}
void sceGuAmbient(unsigned int color) {
    put(word(AMBIENTCOLOR, color & 0xffffff));
    put(word(AMBIENTALPHA, color >> 24));
}
void sceGuAmbientColor(unsigned int color) {
    // This is the material's ambient colour and alpha; sceGuAmbient sets those of the scene.
    put(word(MATERIALAMBIENT, color & 0xffffff));
    put(word(MATERIALALPHA, color >> 24));
}
void sceGuSpecular(float power) {
    putf(MATERIALSPECULARCOEF, power);
}

void sceGuLight(int light, int type, int components, const ScePspFVector3* position) {
    if (light < 0 || light > 3)
        return;
    // Compared as whole values, not as bits: any other combination gives 0. A GU_SPOTLIGHT with
    // GU_DIFFUSE_AND_SPECULAR is sent as 0x201.
    uint32_t kind = components == GU_DIFFUSE_AND_SPECULAR      ? 1
                    : components == GU_UNKNOWN_LIGHT_COMPONENT ? 2
                                                               : 0;
    put(word(uint8_t(LIGHTTYPE0 + light), (uint32_t(type & 3) << 8) | kind));
    // Each light has three consecutive commands, so light 2 starts at LX0 + 6. A null position
    // leaves the previous one in force.
    if (position) {
        putf(uint8_t(LX0 + 3 * light), position->x);
        putf(uint8_t(LX0 + 3 * light + 1), position->y);
        putf(uint8_t(LX0 + 3 * light + 2), position->z);
    }
}
void sceGuLightAtt(int light, float a0, float a1, float a2) {
    if (light < 0 || light > 3)
        return;
    putf(uint8_t(LKA0 + 3 * light), a0);
    putf(uint8_t(LKA0 + 3 * light + 1), a1);
    putf(uint8_t(LKA0 + 3 * light + 2), a2);
}
void sceGuLightColor(int light, int component, unsigned int color) {
    if (light < 0 || light > 3)
        return;
    uint32_t c = color & 0xffffff;
    // The components are tested one by one, so GU_AMBIENT_AND_DIFFUSE writes the same colour to
    // two commands.
    if (component & GU_AMBIENT)
        put(word(uint8_t(LAC0 + 3 * light), c));
    if (component & GU_DIFFUSE)
        put(word(uint8_t(LAC0 + 3 * light + 1), c));
    if (component & GU_SPECULAR)
        put(word(uint8_t(LAC0 + 3 * light + 2), c));
}
void sceGuLightMode(int mode) {
    put(word(LIGHTMODE, uint32_t(mode) & 1));
}
void sceGuLightSpot(int light, const ScePspFVector3* d, float exponent, float cutoff) {
    if (light < 0 || light > 3)
        return;
    // A null direction keeps the old one while exponent and cutoff are still sent. Those have one
    // command for each light, hence the step of 1 instead of 3.
    if (d) {
        putf(uint8_t(LDX0 + 3 * light), d->x);
        putf(uint8_t(LDX0 + 3 * light + 1), d->y);
        putf(uint8_t(LDX0 + 3 * light + 2), d->z);
    }
    putf(uint8_t(LKS0 + light), exponent);
    putf(uint8_t(LKO0 + light), cutoff);
}
void sceGuFog(float near, float far, unsigned int color) {
    float distance = far - near;
    // The GE gets the inverse of the range: near 100 and far 600 give 0.002. With near equal to
    // far it stays 0, which avoids a division by zero.
    if (distance != 0.0f)
        distance = 1.0f / distance;
    putf(FOG1, far);
    putf(FOG2, distance);
    put(word(FOGCOLOR, color & 0xffffff));
}

// ---- Textures ----

void sceGuTexImage(int mipmap, int width, int height, int tbw, const void* tbp) {
    if (mipmap < 0 || mipmap > 7)
        return;
    uint32_t a = gu::guestOf(tbp);
    // The address is split: the low 24 bits go here, the top byte above the buffer width. For
    // 0x04088000 that is 0x088000 and 0x040000.
    put(word(uint8_t(TEXADDR0 + mipmap), a & 0xffffff));
    put(word(uint8_t(TEXBUFWIDTH0 + mipmap), ((a >> 8) & 0xff0000) | (uint32_t(tbw) & 0xffff)));
    // Sizes are sent as powers of two, rounded up: 512 x 272 gives 9 and 9, so 0x909.
    put(word(uint8_t(TEXSIZE0 + mipmap),
             uint32_t(log2Size(height) << 8) | uint32_t(log2Size(width))));
    // Makes the GE drop cached texels, which may belong to the image set before.
    put(word(TEXFLUSH, 0));
}
void sceGuTexMode(int tpsm, int maxmips, int multiClut, int swizzle) {
    put(word(TEXMODE, (uint32_t(maxmips & 7) << 16) | (uint32_t(multiClut & 1) << 8) |
                          uint32_t(swizzle & 1)));
    put(word(TEXFORMAT, uint32_t(tpsm) & 0xf));
}
void sceGuClutMode(unsigned int cpsm, unsigned int shift, unsigned int mask, unsigned int start) {
    // Packs format, shift, mask and start entry into one word. GU_PSM_8888 with shift 0, mask 0xff
    // and start 0 gives 0xff03.
    put(word(CLUTFORMAT,
             (cpsm & 3) | ((shift & 0x1f) << 2) | ((mask & 0xff) << 8) | ((start & 0x1f) << 16)));
}
void sceGuClutLoad(int numBlocks, const void* cbp) {
    uint32_t a = gu::guestOf(cbp);
    put(word(CLUTADDR, a & 0xffffff));
    put(word(CLUTADDRUPPER, (a >> 8) & 0xff0000));
    // Starts the load from the address just set, so it has to come last.
    put(word(LOADCLUT, uint32_t(numBlocks) & 0x3f));
}
void sceGuTexFilter(int min, int mag) {
    put(word(TEXFILTER, (uint32_t(mag & 7) << 8) | uint32_t(min & 7)));
}
void sceGuTexWrap(int u, int v) {
    put(word(TEXWRAP, (uint32_t(v & 1) << 8) | uint32_t(u & 1)));
}
void sceGuTexFunc(int tfx, int tcc) {
    gu::Context& c = ctx();
    // Saved without the GU_FRAGMENT_2X bit, so that applyState can add or leave out that bit
    // later.
    c.texFunc = (uint32_t(tcc & 1) << 8) | uint32_t(tfx & 7);
    bool twice = (c.states >> GU_FRAGMENT_2X) & 1;
    put(word(TEXFUNC, c.texFunc | (twice ? 0x10000u : 0u)));
}
void sceGuTexEnvColor(unsigned int color) {
    put(word(TEXENVCOLOR, color & 0xffffff));
}
void sceGuTexScale(float u, float v) {
    putf(TEXSCALEU, u);
    putf(TEXSCALEV, v);
}
void sceGuTexOffset(float u, float v) {
    putf(TEXOFFSETU, u);
    putf(TEXOFFSETV, v);
}
void sceGuTexMapMode(int mode, unsigned int a1, unsigned int a2) {
    gu::Context& c = ctx();
    // Map mode and projection mode share one command word. Each setter saves its own half and
    // sends both, so neither resets the other.
    c.texMapMode = uint32_t(mode) & 3;
    put(word(TEXMAPMODE, (c.texProjMode << 8) | c.texMapMode));
    put(word(TEXSHADELS, ((a2 & 3) << 8) | (a1 & 3)));
}
void sceGuTexProjMapMode(int mode) {
    gu::Context& c = ctx();
    c.texProjMode = uint32_t(mode) & 3;
    put(word(TEXMAPMODE, (c.texProjMode << 8) | c.texMapMode));
}
void sceGuTexLevelMode(unsigned int mode, float bias) {
    // The bias is a signed byte in sixteenths: 1.5 becomes 24, and -0.5 becomes -8, sent as 0xf8.
    // The clamp limits it to -8 up to 7.9375.
    int offset = int(std::trunc(bias * 16.0f));
    offset = std::clamp(offset, -128, 127);
    put(word(TEXLEVEL, (uint32_t(offset & 0xff) << 16) | (mode & 3)));
}
void sceGuTexSlope(float slope) {
    putf(TEXLODSLOPE, slope);
}
void sceGuTexFlush() {
    put(word(TEXFLUSH, 0));
}
void sceGuTexSync() {
    put(word(TEXSYNC, 0));
}

// ---- Tests, blending, masks ----

void sceGuBlendFunc(int op, int src, int dest, unsigned int srcfix, unsigned int destfix) {
    // The usual alpha blend, GU_ADD with GU_SRC_ALPHA and GU_ONE_MINUS_SRC_ALPHA, is sent as 0x32.
    put(word(BLENDMODE,
             (uint32_t(op & 7) << 8) | (uint32_t(dest & 0xf) << 4) | uint32_t(src & 0xf)));
    // A fixed colour is sent only when its factor uses it; otherwise the GE keeps the earlier one.
    if (src == GU_FIX)
        put(word(BLENDFIXEDA, srcfix & 0xffffff));
    if (dest == GU_FIX)
        put(word(BLENDFIXEDB, destfix & 0xffffff));
}
void sceGuDepthFunc(int function) {
    put(word(ZTESTFUNC, uint32_t(function) & 7));
}
void sceGuDepthMask(int mask) {
    // The command disables writing, so a nonzero mask protects the depth buffer.
    put(word(ZWRITEDISABLE, mask ? 1 : 0));
}
// Turns the range into a scale of half its span and a centre at its middle. Near 65535 and far 0
// give a middle of 32767, a scale of -32768 and, without an offset, a centre of 32767.
void sceGuDepthRange(int near, int far) {
    gu::Context& c = ctx();
    // Added in 64 bits so that large arguments cannot overflow.
    int64_t sum = int64_t(near) + far;
    float z = float(sum / 2);
    c.depthNear = near;
    c.depthFar = far;
    putf(VPZSCALE, z - float(near));
    putf(VPZCENTER, z + float(c.depthOffset));
    // The range may run backwards, as with near 65535 and far 0, but the limits need the smaller
    // value first and must fit 16 bits.
    int lo = std::min(near, far), hi = std::max(near, far);
    put(word(MINZ, uint32_t(std::clamp(lo, 0, 65535))));
    put(word(MAXZ, uint32_t(std::clamp(hi, 0, 65535))));
}
void sceGuDepthOffset(unsigned int offset) {
    gu::Context& c = ctx();
    c.depthOffset = int(offset);
    // The offset is part of the depth centre, so the range is sent again. As both values are kept,
    // the two setters may be called in either order.
    sceGuDepthRange(c.depthNear, c.depthFar);
}
void sceGuStencilFunc(int func, int ref, int mask) {
    // GU_GEQUAL with reference 0x80 and mask 0xff is sent as 0xff8007; sceGuAlphaFunc packs its
    // arguments the same way.
    put(word(STENCILTESTFUNC,
             (uint32_t(mask & 0xff) << 16) | (uint32_t(ref & 0xff) << 8) | uint32_t(func & 7)));
}
void sceGuStencilOp(int fail, int zfail, int zpass) {
    put(word(STENCILOP,
             (uint32_t(zpass & 7) << 16) | (uint32_t(zfail & 7) << 8) | uint32_t(fail & 7)));
}
void sceGuAlphaFunc(int func, int value, int mask) {
    put(word(ALPHATESTFUNC,
             (uint32_t(mask & 0xff) << 16) | (uint32_t(value & 0xff) << 8) | uint32_t(func & 7)));
}
void sceGuColorFunc(int func, unsigned int color, unsigned int mask) {
    // Only two bits are sent, so the functions that can be chosen here are GU_NEVER, GU_ALWAYS,
    // GU_EQUAL and GU_NOTEQUAL.
    put(word(COLORTESTFUNC, uint32_t(func) & 3));
    put(word(COLORREF, color & 0xffffff));
    put(word(COLORTESTMASK, mask & 0xffffff));
}
void sceGuLogicalOp(int op) {
    put(word(LOGICOP, uint32_t(op) & 0xf));
}
void sceGuPixelMask(unsigned int mask) {
    // A set bit keeps that bit of the frame buffer from being written; the top byte covers alpha.
    put(word(MASKRGB, mask & 0xffffff));
    put(word(MASKALPHA, mask >> 24));
}
void sceGuShadeModel(int mode) {
    put(word(SHADEMODE, mode ? 1 : 0));
}
void sceGuFrontFace(int order) {
    put(word(FRONTFACE, order ? 1 : 0));
}
void sceGuSetDither(const int matrix[16]) {
    if (!matrix)
        return;
    // Each row fits one command, 4 bits for each cell with column 0 lowest. Negative cells keep
    // their low 4 bits, so the row -4, 0, -3, 1 becomes 0x1d0c.
    for (int row = 0; row < 4; ++row) {
        uint32_t v = 0;
        for (int col = 0; col < 4; ++col)
            v |= uint32_t(matrix[row * 4 + col] & 0xf) << (col * 4);
        put(word(uint8_t(DITH0 + row), v));
    }
}

// ---- Screen ----

void sceGuScissor(int x, int y, int endX, int endY) {
    gu::Context& c = ctx();
    // The GE takes 10-bit inclusive corners, hence the limit of 1023 and the - 1 below: an end of
    // (480, 272) is kept as (479, 271).
    auto cl = [](int v) { return std::clamp(v, 0, 1023); };
    c.scissor[0] = cl(x);
    c.scissor[1] = cl(y);
    c.scissor[2] = cl(endX - 1);
    c.scissor[3] = cl(endY - 1);
    // With the test off the rectangle is only stored; enabling the test sends it.
    if (c.states & (1u << GU_SCISSOR_TEST))
        sendScissor();
}
void sceGuViewport(int cx, int cy, int width, int height) {
    // Scales are half the size, and y is negative because screen rows count downwards: 480 x 272
    // gives 240 and -136.
    putf(VPXSCALE, float(width >> 1));
    putf(VPYSCALE, float(-(height >> 1)));
    putf(VPXCENTER, float(cx));
    putf(VPYCENTER, float(cy));
}
void sceGuOffset(unsigned int x, unsigned int y) {
    // Offsets are in sixteenths of a pixel: 1808 becomes 0x7100.
    put(word(OFFSETX, (x << 4) & 0xffff));
    put(word(OFFSETY, (y << 4) & 0xffff));
}
void sceGuDrawRegion(int x, int y, int width, int height) {
    put(word(REGION1, (uint32_t(y) << 10) | uint32_t(x)));
    put(word(REGION2, (uint32_t(y + height - 1) << 10) | uint32_t(x + width - 1)));
}

// ---- Clears and draws ----

void sceGuClearColor(unsigned int color) {
    // The clear values only go into the context; sceGuClear reads them while building its
    // vertices, so they must be set before it.
    ctx().clearColor = color;
}
void sceGuClearDepth(unsigned int depth) {
    ctx().clearDepth = depth & 0xffff;
}
void sceGuClearStencil(unsigned int stencil) {
    ctx().clearStencil = stencil & 0xff;
}

// Clears by drawing sprites over the draw area in clear mode. Their vertices lie in the list
// itself, behind the jump of sceGuGetMemory, so they last as long as the list does.
void sceGuClear(int flags) {
    gu::Context& c = ctx();
    struct Vertex {
        uint32_t color;
        uint16_t x, y, z;
        uint16_t pad;
    };
    // The GE steps through the vertices by their type: 4 bytes of colour and three 16-bit
    // coordinates, padded to 12.
    static_assert(sizeof(Vertex) == 12);
    uint32_t colour = c.clearColor & 0xffffff;
    uint32_t s = c.clearStencil;
    // In clear mode the stencil value travels in the alpha byte of the vertex colour.
    colour |= s << 24;
    int w = c.drawWidth, h = c.drawHeight;
    // The fast clear draws 64-pixel wide strips; the result is the same rectangle.
    int strips = (flags & GU_FAST_CLEAR_BIT) ? (w + 63) / 64 : 1;
    auto* v = static_cast<Vertex*>(sceGuGetMemory(int(sizeof(Vertex)) * 2 * strips));
    if (!v)
        return;
    for (int i = 0; i < strips; ++i) {
        // A width of 480 takes 8 strips; the last runs from 448 to 480, not 512, thanks to the
        // min.
        int x0 = strips == 1 ? 0 : i * 64, x1 = strips == 1 ? w : std::min(w, (i + 1) * 64);
        v[2 * i] = Vertex{colour, uint16_t(x0), 0, uint16_t(c.clearDepth), 0};
        v[2 * i + 1] = Vertex{colour, uint16_t(x1), uint16_t(h), uint16_t(c.clearDepth), 0};
    }
    // Bit 0 turns clear mode on and bits 8 to 10 choose colour, stencil and depth: all three give
    // 0x701. The mask keeps GU_FAST_CLEAR_BIT out of the word.
    put(word(CLEARMODE, (uint32_t(flags & 7) << 8) | 1));
    sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D, 2 * strips,
                   nullptr, v);
    // Without this the draws that follow would act as clears too.
    put(word(CLEARMODE, 0));
}

namespace {
// Must come before the command that draws or tests the vertices. A zero type or null pointer
// writes nothing, so the GE goes on with the type or address it already holds.
void putVertexArrays(int vtype, const void* indices, const void* vertices) {
    if (vtype)
        put(word(VTYPE, uint32_t(vtype) & 0xffffff));
    if (indices)
        putAddress(IADDR, gu::guestOf(indices));
    if (vertices)
        putAddress(VADDR, gu::guestOf(vertices));
}
}  // namespace

void sceGuDrawArray(int prim, int vtype, int count, const void* indices, const void* vertices) {
    putVertexArrays(vtype, indices, vertices);
    // The count has 16 bits: GU_TRIANGLE_STRIP with 4 vertices is sent as 0x040004.
    put(word(PRIM, (uint32_t(prim & 7) << 16) | (uint32_t(count) & 0xffff)));
    // Releases the draw to the GE in an immediate list, so the vertices and indices must be
    // complete before the call.
    gu::stallUpdate();
}

// ---- Curved surfaces ----

void sceGuDrawBezier(int vtype, int ucount, int vcount, const void* indices, const void* vertices) {
    putVertexArrays(vtype, indices, vertices);
    put(word(BEZIER, ((uint32_t(vcount) & 0xff) << 8) | (uint32_t(ucount) & 0xff)));
    gu::stallUpdate();
}

void sceGuDrawSpline(int vtype, int ucount, int vcount, int uedge, int vedge, const void* indices,
                     const void* vertices) {
    putVertexArrays(vtype, indices, vertices);
    // A 4 x 4 patch with GU_SPLINE_OPEN_OPEN both ways is sent as 0xf0404.
    put(word(SPLINE, ((uint32_t(vedge) & 3) << 18) | ((uint32_t(uedge) & 3) << 16) |
                         ((uint32_t(vcount) & 0xff) << 8) | (uint32_t(ucount) & 0xff)));
    gu::stallUpdate();
}

void sceGuPatchDivide(unsigned int ulevel, unsigned int vlevel) {
    put(word(PATCHDIV, ((vlevel & 0xff) << 8) | (ulevel & 0xff)));
}

void sceGuPatchPrim(int prim) {
    // The GE numbers patch primitives differently from normal draws, hence the mapping. An
    // unsupported one is logged and the former setting stays.
    switch (prim) {
        case GU_TRIANGLE_STRIP:
            put(word(PATCHPRIM, 0));
            break;
        case GU_LINE_STRIP:
            put(word(PATCHPRIM, 1));
            break;
        case GU_POINTS:
            put(word(PATCHPRIM, 2));
            break;
        default:
            host::log(host::LogLevel::Warning, "GU: patch primitive %d not supported", prim);
            break;
    }
}

void sceGuPatchFrontFace(unsigned int mode) {
    put(word(PATCHFACE, mode & 1));
}

// ---- Object culling ----

void sceGuBeginObject(int vtype, int count, const void* indices, const void* vertices) {
    gu::Context& c = ctx();
    putVertexArrays(vtype, indices, vertices);
    put(word(BBOX, uint32_t(count) & 0xffff));
    // Room for the base and conditional jump that sceGuEndObject fills in.
    uint32_t* at = c.list.current;
    put(word(BASE, 0));
    put(word(BJUMP, 0));
    // put() drops words when the list is full, so the two slots exist only if the pointer moved on
    // by exactly two.
    bool room = at && c.list.current == at + 2;
    if (c.objectDepth < gu::kMaxObjects)
        c.objectJumps[c.objectDepth] = room ? at : nullptr;
    else
        host::log(host::LogLevel::Error, "GU: objects nested too deep; the inner one is drawn");
    // Counted even beyond the limit, so that each sceGuEndObject still pairs with its own begin.
    ++c.objectDepth;
}

void sceGuEndObject() {
    gu::Context& c = ctx();
    if (c.objectDepth == 0) {
        host::log(host::LogLevel::Warning, "GU: sceGuEndObject without sceGuBeginObject");
        return;
    }
    --c.objectDepth;
    // An object nested beyond the limit has no stored jump, so there is nothing to fill in.
    if (c.objectDepth >= gu::kMaxObjects)
        return;
    uint32_t* at = c.objectJumps[c.objectDepth];
    c.objectJumps[c.objectDepth] = nullptr;
    if (!at || !c.list.current)
        return;
    // The jump leads to the next word to be written, the first one after the object.
    uint32_t target = guest::toGuest(c.list.current);
    at[0] = word(BASE, (target >> 8) & 0xff0000);
    at[1] = word(BJUMP, target & 0xffffff);
}

void sceGuCopyImage(int psm, int sx, int sy, int width, int height, int srcw, const void* src,
                    int dx, int dy, int destw, void* dest) {
    uint32_t s = gu::guestOf(src), d = gu::guestOf(dest);
    put(word(TRANSFERSRC, s & 0xffffff));
    put(word(TRANSFERSRCW, ((s >> 8) & 0xff0000) | (uint32_t(srcw) & 0xffff)));
    // Positions and size hold y from bit 10 up. The size is sent less one each way: 64 x 32
    // becomes 0x7c3f.
    put(word(TRANSFERSRCPOS, (uint32_t(sy) << 10) | uint32_t(sx)));
    put(word(TRANSFERDST, d & 0xffffff));
    put(word(TRANSFERDSTW, ((d >> 8) & 0xff0000) | (uint32_t(destw) & 0xffff)));
    put(word(TRANSFERDSTPOS, (uint32_t(dy) << 10) | uint32_t(dx)));
    put(word(TRANSFERSIZE, (uint32_t(height - 1) << 10) | uint32_t(width - 1)));
    // Sets off the copy, so it must follow all the other words. The argument tells 32-bit pixels
    // (1) from the rest (0).
    put(word(TRANSFERSTART, psm == GU_PSM_8888 ? 1 : 0));
}

// ---- Buffers ----

void sceGuDrawBuffer(int psm, const void* fbp, int fbw) {
    gu::Context& c = ctx();
    c.psm = psm;
    c.drawBuffer = gu::vramOffset(fbp);
    c.frameWidth = fbw;
    // Until sceGuDispBuffer has been called, the display buffer follows the draw buffer.
    if (!c.dispBufferSet)
        c.dispBuffer = c.drawBuffer;
    put(word(FRAMEBUFPIXFORMAT, uint32_t(psm) & 3));
    put(word(FRAMEBUFPTR, c.drawBuffer & 0xffffff));
    put(word(FRAMEBUFWIDTH, ((c.drawBuffer >> 8) & 0xff0000) | (uint32_t(fbw) & 0xffff)));
}
void sceGuDrawBufferList(int psm, const void* fbp, int fbw) {
    // Sends the same words as sceGuDrawBuffer but leaves the context alone, so sceGuSwapBuffers
    // goes on with the buffers it knew.
    uint32_t off = gu::vramOffset(fbp);
    put(word(FRAMEBUFPIXFORMAT, uint32_t(psm) & 3));
    put(word(FRAMEBUFPTR, off & 0xffffff));
    put(word(FRAMEBUFWIDTH, ((off >> 8) & 0xff0000) | (uint32_t(fbw) & 0xffff)));
}
void sceGuDepthBuffer(const void* zbp, int zbw) {
    gu::Context& c = ctx();
    c.depthBuffer = gu::vramOffset(zbp);
    c.depthWidth = zbw;
    put(word(ZBUFPTR, c.depthBuffer & 0xffffff));
    put(word(ZBUFWIDTH, ((c.depthBuffer >> 8) & 0xff0000) | (uint32_t(zbw) & 0xffff)));
}
