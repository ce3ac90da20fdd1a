// mkdisc DIR: writes the sample disc tree the games run on. It holds only files this project
// builds itself: the folder layout, the stand-in system module files the loader expects, and
// Standard's data files by id (layout packs with their "data.list", palette packs, plain
// files).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/tarndisc/TarnDisc.h"

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& path, const std::string& content) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "mkdisc: cannot create %s: %s\n", path.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        std::fprintf(stderr, "mkdisc: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // An option where the folder belongs (--help) is not taken for a folder name.
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: mkdisc DIR\n");
        return 64;
    }
    const fs::path root(argv[1]);
    const fs::path data = root / "PSP_GAME" / "USRDIR" / "append" / "korvath";
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "mkdisc: cannot create %s: %s\n", data.c_str(), ec.message().c_str());
        return 73;
    }
    // The host layer serves the system modules' calls itself; the disc needs only their files.
    for (const char* module : {"libfont.prx", "libdeflt.prx", "libsfmt11213.prx"}) {
        if (!WriteFile(data / "bin" / "module" / module, "sample-disc stand-in module\n")) {
            return 73;
        }
    }
    if (stdfix::writeSampleDiscFiles(root.string()) < 0) {
        std::fprintf(stderr, "mkdisc: cannot write the data files under %s\n", data.c_str());
        return 73;
    }
    // File 298: the season master archive, a small but complete league world.
    const fs::path season = data / "data" / "sim" / "SIM_ROM_DATA_ARCH.gz";
    fs::create_directories(season.parent_path(), ec);
    if (ec || !simtables::writeArchive(season.string(), simtables::defaultWorld())) {
        std::fprintf(stderr, "mkdisc: cannot write %s\n", season.c_str());
        return 73;
    }
    if (!writeTarnDisc(root.string())) {
        std::fprintf(stderr, "mkdisc: cannot write the tarn_psp files under %s\n", root.c_str());
        return 73;
    }
    return 0;
}
