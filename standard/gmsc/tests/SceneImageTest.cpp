/*
 * Checks how scene images are parsed, started and released, and how SCNB binaries have their
 * offsets turned into addresses in place. SceneOf describes scenes whose streams carry their own
 * number, the fixtures turn them into bytes, and Parse makes an image from them. Starting a scene
 * takes a script slot and a run of nodes from the context's shared pools, and releasing the slot
 * gives both back. The refusal tests damage or shorten good bytes, then compare free heap totals
 * or raw memory to show that a refused call left nothing behind.
 */
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/gmsc/gmsc_scene.h"
#include "standard/gmsc/tests/GmscTestSupport.h"

namespace {

using stdfix::SceneImageVersion;
using stdfix::ScriptKind;
using SceneImage = GmscTest;

// Describes a scene with one game-AI stream, one object stream per node and the given number of
// human streams. Each object or human stream begins with a number of its own, so a test can tell
// which stream a channel was given.
stdfix::SceneDesc SceneOf(int nodes, int humans) {
    stdfix::SceneDesc scene;
    scene.gameAi = {stdfix::sceneScript(ScriptKind::GameAi, "WAIT 5 END")};
    for (int i = 0; i < nodes; ++i) {
        scene.object.push_back(
            stdfix::sceneScript(ScriptKind::Object, "ID " + std::to_string(i + 1) + " WAIT 5 END"));
    }
    for (int i = 0; i < humans; ++i) {
        scene.human.push_back(
            stdfix::sceneScript(ScriptKind::Human, "SETLOD " + std::to_string(i) + " END"));
    }
    scene.nodes.resize(static_cast<size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        scene.nodes[static_cast<size_t>(i)].object = i;
        for (int j = 0; j < 8; ++j) {
            // Spreads the streams over the eight human channels: node 1, channel 4 of three
            // streams gets (1 + 4) % 3 = 2. Without human streams the index is 0, which also
            // avoids a remainder by zero.
            scene.nodes[static_cast<size_t>(i)].human[static_cast<size_t>(j)] =
                humans > 0 ? (i + j) % humans : 0;
        }
    }
    return scene;
}

TEST_F(SceneImage, AnIntegerFirstWordIsTheUnversionedLayout) {
    stdfix::SceneImageDesc desc;
    desc.version = SceneImageVersion::Unversioned;
    desc.scenes = {SceneOf(1, 0), SceneOf(2, 0), SceneOf(3, 0)};
    const stdfix::Bytes bytes = stdfix::sceneImage(desc);
    // Here the scene count is the very first word; in the versioned image damaged further down it
    // sits at byte 4.
    ASSERT_EQ(stdfix::getU32(bytes, 0), 3u);
    GmscSceneImage* image = Parse(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(gmsc_scene_image_count(image), 3);
    for (int32_t s = 0; s < 3; ++s) {
        const GmscSceneBlock* block = gmsc_scene_image_block(image, s);
        ASSERT_NE(block, nullptr);
        // Scene s was described with s + 1 nodes and one object stream for each, so this count
        // tells the scenes apart.
        EXPECT_EQ(block->counts[2], s + 1);
        // Scene s's offset is word 5 + s; its first node's object stream starts "ID 1".
        EXPECT_EQ(stdfix::getU32(bytes, stdfix::getU32(bytes, 4u * (5u + s)) + 8), s + 1u);
        // Kind 2 holds the object streams; word 0 of a stream is the command and word 1 its
        // operand, here the 1 of "ID 1".
        EXPECT_EQ(block->kinds[2][0][1], 1u);
        EXPECT_EQ(block->kinds[3], nullptr);  // no human streams
    }
    EXPECT_EQ(gmsc_scene_image_block(image, 3), nullptr);
}

TEST_F(SceneImage, HumanIndicesByVersion) {
    struct Case {
        SceneImageVersion version;
        int humans;
    };
    // Three streams in a V100 image show that its channels all fall back to stream 0 although
    // others exist; the last case has no stream to fall back to.
    const Case cases[] = {{SceneImageVersion::V100, 3},
                          {SceneImageVersion::Unversioned, 2},
                          {SceneImageVersion::V101, 3},
                          {SceneImageVersion::V100, 0}};
    for (const Case& c : cases) {
        stdfix::SceneImageDesc desc;
        desc.version = c.version;
        desc.scenes = {SceneOf(3, c.humans)};
        GmscSceneImage* image = Parse(stdfix::sceneImage(desc));
        ASSERT_NE(image, nullptr);
        GmscScriptSlot* slot = gmsc_scene_start(Context(), image, 0, nullptr);
        ASSERT_NE(slot, nullptr);
        int node = 0;
        // The list does not end in null, so the walk has to ask GmscNodeListStops before it reads
        // a node.
        for (GmscSceneNode* n = slot->firstNode; !GmscNodeListStops(n); n = n->next, ++node) {
            for (int j = 0; j < 8; ++j) {
                const GmscChannel& ch = n->channels[kGmscChHuman + j];
                if (c.humans == 0) {
                    EXPECT_EQ(ch.start, nullptr);
                    continue;
                }
                // Human stream k begins SETLOD k; only 1.01 images carry per-channel indices.
                const uint32_t stream =
                    c.version == SceneImageVersion::V101 ? (node + j) % c.humans : 0;
                ASSERT_NE(ch.start, nullptr);
                // 14 is the command word of SETLOD and the next word its operand, which names the
                // stream. In the 1.01 case node 2, channel 6 expects (2 + 6) % 3 = 2.
                EXPECT_EQ(ch.start[0], 14u);
                EXPECT_EQ(ch.start[1], stream);
                EXPECT_EQ(ch.state, 0);  // idle until rewound
            }
        }
        EXPECT_EQ(node, 3);
        gmsc_scene_rewind(slot);
        // Rewinding sets the whole top byte of the status when the human channels have streams,
        // and leaves it zero when they have none.
        EXPECT_EQ(slot->status & 0xFF000000u, c.humans > 0 ? 0xFF000000u : 0u);
        // The context has only two slots, so without this release the third case would find none
        // free.
        gmsc_scene_release_slot(slot);
    }
}

TEST_F(SceneImage, AStartThatLacksNodesLeavesThePoolsAsTheyWere) {
    stdfix::SceneImageDesc desc;
    // The pool holds 76 nodes, so one scene of 40 leaves 36 and a second cannot fit.
    desc.scenes = {SceneOf(40, 1)};
    GmscSceneImage* image = Parse(stdfix::sceneImage(desc));
    ASSERT_NE(image, nullptr);
    GmscScriptSlot* first = gmsc_scene_start(Context(), image, 0, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &Context()->slots[0]);
    EXPECT_EQ(FreeNodes(Context()), 36);
    // A copy of the whole pool and of the other slot, since an unchanged free count alone would
    // not reveal altered links or fields.
    std::vector<GmscSceneNode> before(Context()->nodes, Context()->nodes + 76);
    const GmscScriptSlot other = Context()->slots[1];
    // Tried both ways: with null the start picks a slot itself, with an address it uses the one
    // given. Either way a slot is free and only the nodes are lacking.
    EXPECT_EQ(gmsc_scene_start(Context(), image, 0, nullptr), nullptr);
    EXPECT_EQ(gmsc_scene_start(Context(), image, 0, &Context()->slots[1]), nullptr);
    EXPECT_EQ(std::memcmp(before.data(), Context()->nodes, sizeof(GmscSceneNode) * 76), 0);
    EXPECT_EQ(std::memcmp(&other, &Context()->slots[1], sizeof(other)), 0);
    // A scene number outside the image takes nothing either.
    EXPECT_EQ(gmsc_scene_start(Context(), image, 1, nullptr), nullptr);
    EXPECT_EQ(gmsc_scene_start(Context(), image, -1, nullptr), nullptr);
    EXPECT_EQ(FreeNodes(Context()), 36);
    // Once the first is released both fit.
    gmsc_scene_release_slot(first);
    EXPECT_EQ(FreeNodes(Context()), 76);
    EXPECT_NE(gmsc_scene_start(Context(), image, 0, nullptr), nullptr);
    EXPECT_EQ(gmsc_scene_alloc_slot(Context()), &Context()->slots[1]);
    // Slot 0 went to the scene and slot 1 to the call above, so nothing is left to hand out.
    EXPECT_EQ(gmsc_scene_alloc_slot(Context()), nullptr);
}

TEST_F(SceneImage, NodesAreLinkedAndEndWithAllOnes) {
    stdfix::SceneImageDesc desc;
    desc.scenes = {SceneOf(3, 1), SceneOf(0, 0)};
    GmscSceneImage* image = Parse(stdfix::sceneImage(desc));
    ASSERT_NE(image, nullptr);
    GmscScriptSlot* slot = gmsc_scene_start(Context(), image, 0, nullptr);
    ASSERT_NE(slot, nullptr);
    GmscSceneNode* n = slot->firstNode;
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(GmscNodeListStops(n));
        // A fresh pool hands out its nodes in index order, starting at 0.
        EXPECT_EQ(n, &Context()->nodes[i]);
        EXPECT_EQ(n->flags, kGmscFlagInUse);
        EXPECT_EQ(n->slot, slot);
        EXPECT_EQ(n->context, Context());
        n = n->next;
    }
    // The last node's next is the end marker, not null.
    EXPECT_EQ(n, GmscNodeListEnd());
    gmsc_scene_release_slot(slot);
    EXPECT_EQ(slot->flags, kGmscFlagFree);
    EXPECT_EQ(Context()->nodes[0].flags, kGmscFlagFree);
    // A scene without nodes gives an empty list.
    slot = gmsc_scene_start(Context(), image, 1, nullptr);
    ASSERT_NE(slot, nullptr);
    // For an empty scene firstNode is itself a stopping value, so the usual walk needs no special
    // case.
    EXPECT_TRUE(GmscNodeListStops(slot->firstNode));
    gmsc_scene_rewind(slot);
    EXPECT_EQ(slot->status, 0u);
}

// Images whose counts, offsets, lengths or indices leave the data are refused whole.
TEST_F(SceneImage, ParseRefusesWhatLeavesTheData) {
    stdfix::SceneImageDesc desc;
    desc.p = 2;
    desc.q = 3;
    desc.scenes = {SceneOf(2, 2), SceneOf(1, 1)};
    const stdfix::Bytes good = stdfix::sceneImage(desc);
    // The byte offset of the second scene's record. That scene has three streams, so three length
    // words follow at byte 16 and the node's indices start at 16 + 4 * 3 = 28, with the object
    // index at 44 and the first human index at 48.
    const uint32_t record1 = stdfix::sceneImageRecordOffset(good, SceneImageVersion::V101, 1);
    const uint32_t freeBefore = MemRootHeap(kHeapInstance)->FreeTotal();
    ASSERT_NE(Parse(good), nullptr);
    // The good image stays allocated, so this total, not freeBefore, is the baseline for the
    // refusals below.
    const uint32_t freeAfterGood = MemRootHeap(kHeapInstance)->FreeTotal();
    EXPECT_LT(freeAfterGood, freeBefore);
    struct Damage {
        const char* what;
        uint32_t at;
        uint32_t value;
    };
    // Each entry overwrites one word of a good image. The indices are just or far outside a scene
    // with one stream of each kind, and a count of 0x40000000 times four bytes wraps to 0 in 32
    // bits, so a size worked out that way would look small enough.
    const Damage damages[] = {
        {"scene count", 4, 1000},
        {"scene count all ones", 4, 0xFFFFFFFFu},
        {"offset past the end", 28, static_cast<uint32_t>(good.size())},
        {"offset of the last words", 32, static_cast<uint32_t>(good.size()) - 8},
        {"node count", record1 + 8, 0x40000000u},
        {"stream length", record1 + 16, 0x3FFFFFFFu},
        {"game-AI index", record1 + 16 + 4 * 3, 1},
        {"object index", record1 + 16 + 4 * 3 + 16, 7},
        {"human index", record1 + 16 + 4 * 3 + 20, 0xFFFFFFFFu},
        {"work array count", 8, 0x40000000u},
    };
    for (const Damage& d : damages) {
        stdfix::Bytes bad = good;
        stdfix::putU32(bad, d.at, d.value);
        EXPECT_EQ(gmsc_scene_parse_image(bad.data(), static_cast<uint32_t>(bad.size())), nullptr)
            << d.what;
        // Damage in the second scene also has to give back whatever was taken for the first.
        EXPECT_EQ(MemRootHeap(kHeapInstance)->FreeTotal(), freeAfterGood) << d.what;
    }
    // Steps of three also give lengths that are not whole words; the full size itself is never
    // tried.
    for (uint32_t size = 0; size < good.size(); size += 3) {
        EXPECT_EQ(gmsc_scene_parse_image(good.data(), size), nullptr) << size;
    }
    EXPECT_EQ(MemRootHeap(kHeapInstance)->FreeTotal(), freeAfterGood);
    EXPECT_EQ(gmsc_scene_parse_image(nullptr, 100), nullptr);
}

TEST_F(SceneImage, AFailedAllocationLeavesNothingAllocated) {
    stdfix::SceneImageDesc desc;
    desc.scenes = {SceneOf(4, 2), SceneOf(4, 2), SceneOf(4, 2)};
    const stdfix::Bytes bytes = stdfix::sceneImage(desc);
    // A heap that holds the header and some scene blocks but not all.
    void* memory = MemRootHeap(kHeapInstance)->Alloc(0x4000, 64);
    ASSERT_NE(memory, nullptr);
    bool fitted = false;
    int refusals = 0;
    // The heap grows by 0x40 bytes a turn until the image fits, so the allocation that fails moves
    // further into the parse as the sizes go up.
    for (uint32_t size = 0x100; size < 0x4000 && !fitted; size += 0x40) {
        CHeap small;
        small.Init(MemRootHeap(kHeapInstance), "small", 9, memory, size, 16);
        const uint32_t before = small.FreeTotal();
        // The parser takes no heap argument, so the small heap is made current for it.
        MemPushHeap(&small);
        GmscSceneImage* image =
            gmsc_scene_parse_image(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (image == nullptr) {
            EXPECT_EQ(small.FreeTotal(), before) << size;
            ++refusals;
        } else {
            // Freeing the parsed image has to restore the total as well, not just a refused parse.
            gmsc_scene_free_image(image);
            EXPECT_EQ(small.FreeTotal(), before) << size;
            fitted = true;
        }
        MemPopHeap();
        // The next turn builds a new heap over the same block, so this one is ended first; the
        // block itself is freed after the loop.
        small.Term();
    }
    EXPECT_TRUE(fitted);
    EXPECT_GT(refusals, 3);  // some with the header and a few scenes taken
    MemFree(memory);
}

TEST_F(SceneImage, ScnbFixupTurnsOffsetsIntoAddresses) {
    stdfix::ScnbDesc desc;
    // The header takes 36 bytes and each entry 12, so two entries end at 36 + 24 = 60, where this
    // offset points.
    desc.offset6 = 60;
    desc.offset8 = 64;
    desc.entries = {{7, 70, 80}, {8, 90, 100}};
    desc.payload = 80;
    const stdfix::Bytes bytes = stdfix::scnbBinary(desc);
    void* binary = Guest(bytes);
    // The fixed-up words are 32-bit guest addresses, so the expected values are built from the
    // binary's guest address and not from the host pointer.
    const uint32_t base = guest::toGuest(binary);
    ASSERT_EQ(gmsc_scnb_fixup(binary, static_cast<uint32_t>(bytes.size())), binary);
    const auto* w = static_cast<const uint32_t*>(binary);
    EXPECT_EQ(w[2], 0u);
    EXPECT_EQ(w[3], 2u);
    EXPECT_EQ(w[4], base + 36);
    EXPECT_EQ(w[6], base + 60);
    EXPECT_EQ(w[8], base + 64);
    // An entry's first word is kept as it is; its other two are offsets and gain the base.
    EXPECT_EQ(w[9], 7u);
    EXPECT_EQ(w[10], base + 70);
    EXPECT_EQ(w[11], base + 80);
    EXPECT_EQ(w[12], 8u);
    EXPECT_EQ(w[13], base + 90);
    EXPECT_EQ(w[14], base + 100);
}

TEST_F(SceneImage, ScnbFixupRefusesAndChangesNothing) {
    stdfix::ScnbDesc desc;
    desc.offset6 = 60;
    desc.offset8 = 64;
    desc.entries = {{7, 70, 80}};
    const stdfix::Bytes good = stdfix::scnbBinary(desc);
    std::vector<stdfix::Bytes> bad;
    // Flipping each of the 32 bits in turn shows that the word at byte 4 has to match in full.
    for (int bit = 0; bit < 32; ++bit) {
        stdfix::Bytes b = good;
        stdfix::putU32(b, 4, 0x09070101u ^ (1u << bit));
        bad.push_back(b);
    }
    // Pairs of a byte offset and the value written there. With a single entry starting at byte 36,
    // its two offsets lie at bytes 40 and 44.
    const std::pair<uint32_t, uint32_t> damages[] = {
        {0, 0x424E4354},                               // magic
        {12, 0x20000000},                              // entry count
        {16, 0xFFFFFFF0u},                             // entry table offset
        {16, 8},                                       // entry table inside the header
        {24, static_cast<uint32_t>(good.size()) + 1},  // word 6
        {32, 0x80000000u},                             // word 8
        {40, static_cast<uint32_t>(good.size()) + 4},  // entry offset at byte 4
        {44, 0xFFFFFFFFu},                             // entry offset at byte 8
    };
    for (const auto& [at, value] : damages) {
        stdfix::Bytes b = good;
        stdfix::putU32(b, at, value);
        bad.push_back(b);
    }
    for (size_t i = 0; i < bad.size(); ++i) {
        void* binary = Guest(bad[i]);
        EXPECT_EQ(gmsc_scnb_fixup(binary, static_cast<uint32_t>(bad[i].size())), nullptr) << i;
        // The bad word may come after good ones, as at byte 44, so everything has to be checked
        // before the first offset is rewritten in place.
        EXPECT_EQ(std::memcmp(binary, bad[i].data(), bad[i].size()), 0) << i;
    }
    void* binary = Guest(good);
    // 35 is one byte short of the header and 47 one short of the header with its single entry, 36
    // + 12 = 48.
    EXPECT_EQ(gmsc_scnb_fixup(binary, 35), nullptr);
    EXPECT_EQ(gmsc_scnb_fixup(binary, 47), nullptr);  // the entry does not fit
    EXPECT_EQ(gmsc_scnb_fixup(nullptr, 100), nullptr);
    // The same binary went through both short calls, so this shows that neither rewrote a word.
    EXPECT_EQ(std::memcmp(binary, good.data(), good.size()), 0);
}

}  // namespace
