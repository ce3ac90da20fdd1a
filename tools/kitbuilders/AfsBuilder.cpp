/*
 * Lays out an AFS archive in memory: a table of offsets and sizes, the file data on 2048-byte
 * boundaries, then an optional name table. All positions are worked out first, so the output is
 * allocated once at its final size and filled in by offset.
 */
#include <cstring>

#include "tools/kitbuilders/KitBuilders.h"

namespace kitbuild {

namespace {

constexpr size_t kAlign = 2048;

size_t alignUp(size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

void putLe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

Bytes buildAfs(const std::vector<AfsFile>& files, bool withNames) {
    // Magic and count, one 8-byte entry per file, and a last entry for the name table. That last
    // entry is reserved even without names and then stays zero.
    const size_t table = 8 + files.size() * 8 + 8;
    size_t at = alignUp(table);
    std::vector<std::pair<size_t, size_t>> places;
    for (const AfsFile& f : files) {
        places.emplace_back(at, f.data.size());
        // An empty file does not advance the position, so it shares its offset with the next one.
        at = alignUp(at + f.data.size());
    }
    const size_t namesAt = at;
    const size_t namesSize = withNames ? files.size() * 48 : 0;
    Bytes out(withNames ? alignUp(namesAt + namesSize) : at, 0);
    std::memcpy(out.data(), "AFS\0", 4);
    putLe32(out, 4, uint32_t(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        putLe32(out, 8 + i * 8, uint32_t(places[i].first));
        putLe32(out, 12 + i * 8, uint32_t(places[i].second));
        if (!files[i].data.empty())
            std::memcpy(out.data() + places[i].first, files[i].data.data(), files[i].data.size());
    }
    if (withNames) {
        putLe32(out, 8 + files.size() * 8, uint32_t(namesAt));
        putLe32(out, 12 + files.size() * 8, uint32_t(namesSize));
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string& n = files[i].name;
            // A name row is 48 bytes. Cutting the name at 31 leaves at least one zero byte after
            // it, and the file's size goes into the last four bytes.
            std::memcpy(out.data() + namesAt + i * 48, n.data(), std::min<size_t>(n.size(), 31));
            putLe32(out, namesAt + i * 48 + 44, uint32_t(files[i].data.size()));
        }
    }
    return out;
}

}  // namespace kitbuild
