// seasonsave [--in-debt | --cup-final] STICKDIR: writes the sample season save onto the memory
// stick folder: main slot 0 holds a game that took over first-division club 1, its first season
// played out to the last half-week (step 95), so that the year end and its award ceremony
// follow at the week hub's next step. With --in-debt nobody is marked to leave and the funds
// are negative, so that the year end ends the game. With --cup-final (for the disc of mkdisc
// --standard-cup-final) the season stands on the club cup's final, whose win ends the career.
#include <cstdio>
#include <cstring>

#include "tools/seasonsave/SeasonSave.h"

int main(int argc, char** argv) {
    const bool inDebt = argc == 3 && std::strcmp(argv[1], "--in-debt") == 0;
    const bool cupFinal = argc == 3 && std::strcmp(argv[1], "--cup-final") == 0;
    const char* stick = argc == 2 || inDebt || cupFinal ? argv[argc - 1] : nullptr;
    if (stick == nullptr || stick[0] == '-') {
        std::fprintf(stderr, "usage: seasonsave [--in-debt | --cup-final] STICKDIR\n");
        return 64;
    }
    const seasonsave::SaveKind kind = inDebt     ? seasonsave::SaveKind::InDebt
                                      : cupFinal ? seasonsave::SaveKind::CupFinal
                                                 : seasonsave::SaveKind::YearEnd;
    int32_t error = 0;
    if (!seasonsave::writeSeasonSave(stick, 0, kind, &error)) {
        std::fprintf(stderr, "seasonsave: the save failed (0x%08x)\n",
                     static_cast<unsigned>(error));
        return 70;
    }
    return 0;
}
