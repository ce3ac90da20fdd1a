/*
 * Assembles MLX files as chunk trees: a header chunk in row 0, then one row for each part that is
 * present. The file, motion set and package builders differ only in their header words and rows,
 * and all go through mlxArchive. The texture builders return single chunks for a caller to place
 * in such rows.
 */
#include "tools/tarnfixtures/MlxBuilder.h"

namespace tarnfix {

Chunk mlxHeader(const std::string& tag, const std::vector<int32_t>& words) {
    Chunk c;
    c.tag = tag;
    for (int32_t w : words)
        appendU32(c.own, uint32_t(w));
    return c;
}

Chunk mlxArchive(const Chunk& header, const std::vector<std::vector<Chunk>>& sections) {
    std::vector<std::vector<Chunk>> rows{{header}};
    rows.insert(rows.end(), sections.begin(), sections.end());
    return container(rows);
}

Chunk mlxFile(const std::vector<Chunk>& files) {
    // Words 1 to 4 stand for models, textures, motions and embedded files, and -1 marks one as
    // absent. An absent part takes no row, so the files are section 1 here but section 3 in
    // mlxPackage.
    return mlxArchive(mlxHeader("MLD0", {0, -1, -1, -1, 0}), {files});
}

Chunk mlxMotionSet(const std::vector<Chunk>& motions) {
    return mlxArchive(mlxHeader("MLD0", {0, -1, -1, 0, -1}), {motions});
}

Chunk mlxPackage(const std::vector<Chunk>& models, const std::vector<Chunk>& textures,
                 const std::vector<Chunk>& files) {
    return mlxArchive(mlxHeader("MLD0", {0, 0, 0, -1, 0}), {models, textures, files});
}

Chunk mlxTextureGroups(const std::vector<std::pair<std::string, uint32_t>>& entries) {
    Chunk c;
    c.tag = "TXGR";
    const auto n = uint32_t(entries.size());
    appendU32(c.own, 1);        // group count
    appendU32(c.own, 8);        // its first entry, from the group start
    appendU32(c.own, n << 16);  // u16 not read, u16 entry count
    // Name offsets count from the group start at byte 4, not from the chunk data. With the two
    // entries "a" and "bc" the names begin at 8 + 24 = 32 and 34, each taking its terminating zero
    // along.
    uint32_t name = 8 + 12 * n;
    for (const auto& e : entries) {
        appendU32(c.own, name);
        appendU32(c.own, 0);
        appendU32(c.own, e.second);
        name += uint32_t(e.first.size()) + 1;
    }
    for (const auto& e : entries)
        c.own.insert(c.own.end(), e.first.c_str(), e.first.c_str() + e.first.size() + 1);
    return c;
}

Chunk mlxTextureBindings(uint32_t n) {
    Chunk c;
    c.tag = "TXBD";
    appendU32(c.own, n);
    for (uint32_t i = 0; i < n; ++i) {
        appendU32(c.own, 0);
        appendU32(c.own, 0);
        appendU32(c.own, i);
    }
    return c;
}

Chunk mlxTextureGroupList(
    const std::vector<std::vector<std::pair<std::string, uint32_t>>>& groups) {
    Chunk c;
    c.tag = "TXGR";
    appendU32(c.own, uint32_t(groups.size()));
    // Each group is its header and entries; the names follow all groups, their offsets taken
    // from the start of the entry's group.
    size_t end = 4;
    // All group sizes must be known before the first name offset can be written. Two groups with
    // one entry each, "a" and "b", give end = 4 + 20 + 20 = 44; the groups start at 4 and 24, so
    // the offsets are 44 - 4 = 40 and 44 + 2 - 24 = 22.
    for (const auto& g : groups)
        end += 8 + 12 * g.size();
    std::string names;
    size_t at = 4;
    for (const auto& g : groups) {
        appendU32(c.own, 8);
        appendU32(c.own, uint32_t(g.size()) << 16);
        for (const auto& e : g) {
            appendU32(c.own, uint32_t(end + names.size() - at));
            appendU32(c.own, 0);
            appendU32(c.own, e.second);
            names += e.first;
            names += '\0';
        }
        at += 8 + 12 * g.size();
    }
    c.own.insert(c.own.end(), names.begin(), names.end());
    return c;
}

}  // namespace tarnfix
