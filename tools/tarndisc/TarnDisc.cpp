#include "tools/tarndisc/TarnDisc.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/kitbuilders/KitBuilders.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"
#include "tools/tarnfixtures/SoundBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"
#include "tools/tarnfixtures/StaticMapBuilder.h"
#include "tools/tarnfixtures/TextPackBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const kitbuild::Bytes& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "tarndisc: cannot create %s: %s\n", path.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tarndisc: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

kitbuild::Bytes text(const std::string& s) {
    return kitbuild::Bytes(s.begin(), s.end());
}

// An ADX square-wave tone of `seconds`, `period` samples a cycle.
kitbuild::Bytes tone(int channels, uint32_t rate, float seconds, int period) {
    std::vector<int16_t> pcm(size_t(float(rate) * seconds) * size_t(channels));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] =
            int16_t((i / size_t(channels)) % size_t(period) < size_t(period / 2) ? 6000 : -6000);
    return kitbuild::encodeAdx(pcm, channels, rate).file;
}

}  // namespace

bool writeTarnDisc(const std::string& discRoot) {
    const fs::path data = fs::path(discRoot) / "PSP_GAME" / "USRDIR" / "append" / "tarn";
    // The stream and voice archives the sound server plays from, files of short tones.
    std::vector<kitbuild::AfsFile> streams;
    for (int i = 0; i < 8; ++i)
        streams.push_back({"stream" + std::to_string(i), tone(2, 44100, 0.25f, 40 + i * 8)});
    if (!writeFile(data / "TN_STREAM.AFS", kitbuild::buildAfs(streams)))
        return false;
    std::vector<kitbuild::AfsFile> voices;
    const kitbuild::Bytes voice = tone(1, 22050, 0.05f, 30);
    for (int i = 0; i < 465; ++i)
        voices.push_back({"voice" + std::to_string(i), voice});
    if (!writeFile(data / "TN_VOICE.AFS", kitbuild::buildAfs(voices)))
        return false;
    // The host layer serves the font module's calls; the disc needs only its file.
    if (!writeFile(data / "libfont.prx", text("sample-disc stand-in module\n")))
        return false;
    // The archive the game mounts as "root_crifs+"; its folders are those the game's data
    // lives in, each with a small marker file of our own.
    std::vector<kitbuild::CpkFile> files = {
        {"data/resource/system", "README.TXT", text("tarn_psp sample archive\n"), false},
        {"data", "VERSION.TXT", text("1\n"), false},
    };
    // The standing game-information packages, small ones of our own.
    for (auto& [name, bytes] : tarnfix::standingGameInfoPackages())
        files.push_back({"data/qz", name, bytes, false});
    // The first mission's package, read when its battle boots.
    files.push_back({"data/qz", "mission_001.qze", tarnfix::missionPackage(1), false});
    // A test map of static boxes on a height field, with its resources.
    for (auto& [path, bytes] : tarnfix::staticBoxMapFiles()) {
        const size_t slash = path.rfind('/');
        files.push_back({path.substr(0, slash), path.substr(slash + 1), bytes, false});
    }
    // The loading screen's sprite set.
    files.push_back(
        {"data/resource/system", "tnif_loading.mlx", tarnfix::loadingSpriteMlx(), false});
    // The resident effect sheet.
    files.push_back(
        {"data/resource/sound/se", "tn_se_sheet_0000.psb", tarnfix::seSheet(15), false});
    // The canvas's overlay frame: a 256x128 4-bit texture (a soft border) and 16 palettes.
    {
        tarnfix::GimImage frame;
        frame.format = 4;
        frame.width = 256;
        frame.height = 128;
        frame.palette = true;
        frame.paletteFormat = 3;
        frame.entries.assign(16, 0);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x) {
                const int edge = std::min(std::min(x, 255 - x), std::min(y, 127 - y));
                frame.texels.push_back(uint32_t(edge < 15 ? 15 - edge : 0));
            }
        std::vector<tarnfix::Chunk> palettes;
        for (uint32_t p = 0; p < 16; ++p) {
            std::vector<uint32_t> entries;
            for (uint32_t i = 0; i < 16; ++i)
                entries.push_back((i * 17u) << 24 | (p * 16u) << 16 | 0x4080u);
            palettes.push_back(tarnfix::hcsf(tarnfix::gimPalette(3, entries)));
        }
        files.push_back({"data/resource/system", "canvas_f00.htx",
                         tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(frame))})),
                         false});
        files.push_back({"data/resource/system", "canvas_f00_plt.hcl",
                         tarnfix::build(tarnfix::hclt(palettes)), false});
    }
    // The resident text packs, loaded from boot.
    for (auto& [name, bytes] : tarnfix::residentTextPacks())
        files.push_back({"data/resource/mtpa", name, bytes, false});
    // The game's font binary, rendered from the system's gothic font.
    std::string fontError;
    const tarnfont::Bytes font = tarnfont::sampleFontBinary(&fontError);
    if (font.empty())
        std::fprintf(stderr, "tarndisc: tarn_font_16.bf1 not written: %s\n", fontError.c_str());
    else
        files.push_back({"data/resource/font", "tarn_font_16.bf1", font, false});
    return writeFile(data / "TARN.CPK", kitbuild::buildCpk(files));
}
