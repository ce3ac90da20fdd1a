#pragma once
// Builders of the appearance archives (files 35, 36, 37, 40, 41, 44, 47, 52) and the uniform
// archives (39, 45, 53, 54, 56): the person member (a gzip stream of the face pack, the hair
// pack and the shade and tone words), the hair and glasses pieces (a pack of a model and its
// image), uniform images and sets of three, the archives of their members
// laid end to end, and the program's directory of each archive (a pack header with its member
// offsets inline, then one Adler-32 per member), generated with the files.
// Tool module; it uses the pack, texture and model builders of stdfixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// An entry pack without names, every entry padded to 16 bytes.
Bytes alignedPack(const std::vector<Bytes>& entries);
// A palette entry as the 3D library reads it: "UVPL", the colour format in byte 4 (3: 32-bit,
// else 16-bit), the colour count in the 16-bit word at 12, the colours from byte 16 (byte i
// holds i x 13 + seed).
Bytes colourPalette(uint8_t format, uint16_t count, uint8_t seed);

struct PersonHeadDesc {
    float headWidth = 1.0f;
    uint32_t shade = 0;
    uint32_t tone = 0;
    uint8_t hairIndex = 2;  // pixel value of the 32 x 32 hair image
};
// The stock face picture: a 32 x 32 image of 8-bit indexes into 256 5-6-5 colours (kind
// 0x8A00), laid out for the sample head's band: skin, hair over the brow, brows, eyes, nose and
// mouth in columns 0-21, the back of the head in hair colour.
Bytes stockFaceImage();
// The inflated person data: {{face model, face image, head width}, {hair model, hair image},
// {shade, tone}}; the face model is `sampleHeadModel` wearing `stockFaceImage`, the hair model
// empty.
Bytes personHeadPack(const PersonHeadDesc& desc);
// The same, gzip-wrapped: one member of archives 35, 40, 41, 44, 47 and 52.
Bytes personHeadMember(const PersonHeadDesc& desc);
// A hair or glasses piece: {model, 32 x 32 image}.
Bytes headPiece(uint8_t index = 1);

struct AppearanceArchive {
    int32_t fileId = 0;
    Bytes file;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> values;  // Adler-32 of each member
};
// The archive ids in table order.
const std::vector<int32_t>& appearanceArchiveIds();
// The sample archive of one of those ids (empty for any other).
AppearanceArchive appearanceArchive(int32_t fileId);
// An archive of the given members end to end at 16 bytes.
AppearanceArchive appearanceArchiveOf(int32_t fileId, const std::vector<Bytes>& members);
// Count, total size, alignment 16, flags 1 (offsets inline), the offsets, then the values.
std::vector<uint32_t> appearanceArchiveTable(const AppearanceArchive& archive);
// File 58: the model pack of 142 entries ("WUNT" skeletons in entries 0, 74 and 108, each the
// sample player skeleton of FigureFixtures; "WUME" meshes, the sample player's parts of
// FigureFixtures, or for an entry without one an empty model object whose first word is the
// entry number; the eight base texture images,
// empty models for the objects and the motion) and the palette pack of 194 entries (16-colour
// palettes 0-95, 256-colour skin palettes 96-109, 32-colour 5-6-5 ramps 110-193: ramp 110 of
// colourPalette's bytes, ramps 111-193 each one hue of a ring, dark to light).
Bytes playerModelData();

// The C++ source of the tables in id order (kAppearanceArchiveTables,
// kAppearanceArchiveTableWords).
std::string appearanceTablesSource();
// The same for any archives: `name`s[] the tables in id order, `name`Words[] their sizes.
std::string archiveTablesSource(const std::string& option, const std::string& name,
                                const std::vector<int32_t>& ids,
                                AppearanceArchive (*archiveOf)(int32_t));

}  // namespace stdfix
