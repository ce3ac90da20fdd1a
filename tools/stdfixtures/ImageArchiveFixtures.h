#pragma once
// Builders of the menus' picture archives: per kind a file of entries laid end to end at a
// 16-byte stride (the smallest multiple of 16 above width x height), each entry image-height
// rows of image-width palette indices, and the program's table of the archive (the entry
// offsets, the seven header words, one Adler-32 per entry), generated with the files.
// Tool module; it uses the pack helpers of StdFixtures.h.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

struct ImageArchiveKindDesc {
    int32_t fileId;
    uint16_t imageWidth, imageHeight;
    uint32_t entries;
};
// The 20 picture kinds in kind order.
const std::vector<ImageArchiveKindDesc>& imageArchiveKinds();

struct ImageArchive {
    Bytes file;
    uint32_t stride = 0;
    std::vector<uint32_t> offsets;  // entry offsets in the file
    std::vector<uint32_t> adler;    // Adler-32 of each entry's stride bytes
};
// Pixel (row, column) of entry n is 1 + (n * 13 + row * 3 + column) % 255; the padding is 0.
uint8_t imageArchivePixel(uint32_t entry, uint32_t row, uint32_t column);
ImageArchive imageArchive(uint16_t imageWidth, uint16_t imageHeight, uint32_t entries);
// The archive's program table: offsets, then count, data size, 16, 0, the offset table's
// address (0 here: the program fills it in where it places the table), 0, 0, then the
// Adler-32 values.
std::vector<uint32_t> imageArchiveTable(const ImageArchive& archive);
// The C++ source of the 20 kinds' tables (kImageArchiveTables, kImageArchiveTableWords).
std::string imageArchiveTablesSource();

}  // namespace stdfix
