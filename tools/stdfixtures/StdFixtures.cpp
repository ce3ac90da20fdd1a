#include "tools/stdfixtures/StdFixtures.h"

#include "tools/stdfixtures/ClubEditFixtures.h"
#include "tools/stdfixtures/EmblemEditFixtures.h"
#include "tools/stdfixtures/EmblemFixtures.h"
#include "tools/stdfixtures/EndingFixtures.h"

#include "tools/stdfixtures/CampFixtures.h"
#include "tools/stdfixtures/CollectionFixtures.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/ConstructionFixtures.h"
#include "tools/stdfixtures/DataInstallFixtures.h"
#include "tools/stdfixtures/EventScriptFixtures.h"
#include "tools/stdfixtures/FontFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/InstallSetFixtures.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/MatchPackFixtures.h"
#include "tools/stdfixtures/MonthCardFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"
#include "tools/stdfixtures/NewGameFixtures.h"
#include "tools/stdfixtures/PaletteFixtures.h"
#include "tools/stdfixtures/PersonnelMenuFixtures.h"
#include "tools/stdfixtures/PlayerCardFixtures.h"
#include "tools/stdfixtures/PlayerEditFixtures.h"
#include "tools/stdfixtures/PromotionFixtures.h"
#include "tools/stdfixtures/RecordFixtures.h"
#include "tools/stdfixtures/ReportFixtures.h"
#include "tools/stdfixtures/ResidentLayoutFixtures.h"
#include "tools/stdfixtures/RookieFixtures.h"
#include "tools/stdfixtures/SaveIconFixtures.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"
#include "tools/stdfixtures/ScheduleFixtures.h"
#include "tools/stdfixtures/ScoutPackFixtures.h"
#include "tools/stdfixtures/SoundFixtures.h"
#include "tools/stdfixtures/SpVoiceFixtures.h"
#include "tools/stdfixtures/SponsorFixtures.h"
#include "tools/stdfixtures/StaffPackFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"
#include "tools/stdfixtures/StepTabFixtures.h"
#include "tools/stdfixtures/TaikaiInfoFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TopicFixtures.h"
#include "tools/stdfixtures/TrainingFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"
#include "tools/stdfixtures/VersusClubFixtures.h"
#include "tools/stdfixtures/VersusSetupFixtures.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <zlib.h>

#include "platform/sdk/Deflate.h"
#include "standard/sys/ids/FileIdTable.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/InformationFixtures.h"

namespace fs = std::filesystem;

namespace stdfix {

void putU32(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) {
        b.resize(at + 4);
    }
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

void putU16(Bytes& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) {
        b.resize(at + 2);
    }
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

uint32_t getU32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
    }
    return v;
}

void appendU32(Bytes& b, uint32_t v) {
    putU32(b, b.size(), v);
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes buildPack(const std::vector<PackEntry>& entries, bool names, uint32_t alignment) {
    Bytes out;
    uint32_t n = static_cast<uint32_t>(entries.size());
    appendU32(out, n);
    appendU32(out, 0);  // data size, below
    appendU32(out, alignment);
    appendU32(out, 1u | (names ? 2u : 0u));
    uint32_t offset = 0;
    for (const PackEntry& e : entries) {
        appendU32(out, offset);
        offset += static_cast<uint32_t>(e.data.size());
    }
    putU32(out, 4, offset);
    if (names) {
        Bytes block;
        for (const PackEntry& e : entries) {
            block.push_back(static_cast<uint8_t>(e.name.size()));
            block.insert(block.end(), e.name.begin(), e.name.end());
        }
        appendU32(out, static_cast<uint32_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    if (alignment != 0) {
        while (out.size() % alignment != 0) {
            out.push_back(0);
        }
    }
    for (const PackEntry& e : entries) {
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

std::string dataListText(const std::vector<DataListLine>& lines) {
    std::string text;
    for (const DataListLine& l : lines) {
        text += l.type + ":" + l.name + ":" + l.entry + "\n";
    }
    return text;
}

Bytes textureImage(uint16_t width, uint16_t height, uint8_t pixelFormat, uint16_t kind,
                   uint8_t fill) {
    uint32_t colour = pixelFormat == 3 ? 4 : 2;
    uint32_t pixels = static_cast<uint32_t>(width) * height;
    uint32_t palette = 0;
    uint32_t body = pixels * colour;
    if (kind == 0x8A00 || kind == 0x8C00) {
        palette = 256 * (kind == 0x8A00 ? 2 : 4);
        body = pixels;
    }
    Bytes b(32 + palette + body, fill);
    std::memset(b.data(), 0, 32);
    std::memcpy(b.data(), "GBIX", 4);
    b[4] = 8;
    std::memcpy(b.data() + 16, "UVRT", 4);
    putU32(b, 20, ((pixels * colour) & 0xFFFF) + 8 + palette);
    putU16(b, 24, static_cast<uint16_t>(kind | pixelFormat));
    putU16(b, 28, width);
    putU16(b, 30, height);
    return b;
}

uint32_t floatBits(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

Bytes qlvLayout(const std::vector<QlvItemDesc>& items, const std::vector<std::string>& textures) {
    Bytes b(16 + 16, 0);
    std::memcpy(b.data(), "QLVL", 4);
    auto reserve = [&b](size_t bytes) {
        while (b.size() % 4 != 0) {
            b.push_back(0);
        }
        size_t at = b.size();
        b.resize(at + bytes, 0);
        return static_cast<uint32_t>(at);
    };
    auto text = [&](const std::string& s) {
        uint32_t at = reserve(s.size() + 1);
        std::memcpy(b.data() + at, s.c_str(), s.size() + 1);
        return at;
    };
    auto putF = [&b](size_t at, float f) { putU32(b, at, floatBits(f)); };
    uint32_t blob = reserve(16);  // what the leaf pointer words point at
    uint32_t itemTable = reserve(28 * items.size());
    putU32(b, kQlvItemTableField, items.empty() ? 0 : itemTable);
    putU32(b, kQlvItemCountField, static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const QlvItemDesc& it = items[i];
        uint32_t rec = itemTable + 28 * static_cast<uint32_t>(i);
        putU32(b, rec + 0, text(it.name));
        putU32(b, rec + 4, static_cast<uint32_t>(it.id));
        uint32_t parts = reserve(48 * it.parts.size());
        for (size_t p = 0; p < it.parts.size(); ++p) {
            const QlvPartDesc& d = it.parts[p];
            uint32_t pr = parts + 48 * static_cast<uint32_t>(p);
            putU32(b, pr, d.name.empty() ? blob : text(d.name));
            putU32(b, pr + 4, static_cast<uint32_t>(d.id));
            putU16(b, pr + 8,
                   static_cast<uint16_t>(d.number < 0 ? static_cast<int16_t>(p) : d.number));
            putU16(b, pr + 10, d.picture);
            putU16(b, pr + 12, d.firstSub);
            putU16(b, pr + 14, d.subCount);
            putF(pr + 16, d.x);
            putF(pr + 20, d.y);
            putF(pr + 24, d.rotation);
            putF(pr + 28, d.scaleX);
            putF(pr + 32, d.scaleY);
            b[pr + 36] = d.inherit;
            b[pr + 37] = d.hidden;
            putU16(b, pr + 38, d.quadFlags);
            putU32(b, pr + 40, d.colour);
            putU16(b, pr + 44, d.child);
            putU16(b, pr + 46, d.sibling);
        }
        std::vector<QlvPictureDesc> pictures = it.pictureList;
        if (pictures.empty()) {
            pictures.resize(it.pictures);
            for (QlvPictureDesc& p : pictures) {
                p.height = it.pictureHeight;
            }
        }
        uint32_t pics = reserve(36 * pictures.size());
        for (size_t p = 0; p < pictures.size(); ++p) {
            const QlvPictureDesc& d = pictures[p];
            uint32_t at = pics + 36 * static_cast<uint32_t>(p);
            uint32_t patterns = d.patterns.empty() ? blob : reserve(24 * d.patterns.size());
            for (size_t e = 0; e < d.patterns.size(); ++e) {
                uint32_t pe = patterns + 24 * static_cast<uint32_t>(e);
                putU32(b, pe, d.patterns[e].frame);
                putU16(b, pe + 4, d.patterns[e].image);
                putF(pe + 8, d.patterns[e].u0);
                putF(pe + 12, d.patterns[e].v0);
                putF(pe + 16, d.patterns[e].u1);
                putF(pe + 20, d.patterns[e].v1);
            }
            putU16(b, at, static_cast<uint16_t>(d.width));
            putU16(b, at + 2, static_cast<uint16_t>(d.height));
            putF(at + 4, d.originX);
            putF(at + 8, d.originY);
            putU16(b, at + 12, d.basePicture);
            putU16(b, at + 14, static_cast<uint16_t>(d.patterns.size()));
            putU32(b, at + 16, patterns);
            for (uint32_t c = 0; c < 4; ++c) {
                putU32(b, at + 20 + 4 * c, d.corners[c]);
            }
        }
        uint32_t subs = reserve(56 * it.subPictures.size());
        for (size_t q = 0; q < it.subPictures.size(); ++q) {
            const QlvSubPictureDesc& d = it.subPictures[q];
            uint32_t at = subs + 56 * static_cast<uint32_t>(q);
            for (uint32_t c = 0; c < 8; ++c) {
                putF(at + 4 * c, d.corners[c]);
            }
            putF(at + 32, d.u0);
            putF(at + 36, d.v0);
            putF(at + 40, d.u1);
            putF(at + 44, d.v1);
            putU32(b, at + 48, d.colour);
            putU16(b, at + 52, d.image);
            putU16(b, at + 54, d.quadFlags);
        }
        uint32_t anims = reserve(20 * it.anims.size());
        for (size_t a = 0; a < it.anims.size(); ++a) {
            const QlvAnimDesc& d = it.anims[a];
            uint32_t ar = anims + 20 * static_cast<uint32_t>(a);
            std::vector<QlvTrackDesc> tracks = d.tracks;
            if (tracks.empty()) {
                for (uint16_t channels : d.trackKeys) {
                    tracks.push_back({0, std::vector<QlvChannelDesc>(channels)});
                }
            }
            uint32_t tt = reserve(8 * tracks.size());
            putU32(b, ar + 0, d.name.empty() ? blob : text(d.name));
            putU32(b, ar + 4, static_cast<uint32_t>(d.id));
            putU16(b, ar + 10, d.endFrame);
            putU32(b, ar + 12, tracks.empty() ? 0 : tt);
            putU32(b, ar + 16, static_cast<uint32_t>(tracks.size()));
            for (size_t t = 0; t < tracks.size(); ++t) {
                const auto& channels = tracks[t].channels;
                uint32_t tr = tt + 8 * static_cast<uint32_t>(t);
                uint32_t ct = reserve(8 * channels.size());
                for (size_t c = 0; c < channels.size(); ++c) {
                    const auto& keys = channels[c].keys;
                    uint32_t ch = ct + 8 * static_cast<uint32_t>(c);
                    uint32_t kt = keys.empty() ? blob : reserve(16 * keys.size());
                    for (size_t k = 0; k < keys.size(); ++k) {
                        uint32_t kr = kt + 16 * static_cast<uint32_t>(k);
                        putU16(b, kr, keys[k].mode);
                        putU16(b, kr + 2, static_cast<uint16_t>(keys[k].frame));
                        putU32(b, kr + 4, keys[k].value);
                        putF(kr + 8, keys[k].tangent0);
                        putF(kr + 12, keys[k].tangent1);
                    }
                    b[ch] = channels[c].kind;
                    b[ch + 1] = channels[c].valueKind;
                    putU16(b, ch + 2, static_cast<uint16_t>(keys.size()));
                    putU32(b, ch + 4, kt);
                }
                putU16(b, tr, static_cast<uint16_t>(tracks[t].part));
                putU16(b, tr + 2, static_cast<uint16_t>(channels.size()));
                putU32(b, tr + 4, channels.empty() ? 0 : ct);
            }
        }
        putU32(b, rec + 8, it.parts.empty() ? 0 : parts);
        putU32(b, rec + 12, pictures.empty() ? 0 : pics);
        putU32(b, rec + 16, it.subPictures.empty() ? blob : subs);
        putU32(b, rec + 20, it.anims.empty() ? 0 : anims);
        putU32(b, rec + 24, static_cast<uint32_t>(it.anims.size()));
    }
    uint32_t texTable = reserve(24 * textures.size());
    putU32(b, kQlvTextureTableField, textures.empty() ? 0 : texTable);
    putU32(b, kQlvTextureCountField, static_cast<uint32_t>(textures.size()));
    for (size_t t = 0; t < textures.size(); ++t) {
        uint32_t tr = texTable + 24 * static_cast<uint32_t>(t);
        putU32(b, tr, static_cast<uint32_t>(t));
        putU32(b, tr + 4, text(textures[t]));
        putU32(b, tr + 8, blob);
    }
    while (b.size() % 4 != 0) {
        b.push_back(0);
    }
    return b;
}

Bytes layoutPack(const LayoutPackDesc& desc) {
    // Every entry padded to 16 bytes, so that the layout images stay aligned.
    auto padded = [](Bytes b, uint8_t fill = 0) {
        while (b.size() % 16 != 0) {
            b.push_back(fill);
        }
        return b;
    };
    std::vector<PackEntry> entries;
    std::vector<DataListLine> lines;
    for (const auto& [name, image] : desc.layouts) {
        entries.push_back({name + ".qlv", padded(image)});
        lines.push_back({"QLV", name, name + ".qlv"});
    }
    for (const auto& [name, data] : desc.palettes) {
        entries.push_back({name + ".pal", padded(data)});
        lines.push_back({"PAL", name, name + ".pal"});
    }
    for (const auto& [name, image] : desc.textures) {
        entries.push_back({name, image});
    }
    // Lines without fields end the list: the padding is never read as one.
    entries.insert(entries.begin(),
                   PackEntry{"data.list", padded(bytesOf(dataListText(lines)), '\n')});
    return buildPack(entries, true, 16);
}

uint32_t adler32(const Bytes& data) {
    return host::adler32(1, data.data(), data.size());
}

Bytes gzip(const Bytes& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 32);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string discDataRoot(const std::string& discRoot) {
    return (fs::path(discRoot) / "PSP_GAME" / "USRDIR" / "append" / "korvath").string();
}

std::string installedRoot(const std::string& msRoot) {
    return (fs::path(msRoot) / "PSP" / "SAVEDATA" / "XKTS40217DAT").string();
}

bool writeFile(const std::string& path, const Bytes& data) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

bool readFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeDiscFileById(const std::string& discRoot, int32_t fileId, const Bytes& data) {
    char path[kFileIdPathSize];
    FilePathById(path, fileId);
    return writeFile((fs::path(discDataRoot(discRoot)) / path).string(), data);
}

std::string installedName(int32_t fileId) {
    // Ids 1..448 in order, without 88-93, 299 and 446; the name is the position.
    if (fileId < 1 || fileId > 448 || (fileId >= 88 && fileId <= 93) || fileId == 299 ||
        fileId == 446) {
        return "";
    }
    int32_t position = fileId - 1;
    position -= fileId > 93 ? 6 : 0;
    position -= fileId > 299 ? 1 : 0;
    position -= fileId > 446 ? 1 : 0;
    char name[16];
    std::snprintf(name, sizeof name, "%08d.DAT", position);
    return name;
}

bool writeInstalledCopy(const std::string& msRoot, int32_t fileId, const Bytes& data) {
    const std::string name = installedName(fileId);
    return !name.empty() && writeFile((fs::path(installedRoot(msRoot)) / name).string(), data);
}

Bytes resourceSetPack(const ResourceSetDesc& desc) {
    Bytes set(28, 0);
    std::memcpy(set.data(), "MSET", 4);
    putU32(set, 4, desc.version);
    auto align = [&set] {
        while (set.size() % 4 != 0) {
            set.push_back(0);
        }
    };
    auto table = [&](uint32_t field, uint32_t count) {
        align();
        uint32_t at = static_cast<uint32_t>(set.size());
        putU32(set, field, at);
        putU32(set, at, count);
        putU32(set, at + 4, static_cast<uint32_t>(set.size()) + 4);
        return at;
    };
    uint32_t firstModel = 1;
    uint32_t firstTexture = 1 + static_cast<uint32_t>(desc.models.size());
    table(8, static_cast<uint32_t>(desc.models.size()));
    for (size_t i = 0; i < desc.models.size(); ++i) {
        putU16(set, set.size(), static_cast<uint16_t>(firstModel + i));
    }
    table(12, static_cast<uint32_t>(desc.textures.size()));
    for (size_t i = 0; i < desc.textures.size(); ++i) {
        putU16(set, set.size(), static_cast<uint16_t>(firstTexture + i));
    }
    align();
    uint32_t sets = static_cast<uint32_t>(set.size());
    putU32(set, 20, sets);
    putU32(set, sets, static_cast<uint32_t>(desc.modelTextures.size()));
    putU32(set, sets + 4, 0);
    putU32(set, sets + 8, sets + 12);
    uint32_t records = sets + 12;
    set.resize(records + 8 * desc.modelTextures.size(), 0);
    for (size_t m = 0; m < desc.modelTextures.size(); ++m) {
        align();
        uint32_t items = static_cast<uint32_t>(set.size());
        putU32(set, records + 8 * m, static_cast<uint32_t>(desc.modelTextures[m].size()));
        putU32(set, records + 8 * m + 4, items);
        for (uint16_t t : desc.modelTextures[m]) {
            size_t at = set.size();
            putU16(set, at, t);
            putU16(set, at + 2, static_cast<uint16_t>(t + 100));
            putU16(set, at + 4, static_cast<uint16_t>(t + 200));
        }
    }
    table(24, static_cast<uint32_t>(desc.motions.size()));
    for (const auto& [entry, kind] : desc.motions) {
        appendU32(set, entry);
        appendU32(set, kind);
    }
    align();
    std::vector<PackEntry> entries{{"set", set}};
    for (size_t i = 0; i < desc.models.size(); ++i) {
        entries.push_back({"model" + std::to_string(i), desc.models[i]});
    }
    for (size_t i = 0; i < desc.textures.size(); ++i) {
        entries.push_back({"texture" + std::to_string(i), desc.textures[i]});
    }
    for (size_t i = 0; i < desc.entries.size(); ++i) {
        entries.push_back({"entry" + std::to_string(i), desc.entries[i]});
    }
    return buildPack(entries, true, 16);
}

Bytes sampleLayoutPack(int32_t fileId) {
    const FileIdRecord& r = FileIdGet(fileId);
    QlvItemDesc item;
    item.name = r.name;
    item.parts = {{1, 0, 0}, {0, 0, 0}};
    item.pictures = 1;
    item.anims = {{{2}}};
    LayoutPackDesc desc;
    std::string texture = std::string(r.name) + "_tex";
    desc.layouts = {{r.name, qlvLayout({item}, {texture})}};
    Bytes palette(64);
    for (size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<uint8_t>(fileId + i);
    }
    desc.palettes = {{"pal", palette}};
    // The layouts the shared screens take from some menu packs.
    for (auto& layout : commonScreenPackLayouts(fileId, texture)) {
        desc.layouts.push_back(std::move(layout));
    }
    // The player lists' table of pack 200.
    if (fileId == 200) {
        for (auto& layout : playerTableLayouts(texture)) {
            desc.layouts.push_back(std::move(layout));
        }
    }
    // The offer list of pack 201.
    if (fileId == 201) {
        for (auto& layout : offerListLayouts(texture)) {
            desc.layouts.push_back(std::move(layout));
        }
    }
    // The picture backgrounds carry the kit-family palettes.
    if (std::string(FileIdFolder(r.folder)) == "menu/bg") {
        const auto& names = kitFamilyPaletteNames();
        for (size_t n = 0; n < names.size(); ++n) {
            desc.palettes.push_back({names[n], kitFamilyPalette(static_cast<uint32_t>(n))});
        }
        for (auto& layout : backgroundLayouts(texture)) {
            desc.layouts.push_back(std::move(layout));
        }
    }
    Bytes image = textureImage(16, 16, 3, 0x8000);
    // The area map's pack shows its parts in their own colours: a white texture.
    const uint32_t texel =
        fileId == 259 ? 0xFFFFFFFFu : 0xFF000000u | static_cast<uint32_t>(fileId * 0x010203);
    for (size_t i = 32; i < image.size(); i += 4) {
        putU32(image, i, texel);
    }
    desc.textures = {{texture, image}};
    return layoutPack(desc);
}

std::vector<std::pair<int32_t, Bytes>> sampleDiscFiles() {
    // By id: a later file of an id replaces an earlier one (219 is a menu pack id that holds
    // the plain test file).
    std::map<int32_t, Bytes> files;
    for (int32_t id = 0; id <= kFileIdMax; ++id) {
        const FileIdRecord& r = FileIdGet(id);
        std::string folder = FileIdFolder(r.folder);
        bool menu = folder == "menu" || folder == "menu/bg" || folder == "menu_level";
        if (menu && std::string(FileIdExtension(r.extension)) == "arch") {
            files[id] = sampleLayoutPack(id);
        }
    }
    files[kCorePartsPack] = corePartsPack();
    // The save menu's packs and message files.
    for (auto& [id, data] : saveMenuFiles()) {
        files[id] = std::move(data);
    }
    files[230] = playerCardPack();
    // The formation board and the personnel menus' texts.
    files[234] = policyGraphPack();
    files[337] = personnelTextTable();
    files[441] = renewalTextTable();
    // The youth, shirt number, study and retirement menus' packs and texts.
    for (auto& [id, data] : personnelMenuFiles()) {
        files[id] = std::move(data);
    }
    // The rookie acquisition's club panel and texts.
    for (auto& [id, data] : rookieMenuFiles()) {
        files[id] = std::move(data);
    }
    files[162] = stepTabPack();
    // The player edit's packs and texts.
    for (auto& [id, data] : playerEditFiles()) {
        files[id] = std::move(data);
    }
    // The emblem designer's carousel, layer view and layer map.
    files[164] = emblemEditPack();
    // The club editor's map of Japan (229; its base menu and name edit are in pack 140).
    files[229] = japanMapPack();
    // The kit designer: its option icons and page tabs.
    files[163] = kitEditPack();
    files[194] = secretarySelectPack();
    files[429] = secretaryProfileText();
    files[174] = taikaiInfoPack();
    files[169] = gameBeforePack();
    files[168] = gameAfterPack();
    // The match menus' texts: the result's guide lines (326), the preview's (327) and the
    // supporter comments (400), each text its label.
    {
        auto ids = [](std::initializer_list<std::pair<int32_t, int32_t>> runs) {
            std::vector<int32_t> out;
            for (const auto& [first, last] : runs) {
                for (int32_t id = first; id <= last; ++id) {
                    out.push_back(id);
                }
            }
            return out;
        };
        files[326] = labelMessageTable(326, 0, ids({{10, 13}, {20, 20}, {30, 30}, {100, 103}}));
        files[327] = labelMessageTable(
            327, 0,
            ids({{10, 14}, {20, 21}, {100, 106}, {110, 110}, {10000, 10001}, {11000, 11002}}));
        files[400] = labelMessageTable(400, 0,
                                       ids({{1000, 1020},
                                            {1100, 1120},
                                            {1200, 1220},
                                            {2100, 2153},
                                            {2200, 2253},
                                            {2300, 2353},
                                            {2450, 2450},
                                            {2550, 2550},
                                            {2650, 2650},
                                            {3000, 3006},
                                            {4100, 4100},
                                            {4200, 4202},
                                            {4300, 4322}}));
    }
    files[173] = gameOptionPack();
    // The match layouts, and the wipe in every venue's pack (176..193, 181 for venues without
    // a ground of their own).
    files[167] = matchLayoutPack();
    // The match message pack: the head-up display's event texts among its tables.
    files[424] = matchMessagePack();
    for (int32_t id = 176; id <= 193; ++id) {
        files[id] = matchWipePack();
    }
    files[153] = conditionIconPack();
    files[423] = articleTextFile();
    files[202] = infoPack();
    files[22] = sampleEmblemPartFile();
    files[23] = emblemPresetFile();
    // The chronicle photos' poses, one record for each of the 29 photos.
    {
        std::vector<PoseDesc> poses;
        for (int32_t n = 0; n < 29; ++n) {
            poses.push_back(nenpyouSamplePose(n));
        }
        files[43] = nenpyouDataFile(poses);
    }
    files[59] = numberArchive().file;
    // The icons and the picture of the save data and the install data.
    files[88] = solidPng(144, 80, 0x2060C0);
    files[90] = solidPng(144, 80, 0x20A060);
    files[92] = solidPng(480, 272, 0x102040);
    // The trial installer menu's packs and its message table.
    for (auto& [id, data] : trialMenuFiles()) {
        files[id] = std::move(data);
    }
    // The scout card's pack, its feature names and their resource set.
    for (auto& [id, data] : scoutCardFiles()) {
        files[id] = std::move(data);
    }
    // The staff cards' packs, texts and resource set.
    for (auto& [id, data] : staffPackFiles()) {
        files[id] = std::move(data);
    }
    // The training camp panel's pack and the schedule's and camps' message files.
    for (auto& [id, data] : campFiles()) {
        files[id] = std::move(data);
    }
    // The schedule's calendar and month selector.
    for (auto& [id, data] : scheduleFiles()) {
        files[id] = std::move(data);
    }
    for (auto& [id, data] : promotionFiles()) {
        files[id] = std::move(data);
    }
    // The construction menus' packs and message files.
    for (auto& [id, data] : constructionFiles()) {
        files[id] = std::move(data);
    }
    // The topic menu's list pack, texts and resource set.
    for (auto& [id, data] : topicFiles()) {
        files[id] = std::move(data);
    }
    // The supporter voice page's pack, texts and resource set (with the plan names above).
    for (auto& [id, data] : spVoiceFiles(files[372])) {
        files[id] = std::move(data);
    }
    // The training office's pack, analysis texts and messages.
    for (auto& [id, data] : trainingFiles()) {
        files[id] = std::move(data);
    }
    // The month title card's pictures and titles.
    for (auto& [id, data] : monthCardFiles()) {
        files[id] = std::move(data);
    }
    // The data install's confirmation pack.
    for (auto& [id, data] : dataInstallFiles()) {
        files[id] = std::move(data);
    }
    // The palette archives: the picture palettes and the resident slot palettes.
    files[21] = imagePaletteFile();
    files[46] = residentPaletteFile();
    // The picture archives of the 20 kinds.
    for (const ImageArchiveKindDesc& k : imageArchiveKinds()) {
        files[k.fileId] = imageArchive(k.imageWidth, k.imageHeight, k.entries).file;
    }
    // Plain files: the 128-byte test file and a text file.
    Bytes test(128);
    for (size_t i = 0; i < test.size(); ++i) {
        test[i] = static_cast<uint8_t>(i);
    }
    files[219] = test;
    files[65] = bytesOf("sample disc text file\n");
    // File 298: the season master archive, a small but complete league world with the new-game
    // set-up's staff candidates.
    const simtables::World world = sampleWorld();
    files[298] = simtables::buildArchive(world);
    std::vector<int32_t> worldPlayers;
    for (const simtables::Player& p : world.players) {
        if (p.id > 0 && p.id < 14320) {
            worldPlayers.push_back(p.id);
        }
    }
    std::vector<int32_t> worldClubs;
    for (const simtables::Club& c : world.clubs) {
        worldClubs.push_back(c.id);
    }
    // The resident texts: the system tables with the world's club names and the names of the
    // world's players.
    files[434] = staticTextPack(worldClubs);
    files[438] = personNamePack(worldPlayers);
    // The sound archives.
    files[300] = musicArchive().file;
    files[301] = soundEffectArchive().file;
    // The system font's pre-rendered pages (left out when the host font is missing).
    Bytes font = sampleFontData();
    if (!font.empty()) {
        files[82] = std::move(font);
    }
    // The management history lists' and the collections' pack, and the collections' texts.
    files[195] = managementGraphPack();
    for (auto& [id, data] : collectionFiles()) {
        files[id] = std::move(data);
    }
    // Every other installed data file, where no builder above wrote it.
    for (auto& [id, data] : installSetFiles()) {
        files.emplace(id, std::move(data));
    }
    // The player card's pages, profile and directory texts of the sample players, and
    // their resource sets; the play-style names stay those of the installed file.
    {
        const Bytes styleNames = files[364];
        for (auto& [id, data] : playerCardFiles(worldPlayers, worldPlayers)) {
            files[id] = std::move(data);
        }
        files[364] = styleNames;
        files[279] = staffStepSetPack(
            {{357, files[357]}, {363, files[363]}, {364, files[364]}, {396, files[396]}});
    }
    // The common event resources: the prompt and interview packs and four text files.
    files[198] = eventPanelPack();
    // The month-end and annual reports' pages.
    files[205] = reportPack();
    files[95] = rankingPack();
    files[96] = bestElevenPack();
    files[94] = namePlatePack();
    files[175] = gameOverPack();
    files[415] = awardMessagePack();
    files[143] = hallOfFamePack();
    // The club records' pack and texts.
    files[142] = recordsPack();
    files[335] = recordTextFile();
    files[418] = chronicleTextPack();
    files[426] = chronicleListTextFile();
    // The awakening and special training reports' messages (their chart and play-style layouts
    // are in the tactics pack).
    files[331] = awakeningMessageFile();
    files[408] = specialTrainingMessageFile();
    // The ranking's page selector is the negotiation panels' kind selector (pack 147); the
    // conference's gauge, result and stage packs (148-150), its questionnaire card (252, with
    // the staff photo talk) and texts (420); the condition report's detail prompt (251).
    for (auto& [id, data] : talkPanelPacks()) {
        if ((id >= 147 && id <= 150) || id == 252 || id == 225 || id == 251) {
            files[id] = std::move(data);
        }
    }
    files[420] = conferenceTextPack();
    // The ending's scenes, roll and logos (pack 165) and its texts with the roll lines (421).
    files[165] = endingLayoutPack();
    files[421] = endingTextPack();
    // The club's name choice of the set-up events and the club editor (pack 140) and the
    // introduction's club titles and texts (files 356 and 355, clubs 0..237).
    files[140] = eventPanelPack();
    {
        std::vector<int32_t> clubs;
        for (int32_t id = 0; id <= 237; ++id) {
            clubs.push_back(id);
        }
        files[356] = labelMessageTable(356, 0, clubs);
        files[355] = labelMessageTable(355, 0, clubs);
    }
    // Versus club making's message file 347 and its player list pack 222.
    for (auto& [id, data] : vsclubMenuFiles()) {
        files[id] = std::move(data);
    }
    // The versus set-up menus' pack 258 and texts 349-353.
    for (auto& [id, data] : versusSetupFiles()) {
        files[id] = std::move(data);
    }
    files[264] = staffStepSetPack({{260, files[260]},
                                   {198, files[198]},
                                   {313, files[313]},
                                   {306, files[306]},
                                   {364, files[364]},
                                   {365, files[365]}});
    // The staff steps' resource sets carry the candidate list pack, their detail pack, the
    // prompt pack and the start information texts.
    for (const auto& [set, detail] : {std::pair{290, 204}, std::pair{292, 239}}) {
        files[set] = staffStepSetPack({{200, trialMenuPack(200)},
                                       {detail, files[detail]},
                                       {260, files[260]},
                                       {398, files[398]}});
    }
    // The staff changes' resource sets: the list pack, the detail pack, the prompt pack and the
    // personnel and year-end texts.
    for (const auto& [set, detail] : {std::pair{275, 204}, std::pair{287, 239}}) {
        files[set] = staffStepSetPack({{200, files[200]},
                                       {detail, files[detail]},
                                       {260, files[260]},
                                       {337, files[337]},
                                       {441, files[441]}});
    }
    // The sponsor screen's pack, texts and resource set (with the logo and icon archives).
    files[244] = sponsorMenuPack();
    files[433] = sponsorTextPack();
    files[289] = sponsorSet({{244, files[244]},
                             {260, files[260]},
                             {433, files[433]},
                             {11, files[11]},
                             {10, files[10]}});
    // The schedule's resource sets: the calendar's packs and files, the match-day child's packs.
    files[284] = staffStepSetPack({{238, files[238]},
                                   {260, files[260]},
                                   {20, files[20]},
                                   {17, files[17]},
                                   {391, files[391]},
                                   {392, files[392]}});
    files[285] = staffStepSetPack({{236, files[236]}, {201, files[201]}});
    // The training office's and the tactics task's resource sets.
    {
        std::vector<std::pair<int32_t, Bytes>> members;
        // Packs first: the set's entries follow one another unpadded, and a pack's records
        // need their 4-byte alignment.
        for (int32_t id : {256, 200, 230, 260, 5, 7, 340, 428, 414, 364, 396, 363, 357}) {
            members.push_back({id, files[id]});
        }
        files[296] = staffStepSetPack(members);
        // The tactics task's set.
        members.clear();
        for (int32_t id : {253, 241, 200, 153, 230, 260, 5, 7, 340, 437, 364, 396}) {
            members.push_back({id, files[id]});
        }
        files[294] = staffStepSetPack(members);
        // The competition growth list's set.
        members.clear();
        for (int32_t id : {200, 230, 5, 7}) {
            members.push_back({id, files[id]});
        }
        files[263] = staffStepSetPack(members);
        // The match result's and the match preview's sets, of the members the disc has.
        const std::pair<int32_t, std::vector<int32_t>> matchSets[2] = {
            {276, {168, 174, 153, 20, 19, 326, 359, 400}},
            {277, {169, 174, 230, 5, 7, 20, 19, 327}}};
        for (const auto& [set, ids] : matchSets) {
            members.clear();
            for (int32_t id : ids) {
                if (files.count(id) != 0) {
                    members.push_back({id, files[id]});
                }
            }
            files[set] = staffStepSetPack(members);
        }
    }
    files[278] = informationClubListSet(files);
    return {files.begin(), files.end()};
}

std::vector<std::pair<int32_t, Bytes>> residentDiscFiles() {
    std::vector<std::pair<int32_t, Bytes>> out;
    for (auto& file : sampleDiscFiles()) {
        for (int32_t id : {21, 38, 46, 82, 88, 90, 92, 137, 155, 300, 301, 434, 438}) {
            if (file.first == id) {
                out.push_back(file);
            }
        }
        if (file.first >= 97 && file.first <= 135) {
            out.push_back(file);
        }
    }
    return out;
}

int writeSampleDiscFiles(const std::string& discRoot) {
    int written = 0;
    for (const auto& [id, data] : sampleDiscFiles()) {
        if (!writeDiscFileById(discRoot, id, data)) {
            return -1;
        }
        ++written;
    }
    return written;
}

}  // namespace stdfix
