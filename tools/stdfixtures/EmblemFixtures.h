#pragma once
// The emblem part file (22) and preset file (23): packs of 8-bit indexed pictures in the GE's
// swizzled layout. Each picture's index pixels come from a function of (x, y); the shapes carry
// a 256-colour palette of their own.
#include <cstdint>
#include <functional>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

using EmblemIndexFn = std::function<uint8_t(int x, int y)>;

// One "GBIX"/"UVRT" picture of w x h: kind 0x8C00 (with `palette`, 256 RGBA words written as
// R, G, B, A bytes) or 0x8400 (indices only) when `palette` is empty.
Bytes emblemIndexImage(int w, int h, const EmblemIndexFn& index,
                       const std::vector<uint32_t>& palette = {});

struct EmblemPartDesc {
    // The index of every picture of a table, by picture number: shapes (30), variants (120),
    // layer 3 (31), layer 2 (101), patterns (30), layer 4 (21), layer 1 (21).
    std::function<uint8_t(int picture, int x, int y)> shape, variant, layer1, layer2, layer3,
        layer4, pattern;
    // Colour of index i of every shape.
    std::function<uint32_t(int i)> shapeColour;
    // The layer palette template: `templateColours` 32-bit colours (all transparent black).
    uint16_t templateColours = 60;
    // Pictures left out of entry e (its pack then holds fewer than the table needs).
    int shortEntry = -1;
};
// File 22: a pack of 8 packs (entries 0 shapes, 1 layer 3, 2 variants, 3 layer 2, 4 the
// palette template, 5 patterns, 6 layer 4, 7 layer 1).
Bytes emblemPartFile(const EmblemPartDesc& desc);
// The sample disc's file 22: round shapes, variants in three bands, striped patterns and
// square figures.
Bytes sampleEmblemPartFile();
// File 23: 20 preset pictures of 64 x 64.
Bytes emblemPresetFile();

}  // namespace stdfix
