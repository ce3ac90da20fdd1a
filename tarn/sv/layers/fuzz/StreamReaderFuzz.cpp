// Both stream readers over arbitrary file bytes, with small buffers and units so that refills
// happen: every step ends, reads stay inside the file, a finished load holds one object a
// handed chunk, and a failed one holds nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/sv/layers/QzLoadBufferReader.h"
#include "tarn/sv/object/SvObject.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"

using namespace tarnfix;

namespace {

int g_live = 0;

struct Counted : SvObject {
    Counted() : SvObject(Unmanaged{}) { ++g_live; }
    ~Counted() override { --g_live; }
    void Release() override {
        if (--refCount <= 0)
            delete this;
    }
};

template <class Reader>
class MemoryReader : public Reader {
  public:
    MemoryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    ~MemoryReader() override { this->ResetReader(); }
    int hooks = 0;

  protected:
    int OpenFile(const char*, const char*) override { return open_ = 1; }
    int IsOpen() override { return open_; }
    int Read(void* buffer, uint32_t position, uint32_t length) override {
        return ReadAsync(buffer, position, length);
    }
    int ReadAsync(void* buffer, uint32_t position, uint32_t length) override {
        if (uint64_t(position) + length > size_)
            std::abort();  // reads stop at the file's end
        std::memcpy(buffer, data_ + position, length);
        return 1;
    }
    int IsBusy() override { return 0; }
    int HasFailed() override { return 0; }
    void Close() override { open_ = 0; }
    int32_t GetFileSize() override { return int32_t(size_); }

    const uint8_t* data_;
    size_t size_;
    int open_ = 0;
};

class Surfaces : public MemoryReader<QzLoadBufferReader> {
  public:
    using MemoryReader::MemoryReader;

  protected:
    int CreateObject(SvObject** out, SvChunkHeader*, uint32_t word2) override {
        ++hooks;
        if ((word2 & 3) == 3 && hooks < 8)
            return 3;
        *out = new Counted();
        return 1 + int(word2 & 1);
    }
};

class Items : public MemoryReader<QzMmfReader> {
  public:
    using MemoryReader::MemoryReader;

  protected:
    int ProcessItem(QzMmfItem* item, uint8_t*) override {
        ++hooks;
        if (item->data + item->dataSize < item->data || !std::memchr(item->name, 0, 256))
            std::abort();
        return 1;
    }
};

template <class R>
void drive(R& r, GuestBuffer& mem, uint32_t size, uint32_t unit) {
    if (!r.Open("dev", "f", mem.data(), size, unit))
        return;
    for (int i = 0; i < 4096 && r.GetState() == QzChunkStreamReader::kStateLoading; ++i)
        r.Step();
    if (r.GetState() == QzChunkStreamReader::kStateLoading)
        std::abort();  // every load ends
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    Chunk top;
    top.tag = "HTFF";
    for (uint32_t w : {1u, 2u, 3u}) {
        Chunk c;
        c.tag = "HTSF";
        for (uint32_t x : {0u, 0u, w, 0u})
            appendU32(c.own, x);
        top.children.push_back(c);
    }
    // Two bytes choose the buffer and the unit: 192 bytes in units of 16, and 2 KB whole.
    std::vector<std::vector<uint8_t>> seeds;
    for (const Bytes& file :
         {build(top), mmfFile({{"A.CCL", 6, 0, Bytes(40, 1)}, {"B", 8, 0, Bytes(100, 2)}})})
        for (const Bytes& choice : {Bytes{16, 1}, Bytes{248, 0}}) {
            Bytes s = choice;
            s.insert(s.end(), file.begin(), file.end());
            seeds.push_back(s);
        }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuestBuffer mem(4096);
    if (size < 2 || size > 65536)
        return 0;
    // The first two bytes choose the buffer and the unit.
    const uint32_t bufferSize = 64 + uint32_t(data[0]) * 8;
    const uint32_t unit = uint32_t(data[1] & 0x3F) * 16;
    std::vector<uint8_t> file(data + 2, data + size);
    {
        Surfaces r(file.data(), file.size());
        drive(r, mem, bufferSize, unit);
        if (r.GetState() == QzChunkStreamReader::kStateIdle) {
            for (uint32_t i = 0; i < r.GetObjectCount(); ++i)
                if (!r.GetObject(i))
                    std::abort();
        } else if (g_live != 0) {
            std::abort();  // a failed load keeps nothing
        }
    }
    if (g_live != 0)
        std::abort();
    file.assign(data + 2, data + size);
    Items m(file.data(), file.size());
    drive(m, mem, bufferSize, unit);
    return 0;
}
