#pragma once
// The windows' tests: the interface server's shared model set (slot 0) as a small file.
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/tarnfixtures/MlxBuilder.h"

namespace texttest {

// "data/resource/if/mlx/if_mlx_text.mlx" under `root`: a set of one chunk, no textures.
inline void writeWindowModelSet(const std::filesystem::path& root) {
    tarnfix::Chunk chunk;
    chunk.tag = "TKHS";
    tarnfix::appendU32(chunk.own, 3);
    const tarnfix::Bytes image = tarnfix::build(tarnfix::mlxFile({chunk}), false);
    std::filesystem::create_directories(root / "data/resource/if/mlx");
    std::ofstream(root / "data/resource/if/mlx/if_mlx_text.mlx", std::ios::binary)
        << std::string(image.begin(), image.end());
}

}  // namespace texttest
