/*
 * Reads the index of a CPK archive and copies or unpacks its members. The header chunk tells where
 * the table of contents lies, and that table becomes a list of entries with a map from normalised
 * path to list index. A caller with the whole archive in memory uses parse; one that loads pieces
 * calls parseHeader, fetches the table and passes it to parseToc. Lookups normalise the path in
 * the same way as the table was, and extraction needs only an entry and the archive's bytes.
 */
#include "platform/kit/CpkArchive.h"

#include <cstring>

#include "platform/kit/CpkCompression.h"
#include "platform/kit/KitBytes.h"
#include "platform/kit/UtfTable.h"

namespace kit {

uint64_t CpkArchive::chunkSize(const uint8_t* p, size_t size, const char tag[4]) {
    if (p == nullptr || size < kChunkHeader || std::memcmp(p, tag, 4) != 0)
        return 0;
    const uint64_t body = le64(p + 8);
    // The cap keeps the addition from overflowing. The result can exceed `size`, so callers
    // compare the two before reading the body.
    return body > (uint64_t(1) << 40) ? 0 : body + kChunkHeader;
}

bool CpkArchive::parseHeader(const uint8_t* p, size_t size, Header& out) {
    const uint64_t chunk = chunkSize(p, size, "CPK ");
    if (chunk == 0 || chunk > size)
        return false;
    UtfTable t;
    if (!t.parse(p + kChunkHeader, size_t(chunk - kChunkHeader)) || t.rowCount() < 1)
        return false;
    uint64_t files = 0, align = 0;
    if (!t.getUint(0, "TocOffset", out.tocOffset) || !t.getUint(0, "TocSize", out.tocSize))
        return false;
    // The results of these four are ignored: a header without them is still accepted.
    t.getUint(0, "ContentOffset", out.contentOffset);
    t.getUint(0, "ContentSize", out.contentSize);
    t.getUint(0, "Files", files);
    t.getUint(0, "Align", align);
    out.files = uint32_t(files);
    out.align = uint32_t(align);
    return out.tocOffset != 0 && out.tocSize >= kChunkHeader && out.tocSize <= kMaxTocBytes;
}

// Turns "/Data\\A.BIN" into "data/a.bin". Only ASCII letters are folded, and a separator at the
// end stays.
std::string CpkArchive::normalise(const std::string& path) {
    std::string s;
    s.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && (s.empty() || s.back() == '/'))
            continue;  // leading and doubled separators
        s += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return s;
}

bool CpkArchive::parseToc(const uint8_t* p, size_t size, const Header& header,
                          uint64_t archiveSize) {
    // Earlier contents go first, which also ends the life of pointers that find returned. After a
    // false return the list may hold just the rows before the bad one.
    entries_.clear();
    byPath_.clear();
    header_ = header;
    const uint64_t chunk = chunkSize(p, size, "TOC ");
    if (chunk == 0 || chunk > size)
        return false;
    UtfTable t;
    if (!t.parse(p + kChunkHeader, size_t(chunk - kChunkHeader)))
        return false;
    const int dirCol = t.column("DirName"), nameCol = t.column("FileName");
    const int sizeCol = t.column("FileSize"), extractCol = t.column("ExtractSize");
    const int offsetCol = t.column("FileOffset");
    if (nameCol < 0 || sizeCol < 0 || offsetCol < 0)
        return false;
    entries_.reserve(t.rowCount());
    for (uint32_t row = 0; row < t.rowCount(); ++row) {
        std::string dir, name;
        uint64_t stored = 0, unpacked = 0, offset = 0;
        if ((dirCol >= 0 && !t.getString(row, dirCol, dir)) || !t.getString(row, nameCol, name) ||
            !t.getUint(row, sizeCol, stored) || !t.getUint(row, offsetCol, offset))
            return false;
        // Without an unpacked size the member counts as stored plain, since compressed() compares
        // the two sizes.
        if (extractCol < 0 || !t.getUint(row, extractCol, unpacked))
            unpacked = stored;
        Entry e;
        e.path = normalise(dir.empty() ? name : dir + "/" + name);
        // Offsets in the table count from the TOC chunk: 4096 with the chunk at 2048 gives 6144.
        e.offset = header.tocOffset + offset;
        // The last test catches an offset plus size that wraps around and would otherwise look
        // small enough.
        if (stored > UINT32_MAX || unpacked > UINT32_MAX || e.offset + stored > archiveSize ||
            e.offset + stored < e.offset)
            return false;
        e.storedSize = uint32_t(stored);
        e.unpackedSize = uint32_t(unpacked);
        // For a repeated path emplace keeps the first entry, so find returns that one while the
        // list holds both.
        byPath_.emplace(e.path, entries_.size());
        entries_.push_back(std::move(e));
    }
    return true;
}

bool CpkArchive::parse(const uint8_t* p, size_t size) {
    Header h;
    // The offset is tested first so that the subtraction cannot go below zero.
    if (!parseHeader(p, size, h) || h.tocOffset > size || h.tocSize > size - h.tocOffset)
        return false;
    return parseToc(p + h.tocOffset, size_t(h.tocSize), h, size);
}

const CpkArchive::Entry* CpkArchive::find(const std::string& path) const {
    const auto it = byPath_.find(normalise(path));
    return it == byPath_.end() ? nullptr : &entries_[it->second];
}

int64_t CpkArchive::extract(const Entry& e, const uint8_t* archive, size_t archiveSize,
                            uint8_t* dst, size_t capacity) {
    // Checked again because this buffer need not be the one the entry was parsed against.
    if (e.offset > archiveSize || e.storedSize > archiveSize - e.offset)
        return -1;
    const uint8_t* src = archive + e.offset;
    if (!e.compressed()) {
        if (e.storedSize > capacity)
            return -1;
        if (e.storedSize != 0)  // an empty member may come with null buffers
            std::memcpy(dst, src, e.storedSize);
        return e.storedSize;
    }
    // The size given by the packed data must agree with the table before anything is unpacked.
    if (cpkUnpackedSize(src, e.storedSize) != int64_t(e.unpackedSize) ||
        !cpkDecompress(src, e.storedSize, dst, capacity))
        return -1;
    return e.unpackedSize;
}

}  // namespace kit
