// mkdisc DIR: writes the sample disc tree the games run on. It holds only files this project
// builds itself: the folder layout, the stand-in system module files the loader expects, and
// Standard's data files by id (layout packs with their "data.list", palette packs, plain
// files, the season master archive and the rest of the 440 installed data files), and
// tarn_psp's files with its two movies, written by our movie tool.
// mkdisc --tarn-beyond-sight DIR: the same disc, with tarn_psp's first mission in its
// beyond-sight variant (a second computer soldier behind the house, which blocks sight).
// mkdisc --tarn-scenery DIR: the same disc, the battle map's area 0 with a sky globe, a water
// surface and a watermill.
// mkdisc --tarn-briefing DIR: the same disc, with the briefing model's layouts, so that the
// first battle's briefing runs its menu and the placement screen.
// mkdisc --tarn-lost DIR: the same disc, tarn_psp's first mission lost once its first turn ends.
// mkdisc --tarn-won DIR: the same disc, tarn_psp's first mission won once its first turn ends.
// mkdisc --standard-staff-candidate DIR: the same disc, Standard's season archive naming player
// 4 as a staff candidate at his retirement (manager 500).
// mkdisc --standard-cup-final DIR: the same disc, Standard's season archive with a one-match
// club cup (competition 12) at the end of the season.
// mkdisc --install-table FILE: writes the C++ source of the same Standard data files' sizes and
// head digests, which the build compiles into Standard's installed-file table.
// mkdisc --sound-tables FILE: writes the C++ source of the sound archives' headers, member pack
// headers and checksums, which the build compiles into Standard's sound system.
// mkdisc --image-tables FILE: writes the C++ source of the picture archives' entry offsets,
// headers and checksums, which the build compiles into Standard's screen framework.
// mkdisc --appearance-tables FILE: the same for the person appearance archives, compiled into
// Standard's 3D presentation.
// mkdisc --event-tables FILE: the same for the event people's body-set and trophy archives.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "tools/mkdisc/InstallTableSource.h"
#include "tools/moviemaker/MovieMaker.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/EventPeopleFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/NewGameFixtures.h"
#include "tools/stdfixtures/SoundFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"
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

// tarn_psp's movies on its movie device: the opening movie with its tones as LPCM, the trial
// movie with ATRAC3plus sound (silence: there is no encoder for it at hand). Short, so the
// disc stays small.
bool WriteMovies(const fs::path& folder) {
    struct Movie {
        const char* name;
        int frames;
        bool atrac3plus;
    };
    for (const Movie m : {Movie{"MV00.PMF", 60, false}, Movie{"TRIAL.PMF", 30, true}}) {
        moviemaker::MovieRecipe recipe;
        recipe.frames = m.frames;
        recipe.atrac3plus = m.atrac3plus;
        recipe.channels = m.atrac3plus ? 2 : 1;
        std::string error;
        const kitbuild::Bytes movie = moviemaker::makeMovie(recipe, &error);
        if (movie.empty()) {
            std::fprintf(stderr, "mkdisc: cannot make %s: %s\n", m.name, error.c_str());
            return false;
        }
        if (!WriteFile(folder / m.name, std::string(movie.begin(), movie.end())))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--install-table") {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << installTableSource(stdfix::sampleDiscFiles());
        if (!out.flush()) {
            std::fprintf(stderr, "mkdisc: cannot write %s\n", argv[2]);
            return 73;
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--sound-tables") {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << stdfix::soundTablesSource();
        if (!out.flush()) {
            std::fprintf(stderr, "mkdisc: cannot write %s\n", argv[2]);
            return 73;
        }
        return 0;
    }
    if (argc == 3 &&
        (std::string(argv[1]) == "--stadium-tables" || std::string(argv[1]) == "--event-tables")) {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << (std::string(argv[1]) == "--stadium-tables" ? stdfix::stadiumTablesSource()
                                                           : stdfix::eventTablesSource());
        if (!out.flush()) {
            std::fprintf(stderr, "mkdisc: cannot write %s\n", argv[2]);
            return 73;
        }
        return 0;
    }
    if (argc == 3 && (std::string(argv[1]) == "--image-tables" ||
                      std::string(argv[1]) == "--appearance-tables")) {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << (std::string(argv[1]) == "--image-tables" ? stdfix::imageArchiveTablesSource()
                                                         : stdfix::appearanceTablesSource());
        if (!out.flush()) {
            std::fprintf(stderr, "mkdisc: cannot write %s\n", argv[2]);
            return 73;
        }
        return 0;
    }
    TarnDiscOptions tarnOptions;
    bool staffCandidate = false;
    bool cupFinal = false;
    // The disc variants: one option before the folder sets one flag.
    const std::pair<const char*, bool*> variants[] = {
        {"--standard-staff-candidate", &staffCandidate},
        {"--standard-cup-final", &cupFinal},
        {"--tarn-beyond-sight", &tarnOptions.beyondSightSoldier},
        {"--tarn-scenery", &tarnOptions.scenery},
        {"--tarn-briefing", &tarnOptions.briefing},
        {"--tarn-lost", &tarnOptions.lostAfterFirstTurn},
        {"--tarn-won", &tarnOptions.wonAfterFirstTurn},
    };
    for (const auto& [option, flag] : variants)
        if (argc == 3 && std::string(argv[1]) == option) {
            *flag = true;
            --argc;
            ++argv;
            break;
        }
    // Any other option where the folder belongs (--help) is not taken for a folder name.
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        std::fprintf(
            stderr,
            "usage: mkdisc [--tarn-beyond-sight | --tarn-scenery | --tarn-briefing | --tarn-lost | "
            "--tarn-won | "
            "--standard-staff-candidate | --standard-cup-final] DIR | "
            "mkdisc --install-table FILE | "
            "mkdisc --sound-tables FILE | "
            "mkdisc --image-tables FILE\n");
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
    // The trial program the trial installer copies to the memory stick.
    for (const auto& [name, bytes] : stdfix::trialProgramFiles()) {
        if (!WriteFile(data / name, std::string(bytes.begin(), bytes.end()))) {
            return 73;
        }
    }
    if (stdfix::writeSampleDiscFiles(root.string()) < 0) {
        std::fprintf(stderr, "mkdisc: cannot write the data files under %s\n", data.c_str());
        return 73;
    }
    if ((staffCandidate || cupFinal) &&
        !stdfix::writeDiscFileById(
            root.string(), 298,
            simtables::buildArchive(staffCandidate ? stdfix::staffCandidateWorld()
                                                   : stdfix::cupFinalWorld()))) {
        std::fprintf(stderr, "mkdisc: cannot write the season archive under %s\n", data.c_str());
        return 73;
    }
    if (!writeTarnDisc(root.string(), tarnOptions)) {
        std::fprintf(stderr, "mkdisc: cannot write the tarn_psp files under %s\n", root.c_str());
        return 73;
    }
    if (!WriteMovies(root / "PSP_GAME" / "USRDIR" / "append" / "tarn"))
        return 73;
    return 0;
}
