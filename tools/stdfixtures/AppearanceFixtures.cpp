#include "tools/stdfixtures/AppearanceFixtures.h"

#include <cmath>
#include <cstring>

#include "tools/stdfixtures/FigureFixtures.h"
#include "tools/stdfixtures/InstallSetFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace stdfix {

namespace {

Bytes padded16(Bytes b) {
    b.resize((b.size() + 15) / 16 * 16, 0);
    return b;
}

Bytes indexedImage(uint8_t index) {
    return textureImage(32, 32, 3, 0x8C00, index);
}

// Member counts of the archives in id order.
struct ArchiveDesc {
    int32_t fileId;
    uint32_t members;
};
constexpr ArchiveDesc kArchives[] = {{35, 16},    {36, 11},  {37, 127}, {40, 238}, {41, 679},
                                     {44, 14320}, {47, 306}, {52, 4},   {39, 4},   {45, 292},
                                     {53, 4},     {54, 140}, {56, 156}};

// A 16 x 16 uniform image of 8-bit indexes into 5-6-5 colours: stripes four columns wide of index
// 16 and 80,
// the middle of the first and the third colour ramp of the kit's palette (its first and second
// colour).
Bytes cloth() {
    Bytes b = textureImage(16, 16, 1, 0x8A00, 16);
    const size_t pixels = b.size() - 256;
    for (size_t i = 0; i < 256; ++i) {
        b[pixels + i] = (i % 16) / 4 % 2 == 0 ? 16 : 80;
    }
    return b;
}

}  // namespace

Bytes stockFaceImage() {
    constexpr int kSize = 32;
    Bytes b = textureImage(kSize, kSize, 1, 0x8A00, 0);
    // 5-6-5 colours (red in the low bits): 1 skin, 2 pupil, 3 eye white, 4 hair and brows,
    // 5 shade, 6 lips.
    auto colour = [](uint32_t r, uint32_t g, uint32_t bl) {
        return static_cast<uint16_t>(r >> 3 | (g >> 2) << 5 | (bl >> 3) << 11);
    };
    const uint16_t colours[7] = {0,
                                 colour(0xF0, 0xC8, 0xA0),
                                 colour(0x30, 0x20, 0x20),
                                 colour(0xF0, 0xF0, 0xF0),
                                 colour(0x50, 0x30, 0x18),
                                 colour(0xD0, 0xA0, 0x80),
                                 colour(0xC0, 0x40, 0x40)};
    for (uint32_t i = 0; i < 256; ++i) {
        putU16(b, 32 + 2 * i, colours[i < 7 ? i : 1]);
    }
    // The band wraps the image once round: columns 0-21 (centred on 10.5) face the front, the
    // rest the back; row 0 is the top.
    uint8_t* px = b.data() + 32 + 512;
    auto fill = [px](int x0, int y0, int x1, int y1, uint8_t index) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                px[y * kSize + x] = index;
            }
        }
    };
    fill(0, 0, kSize - 1, kSize - 1, 1);
    fill(0, 0, kSize - 1, 4, 4);           // hair over the brow
    fill(22, 0, kSize - 1, kSize - 1, 4);  // the back of the head
    fill(0, 5, 1, 20, 5);                  // the cheeks' shade at the sides
    fill(20, 5, 21, 20, 5);
    fill(4, 9, 8, 9, 4);  // brows
    fill(13, 9, 17, 9, 4);
    fill(4, 12, 8, 13, 3);  // eyes
    fill(13, 12, 17, 13, 3);
    fill(6, 12, 7, 13, 2);
    fill(14, 12, 15, 13, 2);
    fill(10, 15, 11, 19, 5);  // nose
    fill(7, 23, 14, 24, 6);   // mouth
    return b;
}

Bytes alignedPack(const std::vector<Bytes>& entries) {
    std::vector<PackEntry> list;
    for (const Bytes& e : entries) {
        list.push_back({"", padded16(e)});
    }
    return buildPack(list, false, 16);
}

Bytes personHeadPack(const PersonHeadDesc& desc) {
    Bytes width(4, 0);
    putU32(width, 0, floatBits(desc.headWidth));
    Bytes shade(8, 0);
    putU32(shade, 0, desc.shade);
    putU32(shade, 4, desc.tone);
    // The face model is the sample head, wearing the stock face picture; the hair has no mesh.
    ModelImageDesc head;
    head.chunks = {modelObjectChunk(sampleHeadModel())};
    return alignedPack({alignedPack({modelImage(head), stockFaceImage(), width}),
                        alignedPack({modelImage(ModelImageDesc{}), indexedImage(desc.hairIndex)}),
                        shade});
}

Bytes personHeadMember(const PersonHeadDesc& desc) {
    return gzip(personHeadPack(desc));
}

Bytes headPiece(uint8_t index) {
    return alignedPack({modelImage(ModelImageDesc{}), indexedImage(index)});
}

const std::vector<int32_t>& appearanceArchiveIds() {
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v;
        for (const ArchiveDesc& a : kArchives) {
            v.push_back(a.fileId);
        }
        return v;
    }();
    return ids;
}

AppearanceArchive appearanceArchiveOf(int32_t fileId, const std::vector<Bytes>& members) {
    AppearanceArchive a;
    a.fileId = fileId;
    for (const Bytes& m : members) {
        const Bytes p = padded16(m);
        a.offsets.push_back(static_cast<uint32_t>(a.file.size()));
        a.values.push_back(adler32(p));
        a.file.insert(a.file.end(), p.begin(), p.end());
    }
    return a;
}

AppearanceArchive appearanceArchive(int32_t fileId) {
    AppearanceArchive a;
    a.fileId = fileId;
    if (fileId == 36 || fileId == 37) {
        // Pieces at fixed places: file 36 every 6416 bytes; file 37 every 28752 bytes up to the
        // last piece at 4173360, 4197040 bytes in all.
        const uint32_t n = fileId == 36 ? 11 : 127;
        std::vector<uint32_t> sizes(n, fileId == 36 ? 6416 : 28752);
        if (fileId == 37) {
            sizes[125] = 4173360 - 125 * 28752;
            sizes[126] = 4197040 - 4173360;
        }
        const Bytes piece = headPiece();
        a.file = fixedEntryFile(std::vector<Bytes>(n, piece), sizes);
        uint32_t at = 0;
        for (uint32_t s : sizes) {
            a.offsets.push_back(at);
            a.values.push_back(
                adler32(Bytes(a.file.begin() + at, a.file.begin() + at + static_cast<int64_t>(s))));
            at += s;
        }
        return a;
    }
    for (const ArchiveDesc& d : kArchives) {
        if (d.fileId == fileId) {
            // Person members; single uniform images (edited designs, sponsor logos); sets of
            // shirt, shorts and socks (licensed, goalkeeper and referee uniforms).
            const bool single = fileId == 45 || fileId == 54;
            const bool set = fileId == 39 || fileId == 53 || fileId == 56;
            const Bytes member = padded16(single ? cloth()
                                          : set  ? alignedPack({cloth(), cloth(), cloth()})
                                                 : personHeadMember(PersonHeadDesc{}));
            const uint32_t value = adler32(member);
            for (uint32_t i = 0; i < d.members; ++i) {
                a.offsets.push_back(static_cast<uint32_t>(a.file.size()));
                a.values.push_back(value);
                a.file.insert(a.file.end(), member.begin(), member.end());
            }
        }
    }
    return a;
}

std::vector<uint32_t> appearanceArchiveTable(const AppearanceArchive& archive) {
    const auto count = static_cast<uint32_t>(archive.offsets.size());
    std::vector<uint32_t> words = {count, static_cast<uint32_t>(archive.file.size()), 16u, 1u};
    words.insert(words.end(), archive.offsets.begin(), archive.offsets.end());
    words.insert(words.end(), archive.values.begin(), archive.values.end());
    return words;
}

// A palette entry as the 3D library reads it: "UVPL", the colour format in byte 4 (3: 32-bit,
// else 16-bit), the colour count in the 16-bit word at 12, the colours from byte 16.
Bytes colourPalette(uint8_t format, uint16_t count, uint8_t seed) {
    const uint32_t width = format == 3 ? 4 : 2;
    Bytes b(16 + count * width, 0);
    std::memcpy(b.data(), "UVPL", 4);
    b[4] = format;
    putU16(b, 12, count);
    for (size_t i = 16; i < b.size(); ++i) {
        b[i] = static_cast<uint8_t>(i * 13 + seed);
    }
    return b;
}

Bytes playerModelData() {
    std::vector<Bytes> models;
    for (uint32_t e = 0; e < 142; ++e) {
        const bool image = (e >= 130 && e <= 134) || e >= 139;
        if (image) {
            models.push_back(textureImage(16, 16, 3, 0x8C00, static_cast<uint8_t>(e)));
            continue;
        }
        ModelImageDesc d;
        if (e == 0 || e == 74 || e == 108) {
            ModelChunk c = modelObjectChunk(samplePlayerSkeleton());
            c.magic = "WUNT";
            d.chunks.push_back(c);
        } else if (e <= 128) {
            const ModelObjectDesc part = samplePlayerPart(e);
            ModelChunk c;
            if (part.nodes.empty()) {
                c.body = Bytes(88, 0);  // an empty model object
                putU32(c.body, 0, e);
            } else {
                c = modelObjectChunk(part);
            }
            c.magic = "WUME";
            d.chunks.push_back(c);
        }
        models.push_back(modelImage(d));
    }
    std::vector<Bytes> palettes;
    for (uint32_t e = 0; e < 194; ++e) {
        const uint16_t colours = e < 96 ? 16 : e < 110 ? 256 : 32;
        // The colour ramps are 16-bit 5-6-5 colours, the others 32-bit.
        Bytes p = colourPalette(e >= 110 ? 0 : 3, colours, static_cast<uint8_t>(e));
        if (e >= 111) {
            // Colour index e - 110: one hue of a ring of 83, dark to light over its 32 shades.
            const float a = 6.2831853f * static_cast<float>(e - 111) / 83.0f;
            for (uint32_t i = 0; i < 32; ++i) {
                const float light = 0.3f + 0.7f * static_cast<float>(i) / 31.0f;
                auto channel = [&](float phase, float top) {
                    return static_cast<uint32_t>((0.5f + 0.5f * std::cos(a + phase)) * light * top);
                };
                const uint32_t c = channel(0.0f, 31.0f) | channel(-2.0943951f, 63.0f) << 5 |
                                   channel(-4.1887902f, 31.0f) << 11;
                putU16(p, 16 + 2 * i, static_cast<uint16_t>(c));
            }
        }
        palettes.push_back(p);
    }
    return alignedPack({alignedPack(models), alignedPack(palettes)});
}

std::string archiveTablesSource(const std::string& option, const std::string& name,
                                const std::vector<int32_t>& ids,
                                AppearanceArchive (*archiveOf)(int32_t)) {
    const std::string count = std::to_string(ids.size());
    std::string out = "// Generated by mkdisc " + option + " from the sample archives.\n" +
                      "#include <cstdint>\n\n";
    std::string index = "extern const uint32_t* const " + name + "s[" + count + "];\n" +
                        "const uint32_t* const " + name + "s[" + count + "] = {";
    std::string sizes = "extern const uint32_t " + name + "Words[" + count + "];\n" +
                        "const uint32_t " + name + "Words[" + count + "] = {";
    for (size_t k = 0; k < ids.size(); ++k) {
        const std::vector<uint32_t> words = appearanceArchiveTable(archiveOf(ids[k]));
        const std::string table = name + std::to_string(ids[k]);
        out += "static const uint32_t " + table + "[] = {";
        for (size_t i = 0; i < words.size(); ++i) {
            out += (i % 8 == 0 ? "\n    " : " ") + std::to_string(words[i]) + "u,";
        }
        out += "\n};\n";
        index += (k == 0 ? "" : ", ") + table;
        sizes += (k == 0 ? "" : ", ") + std::to_string(words.size()) + "u";
    }
    return out + "\n" + index + "};\n" + sizes + "};\n";
}

std::string appearanceTablesSource() {
    return archiveTablesSource("--appearance-tables", "kAppearanceArchiveTable",
                               appearanceArchiveIds(), appearanceArchive);
}

}  // namespace stdfix
