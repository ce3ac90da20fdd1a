/*
 * Builds compressed streams, CPK and AFS archives and UTF tables in memory, then checks that the
 * kit's readers return the exact contents and refuse damaged input. The CPK cases rest on the two
 * layers tested beside them: UTF tables describe the archive, and compressed members go through
 * the CPK decompressor. Damage is made by cutting the bytes short or overwriting single header
 * fields, so each refusal can be tied to one field or cut.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kit/AfsArchive.h"
#include "platform/kit/CpkArchive.h"
#include "platform/kit/CpkCompression.h"
#include "platform/kit/KitBytes.h"
#include "platform/kit/UtfTable.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace {

using kitbuild::Bytes;

// The same arguments give the same bytes, so a caller can rebuild the expected data instead of
// keeping it. With repeats 0 everything is noise, and the short-circuit keeps the modulo from
// dividing by zero. Otherwise each 900 bytes hold 300 of noise and 600 of a phrase with that
// period; repeats may be at most 14, the phrase's length.
Bytes pattern(size_t n, uint32_t seed, int repeats) {
    Bytes b(n);
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        // Stretches of noise and of repeated phrases of a few lengths.
        b[i] = repeats == 0 || (i / 300) % 3 == 0 ? uint8_t(x >> 24)
                                                  : uint8_t("phrase-of-text"[i % repeats]);
    }
    return b;
}

// The last field asks for compression. The set covers a file in the root, a nested folder, an
// empty member and mixed-case names, and the name lookups below depend on this order.
std::vector<kitbuild::CpkFile> sampleFiles() {
    return {
        {"", "TOP.BIN", pattern(5000, 1, 0), false},
        {"data/sound", "Music.ADX", pattern(70000, 2, 14), true},
        {"data", "empty.dat", {}, false},
        {"data", "small.txt", Bytes{'h', 'i'}, true},  // too small to be compressed
    };
}

TEST(CpkCompression, RoundTripsAcrossLengthEncodings) {
    // The format stores the first 256 bytes of a file plain, so the 256-byte input leaves nothing
    // to code.
    std::vector<Bytes> inputs = {pattern(256, 3, 0), pattern(4000, 4, 0), pattern(50000, 5, 7),
                                 Bytes(3000, 0x41)};  // a run needs the long length fields
    Bytes mixed = pattern(20000, 6, 11);
    std::memset(mixed.data() + 9000, 0, 9000);
    inputs.push_back(mixed);
    for (const Bytes& in : inputs) {
        const Bytes packed = kitbuild::cpkCompress(in);
        ASSERT_TRUE(kit::cpkIsCompressed(packed.data(), packed.size()));
        ASSERT_EQ(kit::cpkUnpackedSize(packed.data(), packed.size()), int64_t(in.size()));
        Bytes out(in.size());
        ASSERT_TRUE(kit::cpkDecompress(packed.data(), packed.size(), out.data(), out.size()));
        EXPECT_EQ(out, in) << in.size();
    }
    // Header and plain bytes take 16 + 256 = 272, so fewer than 128 bytes may code the other 2744.
    // Only long matches get there.
    const Bytes run(3000, 0x41);
    EXPECT_LT(kitbuild::cpkCompress(run).size(), 400u);
}

TEST(CpkCompression, BadInputIsRefusedWithoutOverrun) {
    const Bytes in = pattern(6000, 7, 5);
    const Bytes packed = kitbuild::cpkCompress(in);
    Bytes out(in.size());
    // Short destination, truncated source, a coded size pointing past the data.
    EXPECT_FALSE(kit::cpkDecompress(packed.data(), packed.size(), out.data(), out.size() - 1));
    // 15 cuts into the 16-byte header, and 16 leaves a whole header with nothing behind it.
    for (size_t cut : {size_t(0), size_t(15), size_t(16), packed.size() / 2, packed.size() - 1}) {
        const Bytes t(packed.begin(), packed.begin() + cut);
        EXPECT_FALSE(kit::cpkDecompress(t.data(), t.size(), out.data(), out.size())) << cut;
    }
    // Bytes 12 and 13 are the low half of the little-endian coded size, which becomes at least
    // 65535, far more than 6000 input bytes pack to.
    Bytes bad = packed;
    bad[12] = 0xFF;
    bad[13] = 0xFF;
    EXPECT_FALSE(kit::cpkDecompress(bad.data(), bad.size(), out.data(), out.size()));
    // A coded stream cut short: the same bytes with a smaller coded size.
    Bytes shortCode(packed.begin(), packed.begin() + 16);
    // Decoding runs backwards from the end of the coded part, so the half kept is the one just
    // before the 256 plain bytes. The sizes then agree with the buffer, and the fault shows only
    // when the bit reader runs out halfway.
    const uint32_t coded = kit::le32(packed.data() + 12) / 2;
    for (int i = 0; i < 4; ++i)
        shortCode[12 + i] = uint8_t(coded >> (8 * i));
    shortCode.insert(shortCode.end(), packed.end() - 256 - coded, packed.end() - 256);
    shortCode.insert(shortCode.end(), packed.end() - 256, packed.end());
    EXPECT_FALSE(kit::cpkDecompress(shortCode.data(), shortCode.size(), out.data(), out.size()));
}

TEST(CpkArchive, FilesReadBackByNameByteForByte) {
    const auto files = sampleFiles();
    const Bytes cpk = kitbuild::buildCpk(files);
    kit::CpkArchive a;
    ASSERT_TRUE(a.parse(cpk.data(), cpk.size()));
    EXPECT_EQ(a.header().files, files.size());
    EXPECT_EQ(a.header().align, 2048u);
    EXPECT_EQ(a.entries().size(), files.size());
    // In the order of sampleFiles. The last one shows that a lookup ignores case, a leading slash
    // and the kind of slash.
    const char* lookups[] = {"TOP.BIN", "data/sound/Music.ADX", "data/empty.dat",
                             "/DATA\\small.TXT"};
    for (size_t i = 0; i < files.size(); ++i) {
        const kit::CpkArchive::Entry* e = a.find(lookups[i]);
        ASSERT_NE(e, nullptr) << lookups[i];
        EXPECT_EQ(e->unpackedSize, files[i].data.size());
        // One spare byte shows that a larger buffer is accepted and that the result is the
        // member's size, not the buffer's.
        Bytes out(e->unpackedSize + 1);
        ASSERT_EQ(kit::CpkArchive::extract(*e, cpk.data(), cpk.size(), out.data(), out.size()),
                  int64_t(files[i].data.size()));
        out.pop_back();
        EXPECT_EQ(out, files[i].data) << lookups[i];
    }
    const kit::CpkArchive::Entry* music = a.find("data/sound/music.adx");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->compressed());
    EXPECT_LT(music->storedSize, music->unpackedSize);
    EXPECT_FALSE(a.find("data/small.txt")->compressed());
    EXPECT_EQ(a.find("missing.bin"), nullptr);
    // A folder is not an entry, even though members lie below it.
    EXPECT_EQ(a.find("data/sound"), nullptr);
}

TEST(CpkArchive, EmptyMemberExtractsIntoAnEmptyBuffer) {
    // An empty member needs no destination at all: a caller may pass an empty buffer (whose
    // data pointer is null), and an empty archive view may be null too.
    const Bytes cpk = kitbuild::buildCpk(sampleFiles());
    kit::CpkArchive a;
    ASSERT_TRUE(a.parse(cpk.data(), cpk.size()));
    const kit::CpkArchive::Entry* e = a.find("data/empty.dat");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->storedSize, 0u);
    Bytes none;
    // 0 here is a count of bytes written; a failed extraction gives -1.
    EXPECT_EQ(kit::CpkArchive::extract(*e, cpk.data(), cpk.size(), none.data(), 0), 0);
    kit::CpkArchive::Entry bare;
    EXPECT_EQ(kit::CpkArchive::extract(bare, nullptr, 0, nullptr, 0), 0);
}

TEST(CpkArchive, TruncatedOrCorruptArchivesAreRefused) {
    const Bytes cpk = kitbuild::buildCpk(sampleFiles());
    kit::CpkArchive probe;
    ASSERT_TRUE(probe.parse(cpk.data(), cpk.size()));
    // Any cut before the last entry's offset loses at least that member. Steps of 7 bytes cover
    // the header and the start of the TOC at 2048; beyond 2200 they widen to 1999 to keep the run
    // short.
    const uint64_t contentEnd = probe.entries().back().offset;
    // Every cut that loses the header, the TOC or a member's bytes fails the parse.
    for (size_t cut = 0; cut < contentEnd; cut += (cut < 2200 ? 7 : 1999)) {
        const Bytes t(cpk.begin(), cpk.begin() + cut);
        kit::CpkArchive a;
        EXPECT_FALSE(a.parse(t.data(), t.size())) << cut;
    }
    struct Corruption {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Each chunk has a 16-byte header, then a table with a 4-byte tag and a big-endian size. 0x7F
    // in the size's top byte claims about 2 GB.
    const Corruption cases[] = {
        {"chunk tag", 0, 'X'},
        {"table tag", 16, 'X'},
        {"table size", 20, 0x7F},
        {"TOC tag", 2048, 'X'},
        {"TOC table size", 2048 + 16 + 4, 0x7F},
    };
    for (const Corruption& c : cases) {
        Bytes bad = cpk;
        bad[c.at] = c.value;
        kit::CpkArchive a;
        EXPECT_FALSE(a.parse(bad.data(), bad.size())) << c.what;
    }
    // A compressed member whose coded size is damaged fails to extract.
    const kit::CpkArchive::Entry* music = probe.find("data/sound/music.adx");
    Bytes bad = cpk;
    // Flipping bit 6 moves the coded size by 64 up or down. The TOC stays intact, so the entry
    // from the good archive still applies and the decompressor has to notice.
    bad[music->offset + 12] ^= 0x40;
    Bytes out(music->unpackedSize);
    EXPECT_EQ(kit::CpkArchive::extract(*music, bad.data(), bad.size(), out.data(), out.size()), -1);
}

TEST(UtfTable, ConstantZeroAndPerRowColumns) {
    using W = kitbuild::UtfTableWriter;
    W w("Sample");
    w.addColumn("a", W::U8);
    // A constant column keeps its value in the column description, so the rows below give four
    // values for five columns.
    w.addColumn("k", W::U32, true, W::Value{0xDEADBEEF, "", {}});
    w.addColumn("s", W::String);
    w.addColumn("d", W::Data);
    w.addColumn("big", W::U64);
    w.addRow({W::Value{7, "", {}}, W::Value{0, "seven", {}}, W::Value{0, "", {1, 2, 3}},
              W::Value{1ull << 40, "", {}}});
    w.addRow({W::Value{9, "", {}}, W::Value{0, "", {}}, W::Value{0, "", {}}, W::Value{5, "", {}}});
    const Bytes t = w.build();
    kit::UtfTable u;
    ASSERT_TRUE(u.parse(t.data(), t.size()));
    EXPECT_EQ(u.name(), "Sample");
    EXPECT_EQ(u.rowCount(), 2u);
    uint64_t v = 0;
    std::string s;
    uint32_t off = 0, size = 0;
    EXPECT_TRUE(u.getUint(1, "a", v));
    EXPECT_EQ(v, 9u);
    EXPECT_TRUE(u.getUint(1, "k", v));
    EXPECT_EQ(v, 0xDEADBEEFu);
    EXPECT_TRUE(u.getUint(0, "big", v));
    EXPECT_EQ(v, 1ull << 40);
    EXPECT_TRUE(u.getString(0, "s", s));
    EXPECT_EQ(s, "seven");
    // The offset counts from the start of the table's bytes, so it indexes t directly.
    ASSERT_TRUE(u.getData(0, u.column("d"), off, size));
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(t[off + 2], 3);
    EXPECT_FALSE(u.getUint(2, "a", v));   // no such row
    EXPECT_FALSE(u.getUint(0, "s", v));   // not an integer
    EXPECT_FALSE(u.getUint(0, "zz", v));  // no such column
}

TEST(AfsArchive, TableNamesAndBounds) {
    const Bytes afs = kitbuild::buildAfs(
        {{"bgm_00.adx", pattern(3000, 9, 0)}, {"se.bin", {}}, {"voice.adx", pattern(5000, 8, 4)}});
    kit::AfsArchive a;
    ASSERT_TRUE(a.parse(afs.data(), afs.size(), afs.size()));
    ASSERT_EQ(a.count(), 3u);
    EXPECT_EQ(a.entry(0)->offset % 2048, 0u);
    EXPECT_EQ(a.entry(2)->size, 5000u);
    EXPECT_EQ(a.entry(2)->name, "voice.adx");
    EXPECT_EQ(a.find("se.bin"), 1);
    EXPECT_EQ(a.entry(3), nullptr);
    EXPECT_EQ(std::memcmp(afs.data() + a.entry(2)->offset, pattern(5000, 8, 4).data(), 5000), 0);
    // Only the table is needed; names are skipped when their table lies beyond what is given.
    kit::AfsArchive head;
    // The second argument is the bytes at hand and the third the size of the whole archive.
    // Entries are checked against the third, so a caller can read the table first and the members
    // later.
    ASSERT_TRUE(head.parse(afs.data(), kit::AfsArchive::tableBytes(3), afs.size()));
    EXPECT_EQ(head.entry(2)->size, 5000u);
    EXPECT_EQ(head.entry(2)->name, "");

    kit::AfsArchive bad;
    EXPECT_FALSE(bad.parse(afs.data(), 20, afs.size()));    // table cut short
    // The members alone add up to 8000 bytes, so with the table in front the last one must end
    // past that.
    EXPECT_FALSE(bad.parse(afs.data(), afs.size(), 8000));  // entries past the archive
    Bytes wrong = afs;
    wrong[0] = 'B';
    EXPECT_FALSE(bad.parse(wrong.data(), wrong.size(), wrong.size()));
    Bytes huge = afs;
    // Byte 7 is the top of the little-endian count, turning 3 into 0x7F000003.
    huge[7] = 0x7F;  // a count that cannot be real
    EXPECT_FALSE(bad.parse(huge.data(), huge.size(), huge.size()));
}

}  // namespace
