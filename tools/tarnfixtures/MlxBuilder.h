#pragma once
// Builders of MLX files: a "YQCA" container whose section 0, entry 0 is the header chunk
// ("MLX0", "MLX1" or "MLD0"; its own data holds the header words, a negative word marking a
// part as absent) and whose further sections list the part entries. Tool module; it may use
// tools/tarnfixtures.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

// Header words by byte offset: 20 bytes (five words) for "MLD0", 76 (nineteen) for the full form.
Chunk mlxHeader(const std::string& tag, const std::vector<int32_t>& words);
// The archive: row 0 holds the header, rows 1.. the given sections.
Chunk mlxArchive(const Chunk& header, const std::vector<std::vector<Chunk>>& sections);
// A short-form file whose embedded files are the given chunks (section 1; no other parts).
Chunk mlxFile(const std::vector<Chunk>& files);
// A short-form motion set: node motions ("HMOT") in section 1, no other parts.
Chunk mlxMotionSet(const std::vector<Chunk>& motions);
// A short-form package of models (section 1), texture entries (section 2) and embedded files
// (section 3), as the soft effect file "soft_effect.mlx" is.
Chunk mlxPackage(const std::vector<Chunk>& models, const std::vector<Chunk>& textures,
                 const std::vector<Chunk>& files);
// The full form's texture data. Groups: entry 0 of the texture-group section, one group whose
// entries give an image name and a binding number each. Bindings: entry 0 of the binding
// section, records 0..n-1 with binding number i.
Chunk mlxTextureGroups(const std::vector<std::pair<std::string, uint32_t>>& entries);
Chunk mlxTextureBindings(uint32_t n);
// Several groups in entry 0 of the texture-group section (texture object i is group i).
Chunk mlxTextureGroupList(const std::vector<std::vector<std::pair<std::string, uint32_t>>>& groups);

}  // namespace tarnfix
