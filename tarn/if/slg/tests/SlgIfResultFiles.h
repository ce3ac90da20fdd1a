#pragma once
// The battle result screen's files under a test's root folder: the score sheet's sprite set and
// texture, the 14 x 20 digits, and the icon and unit files of its texture slots.
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/tarnfixtures/MenuSpriteBuilder.h"

namespace slgiftest {

inline void writeResultFiles(const std::filesystem::path& root) {
    auto write = [&](const char* folder, const std::string& name, const tarnfix::Bytes& b) {
        const std::filesystem::path dir = root / folder;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    const char* end = "data/resource/if/end_battle";
    const char* common = "data/resource/if/common";
    write(end, "tnif_result.hsp",
          tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnif_result.hsp")));
    write(end, "tnif_result.htx", tarnfix::menuTextureFile(0xFFFFFFFFu));
    write(common, "tnif_num_1420.htx", tarnfix::menuTextureFile(0xFF2040C0u));
    for (const std::string f : {"tnif_material_icon", "tnif_tani"}) {
        write(common, f + ".hsp", tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite(f + ".hsp")));
        write(common, f + ".htx", tarnfix::menuTextureFile(0xFF808080u));
    }
}

}  // namespace slgiftest
