#pragma once
// The C++ source of the sizes and head digests of the sample data files, which the build
// compiles into Standard's installed-file table: the disc maker writes the files and this
// table from one list (stdfix::sampleDiscFiles), so installed copies of the sample disc pass.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One row per file: {id, size, MD5 of the first min(size, 16384) bytes}.
std::string installTableSource(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& files);
