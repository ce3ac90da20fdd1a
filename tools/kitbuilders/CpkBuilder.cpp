/*
 * Builds a CPK archive in memory, with the header table at offset 0, the table of contents at 2048
 * and the members after it on aligned offsets. Members are compressed first, because their stored
 * sizes decide the layout. The table of contents is built twice: once to learn its size, which
 * fixes where the content starts, and again with the real offsets. The header table comes last,
 * since it records the resulting sizes and positions.
 */
#include <algorithm>
#include <cstring>

#include "tools/kitbuilders/KitBuilders.h"

namespace kitbuild {

namespace {

// Rounds up to a multiple of a, which must not be zero.
size_t alignUp(size_t n, size_t a) {
    return (n + a - 1) / a * a;
}

// Puts a 16-byte header before a table: the tag, a flag byte of 0xFF, and the table's length as 64
// bits, little-endian, from byte 8. The length leaves out the header itself.
Bytes chunk(const char tag[4], const Bytes& table) {
    Bytes c(16 + table.size(), 0);
    std::memcpy(c.data(), tag, 4);
    c[4] = 0xFF;
    for (int i = 0; i < 8; ++i)
        c[8 + i] = uint8_t(uint64_t(table.size()) >> (8 * i));
    std::copy(table.begin(), table.end(), c.begin() + 16);
    return c;
}

using V = UtfTableWriter::Value;

}  // namespace

Bytes buildCpk(const std::vector<CpkFile>& files, uint32_t align) {
    std::vector<Bytes> stored;
    for (const CpkFile& f : files) {
        Bytes packed;
        // Compressed output holds a 16-byte header and 256 raw bytes, so a member below 272 bytes
        // can never shrink.
        if (f.compress && f.data.size() >= 256 + 16)
            packed = cpkCompress(f.data);
        // A member that does not shrink is stored: equal sizes mark a stored member.
        stored.push_back(!packed.empty() && packed.size() < f.data.size() ? packed : f.data);
    }

    // The TOC's size does not depend on the offsets it holds, so lay it out once to size it.
    auto tocTable = [&](uint64_t tocOffset, const std::vector<uint64_t>& at) {
        UtfTableWriter toc("CpkTocInfo");
        toc.addColumn("DirName", UtfTableWriter::String);
        toc.addColumn("FileName", UtfTableWriter::String);
        toc.addColumn("FileSize", UtfTableWriter::U32);
        toc.addColumn("ExtractSize", UtfTableWriter::U32);
        toc.addColumn("FileOffset", UtfTableWriter::U64);
        toc.addColumn("ID", UtfTableWriter::U32);
        toc.addColumn("UserString", UtfTableWriter::String, true, V{0, "<NULL>", {}});
        // Values go by column position. UserString is constant and takes no value here, so a row
        // has six values for seven columns.
        for (size_t i = 0; i < files.size(); ++i) {
            toc.addRow({V{0, files[i].dir, {}}, V{0, files[i].name, {}},
                        V{stored[i].size(), "", {}}, V{files[i].data.size(), "", {}},
                        V{at.empty() ? 0 : at[i] - tocOffset, "", {}}, V{i, "", {}}});
        }
        return chunk("TOC ", toc.build());
    };
    const uint64_t tocOffset = 2048;
    const Bytes sizing = tocTable(tocOffset, {});
    const uint64_t contentOffset = alignUp(tocOffset + sizing.size(), align);
    std::vector<uint64_t> at;
    uint64_t end = contentOffset;
    for (const Bytes& s : stored) {
        at.push_back(end);
        // The end is aligned after the last member too, so the content size in the header includes
        // that padding.
        end = alignUp(end + s.size(), align);
    }
    const Bytes toc = tocTable(tocOffset, at);

    UtfTableWriter header("CpkHeader");
    for (const char* name : {"UpdateDateTime", "ContentOffset", "ContentSize", "TocOffset",
                             "TocSize", "EtocOffset", "EtocSize"})
        header.addColumn(name, UtfTableWriter::U64);
    header.addColumn("Files", UtfTableWriter::U32);
    header.addColumn("Version", UtfTableWriter::U16);
    header.addColumn("Revision", UtfTableWriter::U16);
    header.addColumn("Align", UtfTableWriter::U16);
    header.addColumn("CpkMode", UtfTableWriter::U32);
    // These twelve values must keep the order of the addColumn calls above.
    header.addRow({V{0, "", {}}, V{contentOffset, "", {}}, V{end - contentOffset, "", {}},
                   V{tocOffset, "", {}}, V{toc.size(), "", {}}, V{0, "", {}}, V{0, "", {}},
                   V{files.size(), "", {}}, V{7, "", {}}, V{0, "", {}}, V{align, "", {}},
                   V{1, "", {}}});
    const Bytes head = chunk("CPK ", header.build());

    Bytes out(end, 0);
    // The header may not run into the table of contents at its fixed offset. An empty result
    // signals the failure.
    if (head.size() > tocOffset)
        return {};  // a header table this large is not something the builder makes
    std::memcpy(out.data(), head.data(), head.size());
    std::memcpy(out.data() + tocOffset, toc.data(), toc.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (!stored[i].empty())
            std::memcpy(out.data() + at[i], stored[i].data(), stored[i].size());
    }
    return out;
}

}  // namespace kitbuild
