// Chunk reader and expansion over arbitrary bytes: the tree check, the fix-up steps, the
// container, the LZ decoder, tree expansion and offset tables must refuse bad data cleanly.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqChunkExpand.h"
#include "tarn/yq/YqContainer.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

using namespace tarnfix;

namespace {

// Inputs above 2 MiB are skipped. The buffer below has 4096 bytes more than that.
constexpr size_t kCapacity = 1u << 21;

GuestBuffer& guestBuffer() {
    static GuestBuffer buffer(kCapacity + 4096);
    return buffer;
}

// Runs the fix-up steps over each top-level chunk. It needs a buffer that passed SvChunkCheckTree,
// as it follows the extents without checking them again.
void fixTopLevel(uint8_t* base, size_t size) {
    YqChunkHandlerRegistry registry{};
    YqChunkHandlerAdd(&registry, 0, YqContainerHandler());
    // The top-level chunks as the tree check found them: a fix-up may rewrite bytes after its
    // chunk, headers of later chunks included.
    std::vector<size_t> starts;
    // The subtraction is unsigned, so an extent that passed the end would wrap to a huge remainder
    // and keep the loop going.
    for (size_t at = 0; size - at >= kSvChunkHeaderSizeV0;) {
        auto* c = reinterpret_cast<SvChunkHeader*>(base + at);
        if (SvChunkIsTag(c, "EOFC"))
            break;
        starts.push_back(at);
        at += size_t(SvChunkExtent(c));  // checked by the tree check
    }
    for (size_t at : starts) {
        auto* c = reinterpret_cast<SvChunkHeader*>(base + at);
        // The result is ignored on purpose of coverage: chunks with bad checks go through the
        // later steps as well.
        SvChunkVerify(c, 1);
        SvDescrambleChunk(c);
        SvRestoreInvertedBlocks(c);
        SvResolveChunk(c);
        SvRebasePointers(c, 0x100);
        if (YqContainerResolve(c, &registry)) {
            YqContainerVisit(c, &registry);
            // Eight rows at most, so a container claiming a huge row count cannot stall the run.
            for (uint32_t r = 0; r < YqContainerRowCount(c) && r < 8; ++r)
                YqContainerElement(c, r, 0);
            YqContainerUnresolve(c, &registry);
        }
    }
}

}  // namespace

// Well-formed inputs for the fuzzer to mutate, covering plain, compressed and container chunks and
// a bare compressed block.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    Chunk leaf;
    leaf.tag = "SVMS";
    leaf.own = Bytes(120, 'q');
    Chunk mesh;
    mesh.tag = "SVMD";
    // A pattern that repeats every 9 bytes gives the compressor matches to find.
    for (int i = 0; i < 400; ++i)
        mesh.own.push_back(uint8_t(i % 9));
    mesh.children = {leaf};
    Chunk model;
    model.tag = "HMDL";
    model.extraFlags = kSvChunkEndianPending | kSvChunkVerifyChecks;
    appendU32(model.own, 32 + 8);
    appendU32(model.own, 0);
    // The two words take 8 bytes, so 40 bytes of value 1 follow.
    model.own.resize(48, 1);
    Chunk enrs;
    enrs.tag = "ENRS";
    enrs.own = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0x08, 0x02, 0x10, 0x02};
    model.children = {enrs, pof0Chunk({32, 36}), compressed(mesh)};
    model.checks = true;
    Chunk stored = compressed(leaf, false);
    // The middle group is empty, which brings that edge case into the seeds.
    Chunk box = container({{leaf, mesh}, {}, {leaf}});
    return {build({model, stored}), build(box), build(compressed(mesh)),
            compressedBlock(Bytes(300, 'z'))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kCapacity)
        return 0;
    GuestBuffer& buffer = guestBuffer();
    static size_t previous = 0;
    std::memcpy(buffer.data(), data, size);
    // The buffer is shared between runs. After 500 bytes and then 200, bytes 200 to 499 are
    // cleared, so leftovers of the longer input cannot influence this one.
    if (previous > size)
        std::memset(buffer.data() + size, 0, previous - size);
    previous = size;
    auto* chunk = buffer.as<SvChunkHeader>();

    if (SvChunkCheckTree(chunk, size))
        fixTopLevel(buffer.data(), size);

    // Expansion works on the original bytes.
    const auto* in = reinterpret_cast<const SvChunkHeader*>(data);
    // The fuzzer's pointer may have any alignment, while the vector's storage suits the header and
    // holds exactly size bytes.
    std::vector<uint8_t> aligned(data, data + size);
    in = reinterpret_cast<const SvChunkHeader*>(aligned.data());
    YqChunkHasCompressed(in, size);
    const uint32_t expanded = YqChunkExpandedSize(in, size);
    // A few input bytes can claim an enormous result, so sizes above 16 MiB are not tried.
    if (expanded && expanded <= (16u << 20)) {
        // Rounded up to a multiple of 32: 33 becomes 64.
        std::vector<uint8_t> out((expanded + 31) & ~31u);
        // Null means the expansion was refused. Otherwise the result, up to end, goes through the
        // tree check as fresh input.
        if (uint8_t* end = YqChunkExpand(out.data(), out.size(), in, size))
            SvChunkCheckTree(reinterpret_cast<SvChunkHeader*>(out.data()),
                             size_t(end - out.data()));
    }
    if (size >= sizeof(YqCompressedBlockHeader)) {
        YqCompressedBlockHeader h;
        std::memcpy(&h, data, sizeof h);
        if (h.expandedSize <= (4u << 20)) {
            // The extra byte keeps the buffer from being empty when the header says 0.
            std::vector<uint8_t> out(h.expandedSize + 1);
            YqLzDecodeBlock(out.data(), data, uint32_t(size));
        }
    }
    // The target is the shared buffer as the fix-ups left it, while the table comes from the
    // untouched input.
    YqOffsetTableApply(buffer.data(), uint32_t(size), data, uint32_t(size));
    return 0;
}
