/*
 * Packs the given files in the caller's order under their names from the file-id table. Members
 * follow one another unpadded, so their sizes decide how the later ones are aligned.
 */
#include "tools/stdfixtures/StaffStepFixtures.h"

#include <string>

#include "standard/sys/ids/FileIdTable.h"

namespace stdfix {

Bytes staffStepSetPack(const std::vector<std::pair<int32_t, Bytes>>& members) {
    std::vector<PackEntry> entries;
    for (const auto& [id, data] : members) {
        const FileIdRecord& r = FileIdGet(id);
        std::string name = r.name;
        const std::string extension = FileIdExtension(r.extension);
        // A file without an extension keeps its bare name, with no trailing dot.
        if (!extension.empty()) {
            name += "." + extension;
        }
        entries.push_back({name, data});
    }
    return buildPack(entries, true, 64);
}

}  // namespace stdfix
