#pragma once
// Builders of Standard's data formats for tests and the sample disc: pack directories with
// their entries, "data.list" texts, texture images, layout images, and the disc and
// memory-stick trees that hold files by id and their installed copies.
// Tool module; it may use platform/sdk, the file-id table (standard/sys/ids) and simtables.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace stdfix {

using Bytes = std::vector<uint8_t>;

void putU32(Bytes& b, size_t at, uint32_t v);
void putU16(Bytes& b, size_t at, uint16_t v);
uint32_t getU32(const Bytes& b, size_t at);
void appendU32(Bytes& b, uint32_t v);
Bytes bytesOf(const std::string& text);

struct PackEntry {
    std::string name;
    Bytes data;
};

// An inline pack: header, offset table, the name table when `names`, padding to `alignment`
// (0 none) and the entries one after another.
Bytes buildPack(const std::vector<PackEntry>& entries, bool names = true, uint32_t alignment = 16);

struct DataListLine {
    std::string type;   // "QLV", "PAL", ...
    std::string name;   // resource name
    std::string entry;  // pack entry holding it
};
// One "type:name:entry\n" line for each.
std::string dataListText(const std::vector<DataListLine>& lines);

// A 32-byte "GBIX"/"UVRT" texture image of the kind (0x8000, 0x8A00, 0x8C00) with its pixels
// (and palette) filled with `fill`.
Bytes textureImage(uint16_t width, uint16_t height, uint8_t pixelFormat, uint16_t kind,
                   uint8_t fill = 0);

// A layout image: 16-byte head, layout record, items with parts, pictures (with pattern
// entries), sub-pictures and animations (part tracks of channels of 16-byte keys), and texture
// records naming their images (word 0 the image id). Every pointer word is an offset from the
// image start.
struct QlvPartDesc {
    uint16_t child = 0;    // part index, 0 none
    uint16_t sibling = 0;  // part index, 0 none
    uint16_t picture = 0xFFFF;
    int32_t id = 0;
    float x = 0, y = 0;             // base position
    uint32_t colour = 0xFFFFFFFFu;  // 0xAARRGGBB
    std::string name = {};          // empty: the shared empty name
    int16_t number = -1;            // -1: the part's index
    float rotation = 0, scaleX = 1, scaleY = 1;
    uint8_t inherit = 0x7F;  // parent components kept
    uint8_t hidden = 0;
    uint16_t quadFlags = 0;
    uint16_t firstSub = 0, subCount = 0;
};
struct QlvPatternDesc {
    uint32_t frame = 0;
    uint16_t image = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
struct QlvPictureDesc {
    int16_t width = 0, height = 0;
    float originX = 0, originY = 0;
    uint16_t basePicture = 0;
    std::vector<QlvPatternDesc> patterns = {};
    uint32_t corners[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};
struct QlvSubPictureDesc {
    float corners[8] = {};  // x, y of the four corners in strip order
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    uint32_t colour = 0xFFFFFFFFu;
    uint16_t image = 0xFFFF;
    uint16_t quadFlags = 0;
};
struct QlvKeyDesc {
    uint16_t mode = 0;  // 0 constant, 1 linear, 2 Hermite
    int16_t frame = 0;
    uint32_t value = 0;  // float bits, an integer or a 0xAARRGGBB colour
    float tangent0 = 0, tangent1 = 0;
};
uint32_t floatBits(float f);
struct QlvChannelDesc {
    uint8_t kind = 0;       // 0 x .. 7 pattern position, 8-11 corner colours
    uint8_t valueKind = 0;  // 0/3 float, 1 integer, 2 colour
    std::vector<QlvKeyDesc> keys = {};
};
struct QlvTrackDesc {
    int16_t part = 0;  // part number
    std::vector<QlvChannelDesc> channels = {};
};
struct QlvAnimDesc {
    std::vector<uint16_t> trackKeys;  // channels of each track, without keys
    std::string name = {};            // empty: the shared empty name
    int32_t id = 0;
    uint16_t endFrame = 0;
    std::vector<QlvTrackDesc> tracks = {};  // used instead of trackKeys when given
};
struct QlvItemDesc {
    std::string name;
    std::vector<QlvPartDesc> parts;  // the first is the root
    uint32_t pictures = 0;
    std::vector<QlvAnimDesc> anims;
    int16_t pictureHeight = 0;                     // of every picture
    std::vector<QlvPictureDesc> pictureList = {};  // used instead of `pictures` when given
    std::vector<QlvSubPictureDesc> subPictures = {};
    int32_t id = 0;
};
Bytes qlvLayout(const std::vector<QlvItemDesc>& items, const std::vector<std::string>& textures);
// Byte offsets of the fields in a layout image built by qlvLayout, for tests that damage them.
constexpr uint32_t kQlvItemTableField = 16;
constexpr uint32_t kQlvItemCountField = 20;
constexpr uint32_t kQlvTextureTableField = 24;
constexpr uint32_t kQlvTextureCountField = 28;

// A layout pack: the layouts and palettes as entries, their textures (when `withTextures`)
// as entries by name, and "data.list" naming them.
struct LayoutPackDesc {
    std::vector<std::pair<std::string, Bytes>> layouts;   // resource name, layout image
    std::vector<std::pair<std::string, Bytes>> palettes;  // resource name, palette bytes
    std::vector<std::pair<std::string, Bytes>> textures;  // entry name, texture image
};
Bytes layoutPack(const LayoutPackDesc& desc);

uint32_t adler32(const Bytes& data);
// One gzip member holding `data`.
Bytes gzip(const Bytes& data);

// Sample trees. `discRoot` is the folder mapped to "disc0:"; `msRoot` the one of "ms0:".
std::string discDataRoot(const std::string& discRoot);  // .../PSP_GAME/USRDIR/append/korvath
std::string installedRoot(const std::string& msRoot);   // .../PSP/SAVEDATA/XKTS40217DAT
bool writeFile(const std::string& path, const Bytes& data);
bool readFile(const std::string& path, Bytes& out);
// Writes the file of an id under the disc's data root ("data/<folder>/<name>.<ext>").
bool writeDiscFileById(const std::string& discRoot, int32_t fileId, const Bytes& data);
// Name of the installed copy of an id ("<eight digits>.DAT", its position in the installed-file
// table); empty when the id is not an installed file.
std::string installedName(int32_t fileId);
// Writes `data` as the installed copy of an id; false when the id is not an installed file.
bool writeInstalledCopy(const std::string& msRoot, int32_t fileId, const Bytes& data);

// A resource-set pack: entry 0 the "MSET" set, then the model entries, then the texture images.
// Each model uses the textures listed for it (texture numbers, with two parameters each).
struct ResourceSetDesc {
    std::vector<Bytes> models;
    std::vector<Bytes> textures;
    std::vector<std::vector<uint16_t>> modelTextures;    // one list a model
    std::vector<std::pair<uint32_t, uint32_t>> motions;  // pack entry, kind
    uint32_t version = 0x08120101;
    // Entries after the textures (motion images that are no model), from pack entry
    // 1 + models + textures on.
    std::vector<Bytes> entries;
};
Bytes resourceSetPack(const ResourceSetDesc& desc);

// The sample disc's data files by id: a layout pack (with its "data.list", one layout named
// after the file, its texture and a palette) for every menu pack id, palette packs for the
// palette archives, the plain sample files, the season master archive (file 298) and every other
// installed data file (InstallSetFixtures.h). The disc maker writes them and the build digests
// them into the installed-file table.
std::vector<std::pair<int32_t, Bytes>> sampleDiscFiles();
// Writes sampleDiscFiles() under the disc's data root. Returns the number of files written, -1
// on a write error.
int writeSampleDiscFiles(const std::string& discRoot);
// The sample disc's files that the start and boot missions read (common pack, palettes, font
// data, texts, sound archives, the dialog pack, the save data icon and picture, the resident
// backgrounds, the photo pack): with the season archive (file 298), what the application needs to
// boot.
std::vector<std::pair<int32_t, Bytes>> residentDiscFiles();
// The layout pack the sample disc holds for a menu pack id.
Bytes sampleLayoutPack(int32_t fileId);

}  // namespace stdfix
