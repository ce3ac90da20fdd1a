/*
 * Turns part numbers or a vehicle's id block into resource requests, and the loaded files into
 * coloured textures and drawable objects. A load call fills the slots and enables them,
 * FinishLoading is polled until it answers 1 and unpacks the packs through ExtractColour, and
 * CreatePart then builds objects from what the slots still hold. Unpacked textures and palettes
 * sit in a cache shared by the parts models, so they are not recoloured in place: BuildTexture
 * puts colour and sticker on a composed copy.
 */
#include "tarn/slg/unit/BmVehiclePartsModel.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqChunkExpand.h"
#include "tarn/yq/YqHeap.h"

namespace {

constexpr const char* kDirectory = "/data/resource/vehicle";
constexpr int32_t kModelKind = 8;
constexpr int32_t kPackKind = 12;
// Slots 0 to 4 hold the part models and 7 to 11 the packs of those same parts, so a pack's part is
// its slot less 7.
constexpr int32_t kPaletteSlot = 5;
constexpr int32_t kVehiclePackSlot = 6;
constexpr int32_t kStickerSlot = 12;
constexpr uint32_t kCompressed = 0x400;

constexpr uint8_t kBody[10] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14};
// A 0 inside the table means no turret: record value 108 gives index 8, which holds 0, so no
// turret file is requested.
constexpr uint8_t kTurret[45] = {2,  3,  5,  6,  1,  4,  8,  9,  0,  0,  21, 23, 24, 22, 25,
                                 26, 7,  0,  0,  0,  32, 31, 27, 10, 11, 0,  0,  0,  0,  0,
                                 51, 53, 52, 54, 55, 0,  0,  0,  0,  0,  61, 62, 63, 64, 65};
// Rows: body, turret, armor (12), shoulder (10), backpack (10), colour (13); the last four hold
// 1..n in order.
constexpr int32_t kRowSizes[6] = {10, 45, 12, 10, 10, 13};
// The record value that means index 0 of each row. Armor to colour share one unbroken run of
// values (20-31, 32-41, 42-51, 52-64), so a changed size in kRowSizes also moves the first values
// of the rows after it.
constexpr int32_t kRowFirst[6] = {0, 100, 20, 32, 42, 52};

// One unpacked texture or palette, found by its pack's resource id and its chunk position in that
// pack; uses counts the parts model fields that point at it.
struct CacheEntry {
    uint64_t packId;
    int32_t position;
    int32_t uses;
    SvObject* object;
    CacheEntry* next;
};
// The list has no lock, so parts models must not finish loading or be destroyed on two threads at
// once.
CacheEntry* g_cache = nullptr;

// A hit counts as one more user, so it has to be paired with one cacheRelease.
SvObject* cacheFind(uint64_t packId, int32_t position) {
    for (CacheEntry* e = g_cache; e; e = e->next)
        if (e->packId == packId && e->position == position) {
            e->object->AddRef();
            ++e->uses;
            return e->object;
        }
    return nullptr;
}

void cacheAdd(uint64_t packId, int32_t position, SvObject* object) {
    g_cache = new CacheEntry{packId, position, 1, object, g_cache};
}

void cacheRelease(SvObject* object) {
    if (!object)
        return;
    // Walks the links instead of the entries, so an entry can be unhooked without tracking the one
    // before it.
    for (CacheEntry** at = &g_cache; *at; at = &(*at)->next) {
        CacheEntry* e = *at;
        if (e->object != object)
            continue;
        object->Release();
        if (--e->uses == 0) {
            *at = e->next;
            delete e;
            object->Release();
        }
        return;
    }
    // No entry holds this object, so only the caller's reference is given up.
    object->Release();
}

uint32_t rd32(const uint8_t* p, uint32_t at) {
    uint32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

// An unpacked copy of a chunk in a buffer of its expanded size rounded up to 32 bytes; the
// chunk itself when it is not compressed. Null when it cannot be unpacked.
const SvChunkHeader* unpack(const SvChunkHeader* chunk, uint32_t size, void** buffer) {
    *buffer = nullptr;
    // The buffer stays null here, so the caller has nothing to free, but it then reads straight
    // from the pack, which must still be loaded.
    if (!(chunk->flags & kCompressed))
        return chunk;
    const uint32_t expanded = YqChunkExpandedSize(chunk, size);
    if (expanded == 0)
        return nullptr;
    // For example 33 becomes 64, while 64 stays 64.
    const uint32_t rounded = (expanded + 31u) & ~31u;
    *buffer = YqAlloc(rounded);
    if (!*buffer)
        return nullptr;
    if (!YqChunkExpand(*buffer, rounded, chunk, size)) {
        YqFree(*buffer);
        *buffer = nullptr;
        return nullptr;
    }
    return static_cast<const SvChunkHeader*>(*buffer);
}

}  // namespace

int32_t BmVehiclePartsTableSize(int32_t row) {
    return row >= 0 && row < 6 ? kRowSizes[row] : 0;
}

int32_t BmVehiclePartsTableEntry(int32_t row, int32_t index) {
    // A row outside 0 to 5 has size 0, so this test turns away bad rows as well as bad indices.
    if (index < 0 || index >= BmVehiclePartsTableSize(row))
        return 0;
    if (row == 0)
        return kBody[index];
    if (row == 1)
        return kTurret[index];
    return index + 1;
}

void BmVehiclePartsNumbers(const BmVehiclePartsRecord& r, uint8_t out[7]) {
    const int16_t values[6] = {r.body, r.turret, r.armor, r.shoulder, r.backpack, r.colour};
    for (int32_t row = 0; row < 6; ++row) {
        // Turret 100 gives index 0 and so part 2; armor 19 gives index -1 and so 0, absent; colour
        // 54 gives index 2 and so number 3.
        const int32_t index = values[row] - kRowFirst[row];
        // Out of range: body and turret take their first entry, the others are absent.
        const bool inRange = index >= 0 && index < kRowSizes[row];
        out[row] = static_cast<uint8_t>(inRange   ? BmVehiclePartsTableEntry(row, index)
                                        : row < 2 ? BmVehiclePartsTableEntry(row, 0)
                                                  : 0);
    }
    out[6] = static_cast<uint8_t>(r.sticker >= 1 && r.sticker <= 100 ? r.sticker : 0);
}

BmPackSelection BmSelectPackChunks(const void* pack, uint32_t packSize, int32_t c) {
    BmPackSelection s;
    const uint8_t* root = static_cast<const uint8_t*>(pack);
    if (!root || packSize < 16 || c < 0)
        return s;
    const uint32_t header = rd32(root, 8), data = rd32(root, 4);
    // The header is checked against the pack before it is subtracted from it, since the unsigned
    // difference would otherwise wrap and let any data size through.
    if (header < 16 || header > packSize || data > packSize - header || data == 0)
        return s;
    uint32_t first = 0;
    // When the top four bits of the word at 12 are not zero, the first chunk starts at the offset
    // held in the word at 20. Only a header of at least 24 bytes has that word; with a shorter one
    // the offset equals the data size and the selection stays empty.
    if (rd32(root, 12) >> 28) {
        const uint32_t own = header >= 24 ? rd32(root, 20) : data;
        if (own >= data)
            return s;
        first = own;
    }
    const uint8_t* base = root + header;
    uint32_t at = first;
    // The walk goes through the chunks up to c because each offset depends on the sizes before it.
    // With c = 8, position 0 is taken as texture, then replaced by 7, and 8 becomes the palette;
    // with c = 7 the texture is 7 and there is no palette. A chain that ends early leaves the
    // texture found so far.
    for (int32_t pos = 0; pos <= c; ++pos) {
        // A chunk must fit its header words within the root's data.
        if (at > data || data - at < 16)
            break;
        const uint8_t* ch = base + at;
        if (std::memcmp(ch, "EOFC", 4) == 0)
            break;
        const uint32_t size = rd32(ch, 4), hs = rd32(ch, 8);
        const bool texture = pos == 0 || pos == 7 || pos == 10;
        // Compared by subtraction, as hs + size could wrap in 32 bits; once this holds, the step
        // below cannot overflow.
        const bool fits = hs >= 16 && hs <= data - at && size <= data - at - hs;
        if (!fits)
            break;
        if (texture) {
            s.texturePos = pos;
            s.texture = reinterpret_cast<const SvChunkHeader*>(ch);
        } else if (pos == c) {
            s.palettePos = pos;
            s.palette = reinterpret_cast<const SvChunkHeader*>(ch);
        }
        const uint32_t step = hs + size;
        // A chunk that does not advance ends the chain (hs >= 16 makes step positive).
        at += step;
    }
    if (s.texturePos >= 0 && s.texturePos > c) {
        s.texturePos = -1;
        s.texture = nullptr;
    }
    return s;
}

// ---- Loading ----

BmVehiclePartsModel::~BmVehiclePartsModel() {
    for (int32_t p = 0; p < 7; ++p) {
        cacheRelease(partTextures[p]);
        cacheRelease(partPalettes[p]);
        partTextures[p] = nullptr;
        partPalettes[p] = nullptr;
    }
    for (int32_t i = 0; i < builtTextureCount; ++i)
        builtTextures[i]->Release();
    builtTextureCount = 0;
    // After LoadFromVehicleData slot 0 holds an id copied from the vehicle's block, not one
    // created here, so it is disabled without being destroyed. The palette slot is created by both
    // load paths and is destroyed on either.
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (resourceIds[slot])
            dropSlot(slot, fromPartsRecord || slot == kPaletteSlot);
}

// Creates the resource and stores its id without enabling it. An id already in the slot is
// overwritten, not dropped, so a parts model should be loaded once. Formats that use fewer than
// two numbers ignore the rest.
void BmVehiclePartsModel::create(int32_t slot, int32_t kind, const char* format, int32_t a,
                                 int32_t b) {
    char name[256];
    std::snprintf(name, sizeof name, format, static_cast<int>(a), static_cast<int>(b));
    resourceIds[slot] = RcsvCreateResource(kind, kDirectory, name);
}

// The slot is emptied even when the server is already gone, so later code sees it as absent.
void BmVehiclePartsModel::dropSlot(int32_t slot, bool destroy) {
    ResourceServer* server = ResourceServer::GetInstance();
    if (server) {
        server->DisableResource(resourceIds[slot]);
        if (destroy)
            server->DestroyResource(resourceIds[slot]);
    }
    resourceIds[slot] = 0;
}

// Requests a model file, and for parts 0 to 4 a pack, for each part number that is not 0. Nothing
// is ready on return; FinishLoading has to be polled.
void BmVehiclePartsModel::LoadFromPartsRecord(const BmVehiclePartsRecord& record) {
    BmVehiclePartsNumbers(record, partNumbers);
    const uint8_t body = partNumbers[0], turret = partNumbers[1], armor = partNumbers[2];
    const uint8_t shoulder = partNumbers[3], backpack = partNumbers[4], sticker = partNumbers[6];
    create(0, kModelKind, "tv_%02d_m.mlx", body);
    if (turret)
        create(1, kModelKind, "tv_tr%02d_m.mlx", turret);
    // The armor model depends on the body: armor 3 on body 11 asks for tv_am03_11.mlx. Its pack
    // does not, and is tv_am03_01.pac for every body.
    if (armor)
        create(2, kModelKind, "tv_am%02d_%02d.mlx", armor, body);
    if (shoulder)
        create(3, kModelKind, "tv_sd%02d_m.mlx", shoulder);
    if (backpack)
        create(4, kModelKind, "tv_bp%02d_m.mlx", backpack);
    create(kPaletteSlot, kModelKind, "tv_palette_m.mlx", 0);
    // Numbers 51 to 100 pass BmVehiclePartsNumbers but request no sticker file.
    if (sticker >= 1 && sticker <= 50)
        create(kStickerSlot, kModelKind, "tv_stk%03d_m.mlx", sticker);
    create(7, kPackKind, "tv_%02d.pac", body);
    if (turret)
        create(8, kPackKind, "tv_tr%02d.pac", turret);
    if (armor)
        create(9, kPackKind, "tv_am%02d_%02d.pac", armor, 1);
    if (shoulder)
        create(10, kPackKind, "tv_sd%02d.pac", shoulder);
    if (backpack)
        create(11, kPackKind, "tv_bp%02d.pac", backpack);
    for (uint64_t id : resourceIds)
        if (id)
            RcsvEnableResource(id);
    fromPartsRecord = 1;
}

// Takes the first and fourth ids of the block, the model and the pack that colours part 0. The
// mode is kept in partNumbers[5], where the other load path keeps a colour number from 0 to 13;
// FinishLoading tells the two apart by whether slot 6 is filled. With null data no slot is filled
// and FinishLoading has nothing to wait for.
void BmVehiclePartsModel::LoadFromVehicleData(const uint8_t* data, int32_t mode) {
    if (data) {
        // The block holds its ids in place: read them, never take the block as host objects.
        std::memcpy(&resourceIds[0], data + 0, 8);
        std::memcpy(&resourceIds[kVehiclePackSlot], data + 24, 8);
        create(kPaletteSlot, kModelKind, "tv_palette_m.mlx", 0);
        if (mode == 1)
            create(kStickerSlot, kModelKind, "tv_stk00l_m.mlx", 0);
        else if (mode == 2)
            create(kStickerSlot, kModelKind, "tv_stk00a_m.mlx", 0);
        partNumbers[5] = static_cast<uint8_t>(mode);
    }
    for (uint64_t id : resourceIds)
        if (id)
            RcsvEnableResource(id);
    fromPartsRecord = 0;
}

// Made to be called again and again: 0 means some file is still loading. Packs leave their slots
// once unpacked, so a call after the first 1 does no work twice.
int BmVehiclePartsModel::FinishLoading() {
    ResourceServer* server = ResourceServer::GetInstance();
    if (!server)
        return 1;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (!resourceIds[slot])
            continue;
        const int32_t status = server->GetResourceStatus(resourceIds[slot]);
        if (status == kRcsvStatusLoaded)
            continue;
        if (status != kRcsvStatusFailed)
            return 0;
        // A failed file empties its slot and does not hold up the rest; the part is then treated
        // like one that was never requested.
        dropSlot(slot, true);
    }
    if (resourceIds[kVehiclePackSlot]) {
        const uint64_t id = resourceIds[kVehiclePackSlot];
        // Here the mode itself is the chunk position, and anything above 2 falls back to 0.
        const int32_t mode = partNumbers[5] > 2 ? 0 : partNumbers[5];
        ExtractColour(server->GetData(id), server->GetDataSize(id), 0, mode, id);
        dropSlot(kVehiclePackSlot, false);
        for (int32_t slot = 7; slot <= 11; ++slot)
            if (resourceIds[slot])
                dropSlot(slot, true);
    } else {
        // Colour numbers start at 1 and chunk positions at 0, so colour 52 of a record, number 1,
        // reads chunk 0. Number 0, an out-of-range colour, also reads chunk 0.
        const int32_t c = partNumbers[5] ? partNumbers[5] - 1 : 0;
        for (int32_t slot = 7; slot <= 11; ++slot) {
            if (!resourceIds[slot])
                continue;
            const uint64_t id = resourceIds[slot];
            // The data pointer belongs to the pack, so the colour must be unpacked before the slot
            // is dropped.
            ExtractColour(server->GetData(id), server->GetDataSize(id), slot - 7, c, id);
            dropSlot(slot, true);
        }
    }
    return 1;
}

SvObject* BmVehiclePartsModel::GetPartResource(int32_t i) const {
    ResourceServer* server = ResourceServer::GetInstance();
    if (!server || i < 0 || i >= kSlots || !resourceIds[i])
        return nullptr;
    return server->GetResource(resourceIds[i]);
}

// Fills the part's texture and palette, each from the cache if this pack position was unpacked
// before, otherwise from the chunk. A field already filled is left alone, which keeps its cache
// use from being lost. A chunk that cannot be unpacked leaves the field null and adds nothing to
// the cache.
void BmVehiclePartsModel::ExtractColour(const void* pack, uint32_t size, int32_t part, int32_t c,
                                        uint64_t packId) {
    if (part < 0 || part >= 7)
        return;
    const BmPackSelection s = BmSelectPackChunks(pack, size, c);
    const uint8_t* root = static_cast<const uint8_t*>(pack);
    auto remaining = [&](const SvChunkHeader* chunk) {
        // The bytes from the chunk to the end of the pack, the limit given to the unpacker.
        return size - static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(chunk) - root);
    };
    if (s.texture && !partTextures[part]) {
        if (SvObject* hit = cacheFind(packId, s.texturePos)) {
            partTextures[part] = static_cast<SvTexture*>(hit);
        } else {
            void* buffer = nullptr;
            if (const SvChunkHeader* chunk = unpack(s.texture, remaining(s.texture), &buffer)) {
                partTextures[part] = SvTextureCreateFromChunk(chunk);
                if (partTextures[part])
                    cacheAdd(packId, s.texturePos, partTextures[part]);
            }
            if (buffer)
                YqFree(buffer);
        }
    }
    if (s.palette && !partPalettes[part]) {
        if (SvObject* hit = cacheFind(packId, s.palettePos)) {
            partPalettes[part] = static_cast<SvClut*>(hit);
        } else {
            void* buffer = nullptr;
            if (const SvChunkHeader* chunk = unpack(s.palette, remaining(s.palette), &buffer)) {
                auto* clut = new SvClut(const_cast<SvChunkHeader*>(chunk));
                // A palette that failed must not enter the cache, or later models would be handed
                // it too.
                if (clut->IsFailed()) {
                    clut->Release();
                } else {
                    partPalettes[part] = clut;
                    cacheAdd(packId, s.palettePos, clut);
                }
            }
            if (buffer)
                YqFree(buffer);
        }
    }
}

// ---- Textures ----

SvTexture* BmVehiclePartsModel::ComposeTexture(SvTexture* texture, int32_t index, SvTexture* source,
                                               int32_t sourceIndex) {
    if (!texture || texture->count <= 0)
        return nullptr;
    // The result always has as many surfaces as the given texture; an index outside them means the
    // source is not used.
    const int32_t n = texture->count;
    SvTextureSurface** surfaces = new SvTextureSurface*[static_cast<size_t>(n)];
    for (int32_t i = 0; i < n; ++i)
        surfaces[i] = i == index && source ? new SvTextureSurface(source, sourceIndex)
                                           : new SvTextureSurface(texture, i);
    SvTexture* made = SvTextureCreateFromSurfaces(n, surfaces);
    // These references were only for building the texture, and are given up even when none was
    // made.
    for (int32_t i = 0; i < n; ++i)
        surfaces[i]->Release();
    delete[] surfaces;
    return made;
}

SvTexture* BmVehiclePartsModel::BuildTexture(SvTexture* texture, int32_t index, SvTexture* source,
                                             int32_t sourceIndex, SvClut* palettes) {
    if (!source && !palettes)
        return texture;
    // The given texture may be shared through the cache, so palettes are set on a copy; otherwise
    // other vehicles using it would change colour too.
    SvTexture* made = ComposeTexture(texture, index, source, sourceIndex);
    if (!made)
        return texture;
    // Each successful build takes one of the eight places until the model is destroyed. Five
    // coloured parts use five, so a second set over the same model gets three coloured parts and
    // plain textures for the rest.
    if (builtTextureCount >= kMaxBuiltTextures) {
        made->Release();
        return texture;
    }
    builtTextures[builtTextureCount++] = made;
    if (palettes) {
        for (int32_t i = 0; i < made->count; ++i) {
            // The sticker's surface keeps its own palette. With four surfaces, three palettes and
            // a sticker at 0, entries 1 and 2 are recoloured and 0 and 3 stay as they were.
            if (source && (i == index || i >= palettes->count))
                continue;
            if (i < palettes->count)
                SvTextureSetEntryClutFrom(made, i, palettes, i);
        }
    }
    return made;
}

// Counts entries, not users: two models sharing one texture add one.
int32_t BmPartColourCacheCount() {
    int32_t n = 0;
    for (const CacheEntry* e = g_cache; e; e = e->next)
        ++n;
    return n;
}

namespace {

// The container's `index`-th model in chunk order (null when it holds fewer).
SvModel* nthModel(const KdMlxResource* container, int32_t index) {
    // Chunks that are not models are skipped without counting, so index 1 is the second model even
    // if a texture lies between them.
    int32_t seen = 0;
    for (int32_t i = 0; container && i < container->GetChunkCount(); ++i)
        if (SvModel* m = container->GetModel(i)) {
            if (seen == index)
                return m;
            ++seen;
        }
    return nullptr;
}

}  // namespace

// Builds the object even when the container lacks the model or no texture is found; that piece is
// then just not set. Null comes only from a bad part number or a failed allocation.
SvModelObject* BmVehiclePartsModel::CreatePartObject(KdMlxResource* container, int32_t part,
                                                     int32_t modelIndex) {
    if (part < 0 || part >= 7)
        return nullptr;
    auto* object = new (std::nothrow) SvModelObject();
    if (!object)
        return nullptr;
    if (SvModel* model = nthModel(container, modelIndex))
        object->SetModel(model);
    SvTexture* t = partTextures[part];
    if (!t && container)
        t = container->GetTexture(1);
    auto* stickers = static_cast<KdMlxResource*>(GetPartResource(kStickerSlot));
    SvTexture* sticker = stickers && stickers->IsReady() ? stickers->GetTexture(0) : nullptr;
    switch (part) {
        // A turret whose file failed counts as none as well, because FinishLoading has emptied
        // slot 1, and the sticker moves to the body.
        case 0:
            // The sticker goes on the body only when there is no turret part.
            t = BuildTexture(t, 0, resourceIds[1] ? nullptr : sticker, 0, partPalettes[0]);
            break;
        case 1:
            t = BuildTexture(t, 0, sticker, 0, partPalettes[1]);
            break;
        case 2:
        case 3:
        case 4:
            t = BuildTexture(t, 0, nullptr, 0, partPalettes[part]);
            break;
        default:
            break;
    }
    if (t)
        object->SetTexture(t);
    return object;
}

// Call it after FinishLoading, which empties slot 6 and the slots of failed files; those parts
// then answer null.
SvModelObject* BmVehiclePartsModel::CreatePart(int32_t part, int32_t modelIndex) {
    if (part < 0 || part >= 7 || !resourceIds[part])
        return nullptr;
    auto* container = static_cast<KdMlxResource*>(GetPartResource(part));
    return container && container->IsReady() ? CreatePartObject(container, part, modelIndex)
                                             : nullptr;
}
