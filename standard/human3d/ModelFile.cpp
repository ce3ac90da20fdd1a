/*
 * Turns a file image in guest memory into records usable in place: it bounds-checks the image,
 * rewrites the listed pointer words from region offsets to guest addresses and walks the chunk
 * list for a wanted magic. The finders go through Prepare, which calls Check before it writes
 * anything; the object and motion finders then run a deeper root check that relies on relocated
 * addresses. No relocation state is stored: a word shows by its value, compared with the region's
 * base address, whether it is relocated. CopyImage does the reverse on a copy.
 */
#include "standard/human3d/ModelFile.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/mem/GuestMemory.h"

#include "standard/core/ByteOrder.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqNode.h"

namespace {

void PutWord(uint8_t* p, uint32_t at, uint32_t v) {
    // Copied bytewise because the region offset need not be a multiple of 4, so the word may be
    // unaligned.
    std::memcpy(p + at, &v, 4);
}

bool MagicIs(const uint8_t* p, const char* magic) {
    return std::memcmp(p, magic, 4) == 0;
}

// The checked layout of one image: region offset and size, relocation entries.
struct Layout {
    uint32_t region = 0;
    uint32_t regionSize = 0;
    uint32_t entries = 0;  // offset of the first entry from the image start
    uint32_t entryCount = 0;
    uint32_t chunkCount = 0;
};

bool HasMagic(const void* image, uint32_t size) {
    return image != nullptr && size >= 4 && MagicIs(static_cast<const uint8_t*>(image), "WUIF");
}

// Every chunk header and root offset lies inside the region.
bool CheckChunks(const uint8_t* region, uint32_t regionSize, uint32_t count) {
    uint32_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // A chunk starts with magic, body size and root offset, 12 bytes in all. The body is
        // counted from byte 8, so it includes the root word and cannot be below 4.
        if (at > regionSize || regionSize - at < 12) {
            return false;
        }
        uint32_t body = LeU32(region, at + 4);
        uint32_t root = LeU32(region, at + 8);
        // In a region of 100 bytes a chunk at 40 may have a body of at most 52, which ends it
        // exactly at 100. Subtracting from the size, not adding to the offset, keeps a huge body
        // from wrapping round.
        if (body < 4 || body > regionSize - at - 8 || root >= regionSize) {
            return false;
        }
        at += 8 + body;
    }
    return true;
}

// Checks header, table, every pointer word and the whole chunk list against the image size.
bool Check(const uint8_t* p, uint32_t size, uint32_t regionBase, Layout* out) {
    Layout l;
    if (size < sizeof(ModelFileHeader) || !MagicIs(p, "WUIF")) {
        return false;
    }
    l.region = LeU32(p, 12);
    if (l.region > size) {
        return false;
    }
    l.regionSize = size - l.region;
    uint32_t table = LeU32(p, 20);
    if (table > size || size - table < sizeof(ModelRelocationTable)) {
        return false;
    }
    int32_t count = static_cast<int32_t>(LeU32(p, table + 8));
    l.entries = table + 16;
    // A negative count is taken as an empty table. The test below divides the space left, since 4
    // * count could overflow.
    l.entryCount = count > 0 ? static_cast<uint32_t>(count) : 0;
    if (l.entryCount > (size - l.entries) / 4) {
        return false;
    }
    for (uint32_t i = 0; i < l.entryCount; ++i) {
        uint32_t at = LeU32(p, l.entries + 4 * i) & ~3u;
        if (at > l.regionSize || l.regionSize - at < 4) {
            return false;
        }
        // Pointer words never overlay the file header or the relocation table.
        uint32_t word = l.region + at;
        // Prepare and CopyImage rewrite words while still reading entries from the same image, so
        // a word inside the table would change entries not yet read. With the table at 100 and two
        // entries it ends at 124: words at 96 and 124 pass, those from 97 to 123 are refused.
        uint32_t tableEnd = l.entries + 4 * l.entryCount;
        if (word < sizeof(ModelFileHeader) || (word + 4 > table && word < tableEnd)) {
            return false;
        }
        // A pointer word is 0, a region offset, or an address inside this region already.
        uint32_t v = LeU32(p, l.region + at);
        // With the base at 0x10000 and a region of 0x200 bytes, 0x1FF passes as an offset and
        // 0x101FF as an address, while 0x200 and 0x10200 are refused.
        bool offset = v != 0 && v < regionBase;
        if (offset && v >= l.regionSize) {
            return false;
        }
        if (v >= regionBase && v - regionBase >= l.regionSize) {
            return false;
        }
    }
    int32_t chunks = static_cast<int32_t>(LeU32(p, 8));
    l.chunkCount = chunks > 0 ? static_cast<uint32_t>(chunks) : 0;
    if (!CheckChunks(p + l.region, l.regionSize, l.chunkCount)) {
        return false;
    }
    *out = l;
    return true;
}

// Checks and relocates; the region base (host) is returned through `region`.
bool Prepare(void* image, uint32_t size, Layout* l, uint8_t** region) {
    uint8_t* p = static_cast<uint8_t*>(image);
    if (size < sizeof(ModelFileHeader) || !guest::contains(p, size)) {
        return false;
    }
    uint32_t regionOffset = LeU32(p, 12);
    if (regionOffset > size) {
        return false;
    }
    // The base is the guest address of the region's first byte, so it depends on where the image
    // lies. A relocated image moved bytewise would no longer match it, which is why CopyImage
    // turns addresses back into offsets.
    uint32_t base = guest::toGuest(p) + regionOffset;
    if (!Check(p, size, base, l)) {
        return false;
    }
    for (uint32_t i = 0; i < l->entryCount; ++i) {
        uint32_t at = l->region + (LeU32(p, l->entries + 4 * i) & ~3u);
        uint32_t v = LeU32(p, at);
        // Words at or above the base are addresses already and stay, so a second call or an entry
        // listed twice changes nothing more: with the base at 0x10000, 0x40 becomes 0x10040 and
        // remains so.
        if (v != 0 && v < base) {
            PutWord(p, at, v + base);
        }
    }
    *region = p + l->region;
    // A pointer word listed over a chunk header changes the list: walk it again.
    return CheckChunks(*region, l->regionSize, l->chunkCount);
}

// Bytes of one key of a track, 0 for a kind and key type that no sampler reads.
uint32_t NodeKeySize(uint32_t kind, uint32_t type) {
    // Types are compared as whole values, so one with two of these bits set, such as 6, matches
    // nothing and gives 0.
    const bool interp = type == 2 || type == 4;
    const bool quat = type == 4 || type == 512 || type == 1024 || type == 2048;
    const bool short16 = (kind & 0x1C) == 0x10;
    const uint32_t rot = kind & 0x7800;
    // These bits are looked at first, and when one is set the groups further down no longer count.
    // With type 2, kind 0x800 gives 8 bytes and kind 0x810 gives 4; kind 0x800 with type 16 gives
    // 24.
    if (rot != 0) {
        if (rot == 0x800 || rot == 0x1000 || rot == 0x2000) {
            if (short16) {
                return interp ? 4 : (type == 32 ? 12 : 0);
            }
            return interp ? 8 : (type == 16 ? 24 : (type == 32 ? 16 : 0));
        }
        if (rot == 0x3800) {
            return interp || quat ? (short16 ? 8 : 16) : 0;
        }
        return rot == 0x4000 && quat ? 20 : 0;
    }
    // The 0x700 bits win over the 0x38000 bits, and both are brought down to 0..7. With type 2,
    // kind 0x700 gives group 7 and 16 bytes, kind 0x10000 gives group 2 and 8 bytes, and a mix
    // such as group 3 gives 0.
    const uint32_t group = (kind & 0x700) != 0 ? (kind & 0x700) / 0x100 : (kind & 0x38000) / 0x8000;
    if (group == 7) {
        return interp ? 16 : 0;
    }
    if (group == 1 || group == 2 || group == 4) {
        return interp ? 8 : (type == 16 ? 24 : (type == 32 ? 16 : 0));
    }
    return 0;
}

// The same for the material reading of a track (colour, alpha, power, texture kinds).
uint32_t MaterialKeySize(uint32_t kind, uint32_t type) {
    const uint32_t one = type == 2 || type == 4 ? 8 : (type == 16 ? 24 : (type == 32 ? 16 : 0));
    const bool interp = type == 2 || type == 4;
    // The order matters: the first group with a bit set in the kind decides alone. With type 2,
    // kind 0x200 has part of 0xE00 and gives 8, while kind 0xE00 has the whole group and gives 16;
    // the whole group with type 16 gives 0.
    static const uint32_t kGroups[] = {0x100,   0xE00,    0x1000,   0xE000,   0x10000,
                                       0x20000, 0x1C0000, 0x200000, 0x400000, 0x1800000};
    for (uint32_t g : kGroups) {
        const uint32_t sub = kind & g;
        if (sub == 0) {
            continue;
        }
        if (g == 0x100 || g == 0x200000) {
            return type == 4 ? 8 : 0;
        }
        if (g == 0xE00 || g == 0xE000 || g == 0x1C0000) {
            return sub == g ? (interp ? 16 : 0) : one;
        }
        if (g == 0x1800000 && sub == g) {
            return interp ? 12 : 0;
        }
        return g == 0x10000 ? 0 : one;
    }
    return 0;
}

// Guest address `addr` with `bytes` after it lies inside the region [base, base + size).
bool InRegion(uint32_t addr, uint64_t bytes, uint32_t base, uint32_t size) {
    // Tested in this order no subtraction goes below zero, and no end address is formed that could
    // wrap. With base 0x1000 and size 0x100, address 0x10F0 has room for 16 bytes but not for 17.
    return addr >= base && addr - base <= size && bytes <= size - (addr - base);
}

// A motion record and its track table are word-aligned, and they and every key array its
// tracks can read lie in the region.
bool MotionFits(const uint8_t* root, uint32_t base, uint32_t size) {
    // Runs after relocation, so the track and key words read below are guest addresses, not
    // offsets.
    const uint32_t at = guest::toGuest(root);
    if (at % 4 != 0 || !InRegion(at, 20, base, size)) {
        return false;
    }
    const uint32_t flags = LeU32(root, 0);
    const int32_t count = static_cast<int32_t>(LeU32(root, 12));
    if (count <= 0) {
        return true;
    }
    const uint32_t tracks = LeU32(root, 16);
    // Tracks are 40 bytes each; the product is 64-bit so that a large count cannot wrap to a small
    // size.
    if (tracks % 4 != 0 || !InRegion(tracks, 40ull * static_cast<uint32_t>(count), base, size)) {
        return false;
    }
    const uint8_t* t = guest::toHost<const uint8_t>(tracks);
    for (int32_t i = 0; i < count; ++i, t += 40) {
        const uint32_t kind = LeU32(t, 0);
        if (kind == 0) {
            continue;
        }
        // Bits outside the mask are dropped before the type is compared: 0x82 reads as type 2.
        const uint32_t type = LeU32(t, 4) & 0xE77;
        uint32_t key = NodeKeySize(kind, type);
        // With flag 0x10 the material reading counts too, and the larger key decides. Kind 0xE00
        // of type 2 has 8 bytes as a node key and 16 as a material key, so 10 keys must have 160
        // bytes in the region.
        if ((flags & 0x10) != 0 && MaterialKeySize(kind, type) > key) {
            key = MaterialKeySize(kind, type);
        }
        // The keys of such a track are not read, so its key count and address are not held against
        // the motion.
        if (key == 0) {
            continue;
        }
        const int32_t keys = static_cast<int32_t>(LeU32(t, 28));
        if (keys < 1 ||
            !InRegion(LeU32(t, 36), uint64_t{key} * static_cast<uint32_t>(keys), base, size)) {
            return false;
        }
    }
    return true;
}

// The records a draw reaches from a model object ("WUOB", "WUNT", "WUME" roots): the object,
// its tables and their records, sub-objects and meshes (their table indexes in range), and the
// node list: pointer words to tree nodes (each node, its links, mesh groups and meshes in the
// region, the tree from node 0 free of cycles) or plain 144-byte nodes.
struct ObjectCheck {
    uint32_t base;
    uint32_t size;

    bool Fits(uint32_t addr, uint64_t bytes) const {
        return addr % 4 == 0 && InRegion(addr, bytes, base, size);
    }
    // Converts without any test of its own, so an address has to pass Fits first.
    template <class T>
    const T* At(uint32_t addr) const {
        return guest::toHost<const T>(addr);
    }
    // A table of `count` entries whose records hold at least `record` bytes.
    bool Table(uint32_t table, int32_t count, uint32_t record) const {
        // Entries are 8 bytes each. With a count of 0 the table address is not looked at, and a
        // record address of 0 is accepted as an empty entry.
        if (count < 0 || (count > 0 && !Fits(table, 8ull * static_cast<uint32_t>(count)))) {
            return false;
        }
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t r = At<WqTableEntry>(table)[i].record;
            if (r != 0 && !Fits(r, record)) {
                return false;
            }
        }
        return true;
    }
    // Entry `index` of a table without a count (a tree node's), 0 standing for none.
    bool Entry(uint32_t table, int32_t index, uint32_t record) const {
        if (table == 0) {
            return true;
        }
        // There is no count to compare with, so the region must hold all rows up to the index:
        // index 3 needs 32 bytes from the table's start, and its row begins 24 bytes in.
        return index >= 0 && Fits(table, 8ull * (static_cast<uint32_t>(index) + 1)) &&
               Table(table + 8 * static_cast<uint32_t>(index), 1, record);
    }
    bool Node(uint32_t at) const {
        if (!Fits(at, sizeof(WqTreeNode))) {
            return false;
        }
        const auto* n = At<WqTreeNode>(at);
        // Only the first word of each link is tested here. A child or sibling gets its full check
        // through its own entry in the node list, and Walk refuses one that is not listed.
        for (uint32_t link : {n->parent, n->child, n->sibling, n->textureTable}) {
            if (link != 0 && !Fits(link, 4)) {
                return false;
            }
        }
        if (n->groupCount < 0 ||
            (n->groupCount > 0 && !Fits(n->groups, 32ull * static_cast<uint32_t>(n->groupCount)))) {
            return false;
        }
        for (int32_t g = 0; g < n->groupCount; ++g) {
            const WqMeshGroup& group = At<WqMeshGroup>(n->groups)[g];
            // A group without meshes passes whatever its mesh address and material index are.
            if (group.meshCount < 0 ||
                (group.meshCount > 0 &&
                 !Fits(group.meshes, 32ull * static_cast<uint32_t>(group.meshCount))) ||
                (group.meshCount > 0 && !Entry(n->materials, group.material, 4))) {
                return false;
            }
            for (int32_t k = 0; k < group.meshCount; ++k) {
                const WqTreeMesh& m = At<WqTreeMesh>(group.meshes)[k];
                if (!Entry(n->vertexLists, m.vertexList, sizeof(WqVertexList)) ||
                    !Entry(n->primLists, m.primList, 8)) {
                    return false;
                }
            }
        }
        return true;
    }
    // The walk of the draw from `node` meets only listed nodes, each at most once.
    bool Walk(uint32_t node, const uint32_t* nodes, int32_t count, int32_t* budget) const {
        // Children recurse and siblings iterate. Membership is tested before a node is read,
        // because only listed nodes have been through Node(). The budget starts at the node count
        // and is shared by all levels, so with 3 nodes a chain that links back to its start fails
        // on the fourth visit; this bounds the recursion depth too.
        while (node != 0) {
            bool listed = false;
            for (int32_t i = 0; i < count && !listed; ++i) {
                listed = nodes[i] == node;
            }
            if (!listed || --*budget < 0) {
                return false;
            }
            const auto* n = At<WqTreeNode>(node);
            if (n->child != 0 && !Walk(n->child, nodes, count, budget)) {
                return false;
            }
            node = n->sibling;
        }
        return true;
    }
    bool Object(const uint8_t* root, bool pointerNodes) const {
        const uint32_t at = guest::toGuest(root);
        if (!Fits(at, sizeof(WqObject))) {
            return false;
        }
        const auto* o = At<WqObject>(at);
        if (!Table(o->materials, o->materialCount, 4) ||
            !Table(o->vertexLists, o->vertexListCount, sizeof(WqVertexList)) ||
            !Table(o->primLists, o->primListCount, 8) || o->nodeCount < 0 ||
            o->subObjectCount < 0) {
            return false;
        }
        const auto nodeCount = static_cast<uint32_t>(o->nodeCount);
        // Skeletons force the pointer form; other objects select it by either of these flag bits.
        if (pointerNodes || (o->flags & 0xA0000) != 0) {
            if (nodeCount > 0 && !Fits(o->nodes, 4ull * nodeCount)) {
                return false;
            }
            const uint32_t* nodes = nodeCount > 0 ? At<uint32_t>(o->nodes) : nullptr;
            for (uint32_t i = 0; i < nodeCount; ++i) {
                if (nodes[i] != 0 && !Node(nodes[i])) {
                    return false;
                }
            }
            // The walk has to follow the loop above, since it reads nodes without bounds checks.
            // If the first word is 0 it ends at once and passes.
            int32_t budget = o->nodeCount;
            if (nodeCount > 0 && !Walk(nodes[0], nodes, o->nodeCount, &budget)) {
                return false;
            }
        } else if (nodeCount > 0 && !Fits(o->nodes, uint64_t{sizeof(WqNode)} * nodeCount)) {
            return false;
        }
        const auto subs = static_cast<uint32_t>(o->subObjectCount);
        if (subs > 0 && !Fits(o->subObjects, 20ull * subs)) {
            return false;
        }
        for (uint32_t s = 0; s < subs; ++s) {
            const WqSubObject& sub = At<WqSubObject>(o->subObjects)[s];
            if (sub.meshCount < 0 ||
                (sub.meshCount > 0 &&
                 !Fits(sub.meshes, 36ull * static_cast<uint32_t>(sub.meshCount)))) {
                return false;
            }
            for (int32_t k = 0; k < sub.meshCount; ++k) {
                const WqMesh& m = At<WqMesh>(sub.meshes)[k];
                // Unlike a tree node's tables, these have counts to hold the indexes to. An object
                // with no materials therefore fails as soon as it has a mesh, whereas a primList
                // index is ignored when there is no such table.
                if (m.material < 0 || m.material >= o->materialCount || m.vertexList < 0 ||
                    m.vertexList >= o->vertexListCount ||
                    (o->primLists != 0 && (m.primList < 0 || m.primList >= o->primListCount))) {
                    return false;
                }
            }
        }
        return true;
    }
};

bool Refused(bool fits) {
    // The result is passed through unchanged, so true means accepted. Object and skeleton checks
    // share this flag, and with it the single message.
    static bool logged = false;
    if (!fits && !logged) {
        logged = true;
        std::fprintf(stderr,
                     "model file: a broken model object (records outside its image, indexes past "
                     "its tables or a looping node tree) is not used\n");
    }
    return fits;
}

bool ObjectFits(const uint8_t* root, uint32_t base, uint32_t size) {
    return Refused(ObjectCheck{base, size}.Object(root, false));
}

// A skeleton's nodes are always read through the pointer form.
bool SkeletonFits(const uint8_t* root, uint32_t base, uint32_t size) {
    return Refused(ObjectCheck{base, size}.Object(root, true));
}

using RootCheck = bool (*)(const uint8_t* root, uint32_t base, uint32_t size);

int FindLast(const void** out, void* image, uint32_t size, const char* magic, const char* other,
             RootCheck fits = nullptr) {
    if (out == nullptr) {
        return 0;
    }
    *out = nullptr;
    Layout l;
    uint8_t* region = nullptr;
    if (!HasMagic(image, size) || !Prepare(image, size, &l, &region)) {
        return 0;
    }
    uint32_t at = 0;
    for (uint32_t i = 0; i < l.chunkCount; ++i) {
        // A later match replaces an earlier one only if its root passes, so a bad last chunk
        // leaves the previous good one in the slot. The offsets need no test here, as Prepare has
        // walked the same list.
        if (MagicIs(region + at, magic) || (other != nullptr && MagicIs(region + at, other))) {
            const uint8_t* root = region + LeU32(region, at + 8);
            if (fits == nullptr || fits(root, guest::toGuest(region), l.regionSize)) {
                *out = root;
            }
        }
        at += 8 + LeU32(region, at + 4);
    }
    return 1;
}

void FindFirst(const void** out, void* image, uint32_t size, const char* magic, RootCheck fits) {
    // The slot is not written here or when the chunk is absent, so a caller that must tell a miss
    // from a hit has to preset it.
    if (out == nullptr || !HasMagic(image, size)) {
        return;
    }
    Layout l;
    uint8_t* region = nullptr;
    if (!Prepare(image, size, &l, &region)) {
        *out = nullptr;
        return;
    }
    uint32_t at = 0;
    for (uint32_t i = 0; i < l.chunkCount; ++i) {
        // The first match ends the search even if its root fails; a second chunk of the same magic
        // is not tried.
        if (MagicIs(region + at, magic)) {
            const uint8_t* root = region + LeU32(region, at + 8);
            *out = fits(root, guest::toGuest(region), l.regionSize) ? root : nullptr;
            return;
        }
        if (MagicIs(region + at, "WEND")) {
            return;
        }
        at += 8 + LeU32(region, at + 4);
    }
}

}  // namespace

int ModelFile::FindObject(const void** out, void* image, uint32_t size) {
    return FindLast(out, image, size, "WUOB", nullptr, ObjectFits);
}

int ModelFile::FindMotion(const void** out, void* image, uint32_t size) {
    return FindLast(out, image, size, "WUMO", "WUMC", MotionFits);
}

int ModelFile::FindWumaRecord(const void** out, void* image, uint32_t size) {
    // No root check is passed, so a non-null result tells only that the record starts inside the
    // region.
    return FindLast(out, image, size, "WUMA", nullptr);
}

void ModelFile::FindWuntRecord(const void** out, void* image, uint32_t size) {
    FindFirst(out, image, size, "WUNT", SkeletonFits);
}

void ModelFile::FindWumeRecord(const void** out, void* image, uint32_t size) {
    FindFirst(out, image, size, "WUME", ObjectFits);
}

bool ModelFile::Relocate(void* image, uint32_t size) {
    Layout l;
    uint8_t* region = nullptr;
    return Prepare(image, size, &l, &region);
}

bool ModelFile::CopyImage(void* dst, const void* src, uint32_t size) {
    const uint8_t* s = static_cast<const uint8_t*>(src);
    if (dst == nullptr || s == nullptr || size < sizeof(ModelFileHeader) ||
        !guest::contains(s, size) || LeU32(s, 12) > size) {
        return false;
    }
    // This is the base of the source, not of the copy, because the copied words still point into
    // the source's region.
    uint32_t delta = guest::toGuest(s) + LeU32(s, 12);
    Layout l;
    if (!Check(s, size, delta, &l)) {
        return false;
    }
    uint8_t* d = static_cast<uint8_t*>(dst);
    // The source has passed Check by now, so a refusal leaves dst untouched. The two may overlap,
    // and dst must have room for size bytes.
    std::memmove(d, s, size);
    // Every listed word is made an offset again; zero and offset words stay as they are.
    for (uint32_t i = 0; i < l.entryCount; ++i) {
        uint32_t at = l.region + (LeU32(d, l.entries + 4 * i) & ~3u);
        uint32_t v = LeU32(d, at);
        // With the source's base at 0x10000, 0x10040 goes back to 0x40. An entry listed twice
        // finds the word below the base the second time and leaves it.
        if (v >= delta) {
            PutWord(d, at, v - delta);
        }
    }
    return true;
}
