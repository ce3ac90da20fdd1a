#include "tools/mkdisc/InstallTableSource.h"

#include <algorithm>
#include <cstdio>

#include "platform/sdk/Md5.h"

std::string installTableSource(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& files) {
    std::string out =
        "// Written by mkdisc --install-table from the sample data files; do not edit.\n"
        "#include \"standard/sys/InstallFileTable.h\"\n\n"
        "const InstallFileDigest kInstallFileDigests[] = {\n";
    for (const auto& [id, data] : files) {
        const uint32_t head = static_cast<uint32_t>(std::min<size_t>(data.size(), 16384));
        uint8_t digest[16] = {};
        sceMd5Digest(data.data(), head, digest);
        char row[160];
        int n = std::snprintf(row, sizeof row, "    {%d, %zu, {", id, data.size());
        for (int i = 0; i < 16; ++i) {
            n += std::snprintf(row + n, sizeof row - static_cast<size_t>(n), "%s0x%02x",
                               i == 0 ? "" : ", ", digest[i]);
        }
        out += row;
        out += "}},\n";
    }
    out +=
        "};\nconst int32_t kInstallFileDigestCount =\n"
        "    static_cast<int32_t>(sizeof kInstallFileDigests / sizeof kInstallFileDigests[0]);\n";
    return out;
}
