#include "tarn/sv/layers/QzPackage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/layers/QzLink.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

using namespace tarnfix;

namespace {

// Package images live in guest memory, as the game's heaps give them.
GuestBuffer* g_arena = nullptr;
size_t g_used = 0;
void* arenaAlloc(uint32_t size) {
    const size_t at = (g_used + 15) & ~size_t(15);
    if (at + size > g_arena->size())
        return nullptr;
    g_used = at + size;
    return g_arena->data() + at;
}
void arenaFree(void*) {}

class QzPackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        arena_ = std::make_unique<GuestBuffer>(size_t(1) << 20);
        g_arena = arena_.get();
        g_used = 0;
        static const QzPackageAllocator a = {&arenaAlloc, &arenaFree};
        QzPackageSetAllocator(&a);
    }
    void TearDown() override {
        QzPackageSetAllocator(nullptr);
        g_arena = nullptr;
    }
    std::unique_ptr<GuestBuffer> arena_;
};

// A package that records the order it is asked to create objects in; object "r0" fails. Its
// links are bare links; it remembers the parent each was given.
class ScenePackage : public QzPackage {
  public:
    using QzPackage::QzPackage;
    ~ScenePackage() override {
        for (QzLink* l : links)
            delete l;
    }
    std::vector<std::string> order;
    std::vector<QzLink*> links;
    std::vector<QzLink*> parents;
    std::vector<std::string> destroyed;
    int records = 0;

  protected:
    uint64_t CreateObject(QzObjectRecord* r) override {
        const std::string name = GetText(r->name);
        order.push_back(name);
        return name == "r0" ? 0 : 0x100000000ull + order.size();
    }
    void DestroyObject(QzObjectRecord* r) override { destroyed.push_back(GetText(r->name)); }
    void CreateRecord(QzPackageItem*) override { ++records; }
    void ReleaseRecord(QzPackageItem*) override { --records; }
    QzLink* CreateLink(QzLink* parent) override {
        links.push_back(new QzLink(this));
        parents.push_back(parent);
        return links.back();
    }
    void DeleteLink(QzLink* link) override {
        std::erase(links, link);
        delete link;
    }
};

TEST_F(QzPackageTest, ReadsTheRecordTableOfARelocatedImage) {
    const Bytes file = buildQze({QzeRecordBuilder("BmQzCountryInfo", 8).i32(0, 2),
                                 QzeRecordBuilder("BmQzAceInfo", 20).text(4, "Name").i16(16, 7)});
    GuestBuffer in(file);
    ScenePackage p(in.data(), file.size());
    ASSERT_NE(p.GetRoot(), nullptr);
    ASSERT_EQ(p.GetItemCount(), 2u);
    EXPECT_STREQ(p.GetItemTypeName(p.GetItem(0)), "BmQzCountryInfo");
    EXPECT_STREQ(p.GetItemTypeName(p.GetItem(1)), "BmQzAceInfo");
    const auto* ace = static_cast<const uint8_t*>(p.GetItemRecord(p.GetItem(1), 20));
    ASSERT_NE(ace, nullptr);
    uint32_t name;
    std::memcpy(&name, ace + 4, 4);
    EXPECT_STREQ(static_cast<const char*>(guest::toHost(name)), "Name");
    // The image is the package's own: the file may go.
    EXPECT_FALSE(p.GetImage() >= in.data() && p.GetImage() < in.data() + in.size());
    EXPECT_EQ(p.GetItem(2), nullptr);
    EXPECT_EQ(p.GetItemRecord(p.GetItem(0), 1u << 20), nullptr);  // not inside the image
}

TEST_F(QzPackageTest, DamagedFilesGiveAnEmptyPackage) {
    const Bytes good = buildQze({QzeRecordBuilder("BmQzCountryInfo", 8)});
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut", Bytes(good.begin(), good.begin() + 40)},
        {"not QZEN",
         [&] {
             Bytes b = good;
             std::memcpy(b.data(), "QZEX", 4);
             return b;
         }()},
        {"no QZEC", build(Chunk{"QZEN", {}, {Chunk{"QZEX", Bytes(8, 0), {}}}})},
        {"child off a word boundary",
         [&] {
             // A 16-byte-header child with 2 bytes of data: its sibling starts at byte 18.
             Bytes own(36, 0);
             std::memcpy(own.data(), "ITEM", 4);
             own[4] = 2;
             own[8] = 16;
             std::memcpy(own.data() + 18, "ITEM", 4);
             own[26] = 16;
             Chunk qzec{"QZEC", own, {}};
             qzec.version = 0;
             return build(Chunk{"QZEN", {}, {qzec}});
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuestBuffer in(c.bytes);
        ScenePackage p(in.data(), c.bytes.size());
        EXPECT_EQ(p.GetRoot(), nullptr);
        EXPECT_EQ(p.GetItemCount(), 0u);
    }
}

// Own data of `n` bytes counting up from `first`.
Bytes counting(size_t n, uint8_t first) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(first + i);
    return b;
}

const SvChunkHeader* chunkAt(const QzPackage& p, uint32_t at) {
    return reinterpret_cast<const SvChunkHeader*>(p.GetImage() + at);
}

TEST_F(QzPackageTest, ImageOfAnEndOnlyChildListIsHeadersOwnDataAndThreeEnds) {
    // QZEN own data 8 bytes, QZEC own data 12 bytes, child list only "EOFC".
    Chunk qzec{"QZEC", counting(12, 1), {Chunk{"EOFC", {}, {}}}};
    const Bytes file = build(Chunk{"QZEN", counting(8, 100), {qzec}});
    GuestBuffer in(file);
    ScenePackage p(in.data(), file.size());
    ASSERT_NE(p.GetImage(), nullptr);
    EXPECT_EQ(p.GetImageSize(), 32u + 8 + 32 + 12 + 96);
    EXPECT_EQ(std::memcmp(p.GetImage() + 32, counting(8, 100).data(), 8), 0);
    EXPECT_EQ(std::memcmp(p.GetImage() + 72, counting(12, 1).data(), 12), 0);
    ASSERT_NE(p.GetRoot(), nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(p.GetRoot()), p.GetImage() + 72);
    // Sizes of the copy: QZEC 12 + 32, QZEN 8 + 32 + 44 + 32.
    EXPECT_EQ(chunkAt(p, 40)->size, 44u);
    EXPECT_EQ(chunkAt(p, 0)->size, 116u);
    for (uint32_t at : {84u, 116u, 148u}) {
        EXPECT_TRUE(SvChunkIsTag(chunkAt(p, at), "EOFC")) << at;
        EXPECT_EQ(chunkAt(p, at)->dataOffset, 32u) << at;
        EXPECT_EQ(chunkAt(p, at)->size, 0u) << at;
    }
}

TEST_F(QzPackageTest, ChildrenAreCopiedWithoutTheirOwnChildren) {
    // QZEC children: A (8 bytes, with a child B of 4 bytes), then C (4 bytes).
    Chunk a{"AAAA", counting(8, 10), {Chunk{"BBBB", counting(4, 20), {}}}};
    Chunk c{"CCCC", counting(4, 30), {}};
    Chunk qzec{"QZEC", counting(16, 1), {a, c}};
    const Bytes file = build(Chunk{"QZEN", {}, {qzec}});
    GuestBuffer in(file);
    ScenePackage p(in.data(), file.size());
    ASSERT_NE(p.GetSceneChunk(), nullptr);
    EXPECT_EQ(p.GetImageSize(), 32u + 0 + 32 + 16 + (32 + 8) + (32 + 4) + 96);
    auto* copy = SvChunkFirstChild(p.GetSceneChunk());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(SvChunkIsTag(copy, "AAAA"));
    EXPECT_EQ(copy->size, 8u);  // the copied length, not the file's 8 + 4 + 64
    EXPECT_EQ(SvChunkFirstChild(copy), nullptr);
    EXPECT_EQ(std::memcmp(SvChunkOwnData(copy), counting(8, 10).data(), 8), 0);
    auto* next = SvChunkNextSibling(copy);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(SvChunkIsTag(next, "CCCC"));
    EXPECT_EQ(std::memcmp(SvChunkOwnData(next), counting(4, 30).data(), 4), 0);
    EXPECT_TRUE(SvChunkIsTag(SvChunkNextSibling(next), "EOFC"));
}

TEST_F(QzPackageTest, OnlyTheLastByteOrderTableApplies) {
    // ENRS data: word 1 the block count, blocks from byte 16. Each reverses one 32-bit word of
    // the QZEC own data: the first at +0, the second at +4.
    auto enrs = [](uint8_t at) {
        Bytes d(16, 0);
        d[4] = 1;
        for (uint8_t b :
             {at, uint8_t(0x01), uint8_t(0x10), uint8_t(0x01), uint8_t(0x10), uint8_t(0x01)})
            d.push_back(b);
        return Chunk{"ENRS", d, {}};
    };
    Chunk qzec{"QZEC", counting(8, 1), {enrs(0), Chunk{"XXXX", counting(4, 50), {}}, enrs(4)}};
    qzec.extraFlags = kSvChunkEndianPending;
    const Bytes file = build(Chunk{"QZEN", {}, {qzec}});
    GuestBuffer in(file);
    ScenePackage p(in.data(), file.size());
    ASSERT_NE(p.GetRoot(), nullptr);
    const auto* own = reinterpret_cast<const uint8_t*>(p.GetRoot());
    const uint8_t expect[8] = {1, 2, 3, 4, 8, 7, 6, 5};
    EXPECT_EQ(std::memcmp(own, expect, 8), 0);
    EXPECT_FALSE(p.GetSceneChunk()->flags & kSvChunkEndianPending);
    // Neither table is carried into the image.
    EXPECT_EQ(p.GetImageSize(), 32u + 32 + 8 + (32 + 4) + 96);
}

TEST_F(QzPackageTest, APreparedMarkFromTheFileLeavesRecordsUnreachable) {
    // The file claims its pointers are relocated already: they stay file offsets, which lie
    // outside the image, so nothing is read through them.
    Bytes file = buildQze({QzeRecordBuilder("BmQzCountryInfo", 8).text(0, "Name")});
    auto* qzec = reinterpret_cast<SvChunkHeader*>(file.data() + 32);
    ASSERT_TRUE(SvChunkIsTag(qzec, "QZEC"));
    qzec->flags |= kSvChunkResolved;
    GuestBuffer in(file);
    ScenePackage p(in.data(), file.size());
    ASSERT_NE(p.GetRoot(), nullptr);
    EXPECT_EQ(p.GetItemCount(), 0u);
    EXPECT_EQ(p.GetText(p.GetRootWord(1)), nullptr);
}

TEST_F(QzPackageTest, PriorityBlocksCreateTheirObjectsFirstAndOnce) {
    QzeScene desc;
    for (int32_t type : {1, 21, 1, 1, 24})
        desc.resources.push_back({type, "r" + std::to_string(desc.resources.size())});
    // Block 0 names r3 and the skipped r1; the further block an index past the table and r2.
    desc.priority = {{3, 1}};
    desc.extraPriority = {7, 2};
    desc.slots = {{0, 0, 1}, {0, 8, 0}, {0, 16, 9}};
    const Bytes file = buildQze({QzeRecordBuilder("Slots", 24)}, desc);
    GuestBuffer in(file);
    testing::internal::CaptureStdout();
    ScenePackage scene(in.data(), file.size());
    EXPECT_TRUE(scene.Begin());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(scene.order, (std::vector<std::string>{"r3", "r1", "r2", "r0"}));
    EXPECT_NE(out.find("QzScene: r0 の生成に失敗"), std::string::npos) << out;
    EXPECT_EQ(scene.GetObjectCount(), 3);
    EXPECT_EQ(QzPackage::GetHandle(scene.GetObjectRecord(3)), 0x100000001ull);
    EXPECT_EQ(QzPackage::GetHandle(scene.GetObjectRecord(1)), 0x100000002ull);
    EXPECT_EQ(QzPackage::GetHandle(scene.GetObjectRecord(0)), 0u);
    EXPECT_EQ(QzPackage::GetHandle(scene.GetObjectRecord(4)), 0u);  // type 24: left out
    EXPECT_EQ(scene.records, 1);
    // Reference slots count from the copied QZEC chunk: they hold the objects' handles, and one
    // naming an object past the table holds 0.
    const auto* rec = static_cast<const uint8_t*>(scene.GetItemRecord(scene.GetItem(0), 24));
    ASSERT_NE(rec, nullptr);
    uint64_t slot[3];
    std::memcpy(slot, rec, 24);
    EXPECT_EQ(slot[0], 0x100000002ull);
    EXPECT_EQ(slot[1], 0u);
    EXPECT_EQ(slot[2], 0u);
    // End releases the records and destroys what was made, in table order; the slots stay.
    EXPECT_TRUE(scene.End());
    EXPECT_EQ(scene.destroyed, (std::vector<std::string>{"r1", "r2", "r3"}));
    EXPECT_EQ(scene.records, 0);
    EXPECT_EQ(scene.GetObjectCount(), 0);
    EXPECT_EQ(QzPackage::GetHandle(scene.GetObjectRecord(3)), 0u);
    std::memcpy(slot, rec, 8);
    EXPECT_EQ(slot[0], 0x100000002ull);
}

TEST_F(QzPackageTest, ABeginWithoutRootDoesNothing) {
    ScenePackage scene(nullptr, 0);
    EXPECT_FALSE(scene.Begin());
    EXPECT_FALSE(scene.IsBegun());
    EXPECT_TRUE(scene.order.empty());
}

TEST_F(QzPackageTest, EntityLinksReachTheRecordsTheirEntriesName) {
    QzeScene desc;
    // Link 7 names records 1 and 0 under "Part" and, last, its type; link 8 (child of 7) names
    // record 1 and one past the record table.
    desc.entities = {{7, {{"Part", {1, 0}}, {"EnThing", {}}}},
                     {8, {{"Part", {1, 5}}, {"EnOther", {}}}, 7}};
    const Bytes file =
        buildQze({QzeRecordBuilder("A", 8).i32(0, 11), QzeRecordBuilder("B", 8).i32(0, 22)}, desc);
    GuestBuffer in(file);
    ScenePackage scene(in.data(), file.size());
    scene.Begin();
    ASSERT_EQ(scene.links.size(), 2u);
    QzLink* a = scene.FindLink(7);
    QzLink* b = scene.FindLink(8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(scene.parents[0], nullptr);
    EXPECT_EQ(scene.parents[1], a);
    EXPECT_STREQ(a->GetTypeName(), "EnThing");
    EXPECT_EQ(a->GetReferenceTotal(), 2);
    EXPECT_EQ(b->GetReferenceTotal(), 2);
    EXPECT_EQ(a->GetEntryCount("Part"), 2u);
    EXPECT_EQ(a->GetEntryCount("Missing"), 0u);
    auto word = [](const void* p) { return p ? *static_cast<const int32_t*>(p) : -1; };
    EXPECT_EQ(word(a->GetLinkedObject("Part", 0)), 22);
    EXPECT_EQ(word(a->GetLinkedObject("Part", 1)), 11);
    EXPECT_EQ(a->GetLinkedObject("Part", 2), nullptr);  // at the count
    EXPECT_EQ(a->GetLinkedObject("Missing", 0), nullptr);
    EXPECT_EQ(word(b->GetLinkedObject("Part", 0)), 22);
    EXPECT_EQ(b->GetLinkedObject("Part", 1), nullptr);  // past the record table
    // End deletes every link through the derived class.
    scene.End();
    EXPECT_TRUE(scene.links.empty());
    EXPECT_EQ(scene.GetLinkCount(), 0);
}

// Links of one bucket, parents found by the shortcuts or the search.
TEST_F(QzPackageTest, LinksChainInTheirBucketsAndFindTheirParents) {
    QzeScene desc;
    // 5, 36 and 67 share bucket 5. 36 takes the link made just before as parent, 67 finds 5 by
    // a search, 2 finds 36 and 9 finds no link 4.
    desc.entities = {{5, {{"EnA", {}}}},
                     {36, {{"EnB", {}}}, 5},
                     {67, {{"EnC", {}}}, 5},
                     {2, {{"EnD", {}}}, 36},
                     {9, {{"EnE", {}}}, 4}};
    const Bytes file = buildQze({QzeRecordBuilder("A", 4)}, desc);
    GuestBuffer in(file);
    ScenePackage scene(in.data(), file.size());
    scene.Begin();
    ASSERT_EQ(scene.links.size(), 5u);
    QzLink* l5 = scene.FindLink(5);
    QzLink* l36 = scene.FindLink(36);
    EXPECT_EQ(scene.parents, (std::vector<QzLink*>{nullptr, l5, l5, l36, nullptr}));
    EXPECT_EQ(scene.GetLinkCount(), 5);
    // The link array runs bucket by bucket: 2, then 5, 36, 67 (bucket 5), then 9.
    const uint32_t ids[5] = {2, 5, 36, 67, 9};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(scene.GetLink(i)->GetId(), ids[i]) << i;
    EXPECT_EQ(scene.GetLink(5), nullptr);
    EXPECT_EQ(scene.GetLink(-1), nullptr);
    // Taking one out closes its bucket's chain and moves the later array entries down.
    QzLink* l67 = scene.FindLink(67);
    l36->Detach();
    EXPECT_EQ(l36->GetPackage(), nullptr);
    EXPECT_EQ(scene.FindLink(36), nullptr);
    EXPECT_EQ(scene.FindLink(67), l67);
    EXPECT_EQ(scene.GetLinkCount(), 4);
    EXPECT_EQ(scene.GetLink(2)->GetId(), 67u);
    EXPECT_EQ(scene.GetLink(3)->GetId(), 9u);
    EXPECT_EQ(scene.GetLink(4), nullptr);
    // A link that joined after the array was built is not in it; taking it out still counts.
    QzLink late(&scene);
    EXPECT_EQ(late.GetId(), 0u);
    EXPECT_EQ(late.GetTypeName(), nullptr);
    EXPECT_EQ(scene.GetLinkCount(), 5);
    late.Detach();
    EXPECT_EQ(scene.GetLinkCount(), 4);
    std::erase(scene.links, l36);
    delete l36;
}

// A link made without a package has no record.
TEST(QzLink, WithoutPackage) {
    QzLink empty(nullptr);
    EXPECT_EQ(empty.GetId(), 0u);
    EXPECT_EQ(empty.GetTypeName(), nullptr);
    EXPECT_EQ(empty.GetEntryCount("x"), 0u);
    EXPECT_EQ(empty.GetLinkedObject("x", 0), nullptr);
    EXPECT_EQ(empty.visible, 1);
}

}  // namespace
