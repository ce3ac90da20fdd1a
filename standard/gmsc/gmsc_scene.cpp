// The scene context and its pools, the parse of scene data images into scene blocks, the start
// and release of scenes in slots, and the fix-up of the "SCNB" scene binary header.
#include "standard/gmsc/gmsc_scene.h"

#include <cstring>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "standard/core/ByteOrder.h"
#include "standard/core/MemoryManager.h"

namespace {

constexpr const char* kSourceTag = "src/gmsc/scene";
// Words after a scene's streams, each an END (opcode 6 in every node table): a stream that
// runs off its end stops there instead of reading past the block.
constexpr uint32_t kGuardWords = 16;
constexpr uint32_t kGuardOpcode = 6;
// Largest allocation a parse asks for.
constexpr uint64_t kMaxAlloc = 0x7FFFFFFF;

void WriteU32(uint8_t* base, uint64_t at, uint32_t v) {
    std::memcpy(base + at, &v, 4);
}

GmscSceneBlock** SceneTable(const GmscSceneImage* image) {
    return static_cast<GmscSceneBlock**>(image->header[1]);
}

// Frees the first `scenes` blocks, then the image. The table lies inside the image's own
// allocation, so the image has to go last.
void FreeImage(GmscSceneImage* image, int32_t scenes) {
    GmscSceneBlock** table = SceneTable(image);
    for (int32_t i = 0; i < scenes; ++i) {
        MemFree(table[i]);
    }
    MemFree(image);
}

// Parses one scene record at byte `at`; null when it leaves the data or the allocation fails.
GmscSceneBlock* ParseScene(const uint8_t* data, uint32_t size, uint64_t at, uint32_t descWords) {
    // `at` comes from a 32-bit offset, so these 64-bit sums cannot wrap past the check.
    if (at + 16 > size) {
        return nullptr;
    }
    uint64_t counts[4];
    uint64_t streams = 0;
    for (int k = 0; k < 4; ++k) {
        counts[k] = LeU32(data, at + 4 * k);
        streams += counts[k];
    }
    const uint64_t lengthsAt = at + 16;
    if (lengthsAt + 4 * streams > size) {
        return nullptr;
    }
    uint64_t words = 0;
    for (uint64_t i = 0; i < streams; ++i) {
        words += LeU32(data, lengthsAt + 4 * i);
    }
    const uint64_t nodes = counts[2];
    const uint64_t descAt = lengthsAt + 4 * streams;
    // The record is four counts, the stream lengths, the node descriptors, then the words. With
    // counts 3, 1, 1, 1 there are 6 streams and one node: descriptors start at +40 and, at 6 words
    // each, the stream words at +64.
    const uint64_t wordsAt = descAt + 4 * descWords * nodes;
    if (wordsAt + 4 * words > size) {
        return nullptr;
    }
    // Every stream index must name a stream of its kind (a kind without streams reads none).
    const uint64_t kindOfChannel[kGmscNodeChannels] = {0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    // A 13-word descriptor has an index for every channel. From a 6-word one only the first five
    // are read: game-AI 0-2, motion and scene object.
    const uint32_t indexChannels = descWords == 13 ? 13 : 5;
    for (uint64_t n = 0; n < nodes; ++n) {
        for (uint32_t c = 0; c < indexChannels; ++c) {
            const int32_t index =
                static_cast<int32_t>(LeU32(data, descAt + 4 * (descWords * n + c)));
            // With a count of zero the index is not checked, because StreamOf gives null for such
            // a kind without using it.
            const uint64_t count = counts[kindOfChannel[c]];
            if (count != 0 && (index < 0 || static_cast<uint64_t>(index) >= count)) {
                return nullptr;
            }
        }
    }
    // Block, entries, stream pointers and words share one allocation, so a single MemFree releases
    // the scene. The extra entry is the end mark. The parts that hold pointers come before the
    // 32-bit words, which keeps them aligned.
    const uint64_t bytes = sizeof(GmscSceneBlock) + (nodes + 1) * sizeof(GmscNodeEntry) +
                           streams * sizeof(const uint32_t*) + 4 * (words + kGuardWords);
    if (bytes > kMaxAlloc) {
        return nullptr;
    }
    void* memory = MemAlloc(static_cast<size_t>(bytes), kSourceTag, __LINE__);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* block = new (memory) GmscSceneBlock{};
    uint8_t* cursor = static_cast<uint8_t*>(memory) + sizeof(GmscSceneBlock);
    block->entries = reinterpret_cast<GmscNodeEntry*>(cursor);
    cursor += (nodes + 1) * sizeof(GmscNodeEntry);
    block->streams = reinterpret_cast<const uint32_t**>(cursor);
    cursor += streams * sizeof(const uint32_t*);
    block->words = reinterpret_cast<uint32_t*>(cursor);
    block->wordCount = static_cast<uint32_t>(words);
    for (int k = 0; k < 4; ++k) {
        block->counts[k] = static_cast<int32_t>(counts[k]);
    }
    uint64_t first = 0;
    for (int k = 0; k < 4; ++k) {
        // Each kind points at its own run in the shared stream pointer array: counts 3, 1, 1, 2
        // start at 0, 3, 4 and 5.
        block->kinds[k] = counts[k] != 0 ? block->streams + first : nullptr;
        first += counts[k];
    }
    for (uint64_t n = 0; n < nodes; ++n) {
        GmscNodeEntry* entry = &block->entries[n];
        entry->kinds = block->kinds;
        // Channels the descriptor does not cover get index 0, which is valid whenever their kind
        // has a stream.
        for (uint32_t c = 0; c < kGmscNodeChannels; ++c) {
            entry->index[c] =
                c < indexChannels
                    ? static_cast<int32_t>(LeU32(data, descAt + 4 * (descWords * n + c)))
                    : 0;
        }
    }
    // The null `kinds` here is what ends the count in EntryCount.
    block->entries[nodes] = GmscNodeEntry{};
    // The words are copied, as are the indices, so the block keeps no pointer into the source
    // data.
    std::memcpy(block->words, data + wordsAt, static_cast<size_t>(4 * words));
    for (uint32_t i = 0; i < kGuardWords; ++i) {
        block->words[words + i] = kGuardOpcode;
    }
    // Streams lie back to back, so lengths 3, 5, 2 start at words 0, 3 and 8. A last stream of
    // length 0 points straight at the guard words.
    uint64_t offset = 0;
    for (uint64_t i = 0; i < streams; ++i) {
        block->streams[i] = block->words + offset;
        offset += LeU32(data, lengthsAt + 4 * i);
    }
    return block;
}

// Relies on the end entry with null `kinds` that ParseScene writes after the last node.
int32_t EntryCount(const GmscSceneBlock* block) {
    int32_t n = 0;
    while (block->entries[n].kinds != nullptr) {
        ++n;
    }
    return n;
}

// Does no range check on `index`; ParseScene has already refused indices outside a kind that has
// streams.
const uint32_t* StreamOf(const GmscNodeEntry& entry, int32_t kind, int32_t index) {
    const uint32_t* const* first = entry.kinds[kind];
    return first != nullptr ? first[index] : nullptr;
}

// Kind 0 game-AI task, 1 motion, 2 scene object, 3 human of a node channel.
int32_t KindOfChannel(int32_t c) {
    // This mapping must agree with the kindOfChannel table in ParseScene, or an index checked
    // against one kind would be used on another.
    if (c < kGmscChMotion) {
        return 0;
    }
    // Channel 3 gives 1, channel 4 gives 2, and 5 to 12 give 3.
    return c < kGmscChHuman ? c - kGmscChMotion + 1 : 3;
}

bool SlotFree(const GmscScriptSlot& slot) {
    return (slot.flags & kGmscFlagFree) != 0;
}

}  // namespace

// Returns a complete context or null. A count of zero or below gives an empty pool with a null
// pointer, which is not a failure.
GmscSceneContext* gmsc_scene_create(const GmscSceneDesc* desc) {
    if (desc == nullptr) {
        return nullptr;
    }
    const int32_t slots = desc->slotCount > 0 ? desc->slotCount : 0;
    const int32_t nodes = desc->nodeCount > 0 ? desc->nodeCount : 0;
    void* memory = MemAlloc(sizeof(GmscSceneContext), kSourceTag, __LINE__);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* context = new (memory) GmscSceneContext{};
    context->slotCount = slots;
    context->nodeCount = nodes;
    if (slots != 0) {
        context->slots = static_cast<GmscScriptSlot*>(
            MemAlloc(sizeof(GmscScriptSlot) * static_cast<size_t>(slots), kSourceTag, __LINE__));
    }
    if (nodes != 0) {
        context->nodes = static_cast<GmscSceneNode*>(
            MemAlloc(sizeof(GmscSceneNode) * static_cast<size_t>(nodes), kSourceTag, __LINE__));
    }
    // The context was zeroed on creation, so a pool that was not obtained is null when destroy
    // sees it.
    if ((slots != 0 && context->slots == nullptr) || (nodes != 0 && context->nodes == nullptr)) {
        gmsc_scene_destroy(context);
        return nullptr;
    }
    GmscInstallBaseCommands(context);
    for (int32_t i = 0; i < slots; ++i) {
        new (&context->slots[i]) GmscScriptSlot{};
        // The pools come as raw memory; each element is constructed and marked free, since the
        // allocators search by that flag alone.
        context->slots[i].flags = kGmscFlagFree;
    }
    for (int32_t i = 0; i < nodes; ++i) {
        new (&context->nodes[i]) GmscSceneNode{};
        context->nodes[i].flags = kGmscFlagFree;
    }
    return context;
}

// Frees the pools and the context only. Scene images belong to the caller and are freed with
// gmsc_scene_free_image.
void gmsc_scene_destroy(GmscSceneContext* context) {
    if (context == nullptr) {
        return;
    }
    MemFree(context->nodes);
    MemFree(context->slots);
    MemFree(context);
}

GmscSceneImage* gmsc_scene_parse_image(const void* image, uint32_t size) {
    if (image == nullptr || size < 4) {
        return nullptr;
    }
    const auto* data = static_cast<const uint8_t*>(image);
    float version;
    std::memcpy(&version, data, 4);
    // Without a version the first word is the scene count, and a small integer read as a float is
    // far below 1.0: 12 reads as about 1.7e-44. Written as a negation, the test also takes a NaN
    // as versioned.
    const bool versioned = !(version < 1.0f);
    const uint32_t countsAt = versioned ? 1 : 0;
    const uint32_t countWords = versioned ? 6 : 5;  // C P Q R S (T)
    const uint32_t descWords = (versioned && version == 1.01f) ? 13 : 6;
    // The scene offsets start at byte 28 in a versioned image (7 words before them) and at byte 20
    // otherwise.
    const uint64_t offsetsAt = 4ull * (countsAt + countWords);
    if (offsetsAt > size) {
        return nullptr;
    }
    uint64_t c[6] = {};
    for (uint32_t i = 0; i < countWords; ++i) {
        c[i] = LeU32(data, 4ull * (countsAt + i));
    }
    const uint64_t scenes = c[0], p = c[1], q = c[2], r = c[3], s = c[4], t = c[5];
    // The scene count is kept as int32, so it has to fit one, and the whole offset table must lie
    // in the data.
    if (scenes > 0x7FFFFFFF || offsetsAt + 4 * scenes > size) {
        return nullptr;
    }
    // Work arrays in order: Q Q R R P P S Q Q R R P P, then (versioned) T.
    const uint64_t arrayWords[14] = {q, q, r, r, p, p, s, q, q, r, r, p, p, t};
    // Summed in 64 bits, so fourteen 32-bit counts cannot wrap before the size limit is tested.
    uint64_t workWords = 0;
    for (uint64_t w : arrayWords) {
        workWords += w;
    }
    const uint64_t bytes =
        sizeof(GmscSceneImage) + scenes * sizeof(GmscSceneBlock*) + 4 * workWords;
    if (p > 0x7FFFFFFF || bytes > kMaxAlloc) {
        return nullptr;
    }
    void* memory = MemAlloc(static_cast<size_t>(bytes), kSourceTag, __LINE__);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* parsed = new (memory) GmscSceneImage{};
    parsed->counts[0] = static_cast<int32_t>(scenes);
    parsed->counts[1] = static_cast<int32_t>(p);
    uint8_t* cursor = static_cast<uint8_t*>(memory) + sizeof(GmscSceneImage);
    // Points into the image itself, so a parsed image must not be moved or copied to another
    // address.
    parsed->header[0] = parsed->counts;
    parsed->header[1] = cursor;
    auto** table = reinterpret_cast<GmscSceneBlock**>(cursor);
    cursor += scenes * sizeof(GmscSceneBlock*);
    // The work arrays are only reserved here; no values are written to them. Header word 15 stays
    // null.
    for (int i = 0; i < 13; ++i) {
        parsed->header[2 + i] = cursor;
        cursor += 4 * arrayWords[i];
    }
    // Without a version T is 0, so this points at the end of the allocation and has nothing to
    // read.
    parsed->header[16] = cursor;
    for (uint64_t i = 0; i < scenes; ++i) {
        table[i] = nullptr;
    }
    for (uint64_t i = 0; i < scenes; ++i) {
        // Scene offsets count from the start of the image, not from the offset table.
        const uint32_t offset = LeU32(data, offsetsAt + 4 * i);
        table[i] = ParseScene(data, size, offset, descWords);
        if (table[i] == nullptr) {
            // Only the `i` scenes parsed before this one have blocks to free.
            FreeImage(parsed, static_cast<int32_t>(i));
            return nullptr;
        }
    }
    return parsed;
}

// Started slots and their nodes hold pointers into the image and its blocks, so release them
// before this call.
void gmsc_scene_free_image(GmscSceneImage* image) {
    if (image == nullptr) {
        return;
    }
    FreeImage(image, image->counts[0]);
}

int32_t gmsc_scene_image_count(const GmscSceneImage* image) {
    return image != nullptr ? static_cast<const int32_t*>(image->header[0])[0] : 0;
}

const GmscSceneBlock* gmsc_scene_image_block(const GmscSceneImage* image, int32_t scene) {
    // A null image has a count of 0, so every scene number fails here and the table is not
    // touched.
    if (scene < 0 || scene >= gmsc_scene_image_count(image)) {
        return nullptr;
    }
    return SceneTable(image)[scene];
}

// Claims the slot at once by clearing its free flag. The null firstNode lets a release before any
// start find no nodes to walk.
GmscScriptSlot* gmsc_scene_alloc_slot(GmscSceneContext* context) {
    if (context == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < context->slotCount; ++i) {
        GmscScriptSlot* slot = &context->slots[i];
        if (SlotFree(*slot)) {
            slot->flags = 0;
            slot->firstNode = nullptr;
            return slot;
        }
    }
    return nullptr;
}

// Finds a free node but does not claim it: a second call returns the same node until the caller
// clears its free flag.
GmscSceneNode* gmsc_scene_alloc_node(GmscSceneContext* context) {
    if (context == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < context->nodeCount; ++i) {
        if ((context->nodes[i].flags & kGmscFlagFree) != 0) {
            return &context->nodes[i];
        }
    }
    return nullptr;
}

GmscScriptSlot* gmsc_scene_start(GmscSceneContext* context, const GmscSceneImage* image,
                                 int32_t scene, GmscScriptSlot* slot) {
    const GmscSceneBlock* block = gmsc_scene_image_block(image, scene);
    if (context == nullptr || block == nullptr) {
        return nullptr;
    }
    // A slot passed in is used without a check that it is free. Its old nodes must be released
    // first, because firstNode is overwritten below. A slot found here is not marked until the
    // nodes are known to suffice, so a failed start leaves it free.
    if (slot == nullptr) {
        for (int32_t i = 0; i < context->slotCount && slot == nullptr; ++i) {
            if (SlotFree(context->slots[i])) {
                slot = &context->slots[i];
            }
        }
        if (slot == nullptr) {
            return nullptr;
        }
    }
    // Take nothing unless every node of the scene can be had.
    const int32_t needed = EntryCount(block);
    // Stops counting once enough are found. With this check passed, gmsc_scene_alloc_node finds a
    // node for every entry in the loop below.
    int32_t free = 0;
    for (int32_t i = 0; i < context->nodeCount && free < needed; ++i) {
        if ((context->nodes[i].flags & kGmscFlagFree) != 0) {
            ++free;
        }
    }
    if (free < needed) {
        return nullptr;
    }
    slot->flags = 0;
    slot->sceneNumber = scene;
    slot->firstNode = nullptr;
    slot->channel = GmscChannel{};
    // Copies pointers, not the data behind them, so the image must outlive the slot's use. `image`
    // is not null here, since a block was found in it.
    std::memcpy(slot->header, image->header, sizeof(slot->header));
    slot->status = 0;
    GmscSceneNode* previous = nullptr;
    for (int32_t e = 0; e < needed; ++e) {
        const GmscNodeEntry& entry = block->entries[e];
        GmscSceneNode* node = gmsc_scene_alloc_node(context);
        // Nodes are linked in entry order, the first from the slot and each later one from its
        // predecessor.
        if (previous == nullptr) {
            slot->firstNode = node;
        } else {
            previous->next = node;
        }
        node->context = context;
        node->slot = slot;
        // Clearing the free flag is the claim; without it the next pass would be given this same
        // node again.
        node->flags = (node->flags & ~kGmscFlagFree) | kGmscFlagInUse;
        node->sceneNumber = scene;
        node->actorId = 0;
        for (int32_t& w : node->work) {
            w = 0;
        }
        for (int32_t c = 0; c < kGmscNodeChannels; ++c) {
            const int32_t kind = KindOfChannel(c);
            GmscChannel& ch = node->channels[c];
            ch = GmscChannel{};
            // A kind without streams leaves both pointers null, which marks the channel as having
            // no stream.
            ch.start = ch.position = StreamOf(entry, kind, entry.index[c]);
        }
        previous = node;
    }
    // A reused node may still hold an old `next`, so the last one needs the end mark. A scene
    // without nodes keeps a null firstNode, which GmscNodeListStops also accepts.
    if (previous != nullptr) {
        previous->next = GmscNodeListEnd();
    }
    return slot;
}

// Releasing null or a slot that is already free does nothing, so nodes since given to another slot
// are not freed by a repeat call.
void gmsc_scene_release_slot(GmscScriptSlot* slot) {
    if (slot == nullptr || SlotFree(*slot)) {
        return;
    }
    slot->flags = kGmscFlagFree;
    // The walk can go on after a node is marked free because its `next` is left as it was.
    for (GmscSceneNode* node = slot->firstNode; !GmscNodeListStops(node); node = node->next) {
        node->flags = kGmscFlagFree;
        for (GmscChannel& ch : node->channels) {
            ch.state = 0;
        }
    }
}

// Checks every offset before the first write, so a refused binary is unchanged. Run it once per
// loaded binary: afterwards the fields hold addresses, no longer offsets.
void* gmsc_scnb_fixup(void* binary, uint32_t size) {
    constexpr uint32_t kHeaderBytes = 36;
    constexpr uint32_t kEntryBytes = 12;
    // The results are 32-bit guest addresses, so the whole binary has to lie in guest memory.
    if (binary == nullptr || size < kHeaderBytes || !guest::contains(binary, size)) {
        return nullptr;
    }
    auto* data = static_cast<uint8_t*>(binary);
    if (LeU32(data, 0) != kGmscScnbMagic || LeU32(data, 4) != kGmscScnbVersion) {
        return nullptr;
    }
    const uint64_t count = LeU32(data, 12);
    const uint64_t table = LeU32(data, 16);
    // Every offset must lie inside the binary (or at its end), the entries after the header.
    if (LeU32(data, 24) > size || LeU32(data, 32) > size || table > size) {
        return nullptr;
    }
    // In 64 bits a count of 0x20000000 needs 0x180000000 bytes and is refused; in 32 bits it would
    // wrap to 0x80000000. With no entries the table offset only has to be within the size.
    if (count != 0 && (table < kHeaderBytes || table + count * kEntryBytes > size)) {
        return nullptr;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t entry = table + i * kEntryBytes;
        // The second and third words of an entry are offsets; the first is neither checked nor
        // changed.
        if (LeU32(data, entry + 4) > size || LeU32(data, entry + 8) > size) {
            return nullptr;
        }
    }
    const uint32_t base = guest::toGuest(binary);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t entry = table + i * kEntryBytes;
        // Offset 0x40 in a binary at guest address 0x500000 becomes 0x500040. An offset of 0
        // becomes the base address, not null.
        WriteU32(data, entry + 4, base + LeU32(data, entry + 4));
        WriteU32(data, entry + 8, base + LeU32(data, entry + 8));
    }
    // `table` still holds the offset read before any write, so the loop above and this line both
    // start from the unchanged value.
    WriteU32(data, 16, base + static_cast<uint32_t>(table));
    WriteU32(data, 24, base + LeU32(data, 24));
    WriteU32(data, 32, base + LeU32(data, 32));
    return binary;
}
