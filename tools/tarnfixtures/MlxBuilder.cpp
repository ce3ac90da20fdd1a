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
    return mlxArchive(mlxHeader("MLD0", {0, -1, -1, -1, 0}), {files});
}

}  // namespace tarnfix
