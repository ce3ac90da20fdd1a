#include "tarn/sv/layers/QzLoadBufferReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObject.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"

using namespace tarnfix;

namespace {

// The file in memory; an asynchronous read is busy for one poll.
template <class Reader>
class MemoryReader : public Reader {
  public:
    explicit MemoryReader(Bytes file) : file_(std::move(file)) {}
    ~MemoryReader() override { this->ResetReader(); }

    std::vector<std::pair<uint32_t, uint32_t>> reads;  // {position, length}
    int begins = 0, ends = 0;

  protected:
    int OpenFile(const char*, const char*) override { return open_ = 1; }
    int IsOpen() override { return open_; }
    int Read(void* buffer, uint32_t position, uint32_t length) override {
        return ReadAsync(buffer, position, length) && !(busy_ = 0);
    }
    int ReadAsync(void* buffer, uint32_t position, uint32_t length) override {
        reads.push_back({position, length});
        if (uint64_t(position) + length > file_.size())
            return 0;
        std::memcpy(buffer, file_.data() + position, length);
        busy_ = 1;
        return 1;
    }
    int IsBusy() override { return busy_ ? busy_-- : 0; }
    int HasFailed() override { return 0; }
    void Close() override { open_ = 0; }
    int32_t GetFileSize() override { return int32_t(file_.size()); }
    void OnItemBegin() override { ++begins; }
    void OnItemEnd() override { ++ends; }

  private:
    Bytes file_;
    int open_ = 0;
    int busy_ = 0;
};

// A counted object of the test: released objects are deleted.
struct Counted : SvObject {
    static inline int live = 0;
    Counted() : SvObject(Unmanaged{}) { ++live; }
    ~Counted() override { --live; }
    void Release() override {
        if (--refCount <= 0)
            delete this;
    }
};

class Surfaces : public MemoryReader<QzLoadBufferReader> {
  public:
    using MemoryReader::MemoryReader;
    std::vector<std::string> tags;
    std::vector<uint32_t> words;
    std::vector<int> answers;  // result codes to give, in turn (then 1)

  protected:
    int CreateObject(SvObject** out, SvChunkHeader* chunk, uint32_t word2) override {
        tags.emplace_back(chunk->tag, 4);
        words.push_back(word2);
        const int code = answers.empty() ? 1 : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        if (code == 1 || code == 2)
            *out = new Counted();
        return code;
    }
};

class Items : public MemoryReader<QzMmfReader> {
  public:
    using MemoryReader::MemoryReader;
    std::vector<std::string> names;
    std::vector<int> answers;

  protected:
    int ProcessItem(QzMmfItem* item, uint8_t*) override {
        names.emplace_back(item->name);
        const int code = answers.empty() ? 1 : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return code;
    }
};

Chunk leaf(const char* tag, uint32_t word2) {
    Chunk c;
    c.tag = tag;
    for (uint32_t w : {0u, 0u, word2, 0u})
        appendU32(c.own, w);
    return c;
}

// A top chunk holding the leaves, and the byte offset of its child list's "EOFC".
Bytes textureFile(int leaves, bool terminate, size_t* innerEnd = nullptr) {
    Chunk top;
    top.tag = "HTFF";
    for (int i = 0; i < leaves; ++i)
        top.children.push_back(leaf("HTSF", uint32_t(10 + i)));
    const Bytes b = build(top, terminate);
    if (innerEnd)
        *innerEnd = kHeaderSize + size_t(leaves) * (kHeaderSize + 16);
    return b;
}

template <class R>
int run(R& r, int steps = 100) {
    int n = 0;
    while (r.GetState() == QzChunkStreamReader::kStateLoading && n < steps) {
        r.Step();
        ++n;
    }
    return n;
}

TEST(QzLoadBufferReader, BufferSizesAndUnits) {
    GuestBuffer mem(256);
    const struct {
        size_t offset;
        uint32_t size, unit;
        int opens;
        uint32_t capacity, readLength;
    } cases[] = {
        {0, 64, 0, 1, 64, 64},                              // exactly 64 without a unit
        {0, 63, 0, 0, 0, 0},       {0, 100, 128, 0, 0, 0},  // below its unit
        {0, 200, 48, 1, 200, 192},                          // reads whole units
        {4, 76, 0, 1, 64, 64},  // start rounded up to 16: 12 bytes fewer
        {4, 75, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Surfaces r(textureFile(1, true));
        EXPECT_EQ(r.Open("dev", "f", mem.data() + c.offset, c.size, c.unit), c.opens) << c.size;
        EXPECT_EQ(r.GetCapacity(), c.capacity) << c.size;
        if (!c.opens) {
            EXPECT_EQ(r.GetError(), 3);
            continue;
        }
        EXPECT_EQ(reinterpret_cast<uintptr_t>(r.GetBuffer()) % 16, 0u);
        r.Step();
        ASSERT_FALSE(r.reads.empty());
        EXPECT_EQ(r.reads[0].second,
                  std::min<uint32_t>(c.readLength, uint32_t(textureFile(1, true).size())));
    }
}

TEST(QzLoadBufferReader, CollectsOneObjectAChunkInOrder) {
    GuestBuffer mem(4096);
    Surfaces r(textureFile(3, true));
    ASSERT_EQ(r.Open("dev", "f", mem.data(), 4096), 1);
    run(r);
    EXPECT_EQ(r.GetState(), 0);
    EXPECT_EQ(r.GetPhase(), -1);
    EXPECT_EQ(r.GetObjectCount(), 3u);
    EXPECT_EQ(r.GetChunkCount(), 3u);
    EXPECT_EQ(r.words, (std::vector<uint32_t>{10, 11, 12}));
    EXPECT_EQ(r.begins, 3);
    EXPECT_EQ(r.ends, 3);
    EXPECT_NE(r.GetObject(2), nullptr);
    EXPECT_EQ(r.GetObject(3), nullptr);
    EXPECT_EQ(Counted::live, 3);
    r.ResetReader();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(r.GetObjectCount(), 0u);
}

TEST(QzLoadBufferReader, AHeaderEndingAtTheDataRefills) {
    size_t innerEnd = 0;
    const Bytes file = textureFile(2, true, &innerEnd);
    ASSERT_GT(file.size(), innerEnd + 32);
    GuestBuffer mem(4096);
    // The first read ends exactly behind the inner "EOFC" header (reads in units of 16).
    Surfaces r(file);
    ASSERT_EQ(r.Open("dev", "f", mem.data(), uint32_t(innerEnd + 32), 16), 1);
    run(r);
    EXPECT_EQ(r.GetState(), 0);
    EXPECT_EQ(r.GetObjectCount(), 2u);
    ASSERT_EQ(r.reads.size(), 2u);  // the refill
    EXPECT_EQ(r.reads[1].first, innerEnd + 32);

    // When the file ends there, there is nothing to refill from: the header counts as read.
    const Bytes cut = textureFile(2, false, &innerEnd);
    ASSERT_EQ(cut.size(), innerEnd + 32);
    Surfaces whole(cut);
    ASSERT_EQ(whole.Open("dev", "f", mem.data(), 4096), 1);
    run(whole);
    EXPECT_EQ(whole.GetState(), 0);
    EXPECT_EQ(whole.GetObjectCount(), 2u);
    EXPECT_EQ(whole.reads.size(), 1u);
}

TEST(QzLoadBufferReader, ResultCodesAndFailures) {
    GuestBuffer mem(4096);
    // 3 comes back next step without a second begin; 2 ends the step; a negative code calls
    // again at once.
    Surfaces r(textureFile(3, true));
    r.answers = {3, 3, 2, -1, 1, 1};
    ASSERT_EQ(r.Open("dev", "f", mem.data(), 4096), 1);
    while (r.GetPhase() != 2)  // the read, its wait, the top chunk
        r.Step();
    EXPECT_TRUE(r.tags.empty());
    r.Step();
    EXPECT_EQ(r.tags.size(), 1u);
    EXPECT_EQ(r.begins, 1);
    r.Step();
    EXPECT_EQ(r.tags.size(), 2u);
    EXPECT_EQ(r.begins, 1);
    EXPECT_EQ(r.ends, 0);
    r.Step();  // 2: done, next step
    EXPECT_EQ(r.tags.size(), 3u);
    EXPECT_EQ(r.ends, 1);
    r.Step();  // -1 then 1 on the second, 1 on the third, "EOFC"
    EXPECT_EQ(r.GetState(), 0);
    EXPECT_EQ(r.tags.size(), 6u);
    EXPECT_EQ(r.begins, 3);
    EXPECT_EQ(r.GetObjectCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_NE(r.GetObject(i), nullptr) << i;
    r.ResetReader();

    // A failing hook fails the load with error 3 and releases what was collected.
    Surfaces bad(textureFile(3, true));
    bad.answers = {1, 0};
    ASSERT_EQ(bad.Open("dev", "f", mem.data(), 4096), 1);
    run(bad);
    EXPECT_EQ(bad.GetState(), 2);
    EXPECT_EQ(bad.GetError(), 3);
    EXPECT_EQ(Counted::live, 0);

    // A chunk larger than the buffer: error 3. A damaged header: error 1.
    Chunk big = leaf("HTSF", 0);
    big.own.resize(200);
    Chunk top;
    top.tag = "HTFF";
    top.children = {leaf("HTSF", 1), big};
    Surfaces small(build(top));
    ASSERT_EQ(small.Open("dev", "f", mem.data(), 128), 1);
    run(small);
    EXPECT_EQ(small.GetState(), 2);
    EXPECT_EQ(small.GetError(), 3);

    Bytes damaged = textureFile(2, true);
    putU32(damaged, kHeaderSize + kHeaderSize + 16 + 8, 7);  // the second leaf's header length
    Surfaces broken(damaged);
    ASSERT_EQ(broken.Open("dev", "f", mem.data(), 4096), 1);
    run(broken);
    EXPECT_EQ(broken.GetState(), 2);
    EXPECT_EQ(broken.GetError(), 1);
    EXPECT_EQ(Counted::live, 0);
}

TEST(QzMmfReader, ItemsAreHandedOverInOrder) {
    GuestBuffer mem(4096);
    Items r(mmfFile({{"A.CCL", 6, 0, Bytes(40, 1)}, {"B.MLX", 8, 0x80000000u, Bytes(8, 2)}}));
    r.answers = {3, 1, 1};
    ASSERT_EQ(r.Open("dev", "f", mem.data(), 4096), 1);
    while (r.GetPhase() != 2)  // the read, its wait, the header and the first item: 3
        r.Step();
    EXPECT_EQ(r.names, (std::vector<std::string>{"A.CCL"}));
    r.Step();  // again, prepared again, no second begin; then the second and "EOFC"
    EXPECT_EQ(r.names, (std::vector<std::string>{"A.CCL", "A.CCL", "B.MLX"}));
    EXPECT_EQ(r.begins, 2);
    EXPECT_EQ(r.ends, 2);
    EXPECT_EQ(r.GetState(), 0);
    EXPECT_EQ(r.GetPhase(), -1);
}

TEST(QzMmfReader, EmptyBanksAndWrongTags) {
    GuestBuffer mem(4096);
    Chunk end;
    end.tag = "EOFC";
    Chunk bank;
    bank.tag = "QZMB";
    bank.children = {end};  // the item list is only "EOFC"
    Chunk file;
    file.tag = "QZMF";
    file.children = {bank};
    Chunk wrong = file;
    wrong.tag = "QZMX";

    const struct {
        const char* what;
        Bytes bytes;
        int32_t state, error;
    } cases[] = {
        {"only EOFC", build(file), 0, 0},
        {"no item list", mmfFile({}), 0, 0},
        {"wrong tag", build(wrong), 2, 3},
    };
    for (const auto& c : cases) {
        Items r(c.bytes);
        ASSERT_EQ(r.Open("dev", "f", mem.data(), 4096), 1);
        run(r);
        EXPECT_EQ(r.GetState(), c.state) << c.what;
        EXPECT_EQ(r.GetError(), c.error) << c.what;
        EXPECT_TRUE(r.names.empty()) << c.what;
        EXPECT_EQ(r.begins, 0) << c.what;
    }
}

TEST(QzPtrBlockList, BlocksOf64) {
    QzPtrBlockList list;
    int values[130];
    for (int& v : values)
        ASSERT_TRUE(list.Append(&v));
    EXPECT_EQ(list.Count(), 130u);
    for (uint32_t i : {0u, 63u, 64u, 129u})
        EXPECT_EQ(*list.Slot(i), &values[i]);
    EXPECT_EQ(list.Slot(130), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Slot(0), nullptr);
}

}  // namespace
