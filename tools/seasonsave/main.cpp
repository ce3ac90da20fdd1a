// seasonsave [--in-debt | --cup-final | --edit-player] STICKDIR: writes the sample season save
// onto the memory stick folder: main slot 0 holds a game that took over first-division club 1, its
// first season played out to the last half-week (step 95), so that the year end and its award
// ceremony follow at the week hub's next step. With --in-debt nobody is marked to leave and the
// funds are negative, so that the year end ends the game. With --cup-final (for the disc of mkdisc
// --standard-cup-final) the season stands on the club cup's final, whose win ends the career.
// With --edit-player no season is written: the edited player file "PLED.DAT" holds the sample
// edit player, as a player edit would have stored him, for a new game to take into its club.
#include <cstdio>
#include <cstring>

#include "tools/seasonsave/SeasonSave.h"

int main(int argc, char** argv) {
    const char* option = argc == 3 ? argv[1] : "";
    const bool inDebt = std::strcmp(option, "--in-debt") == 0;
    const bool cupFinal = std::strcmp(option, "--cup-final") == 0;
    const bool editPlayer = std::strcmp(option, "--edit-player") == 0;
    const bool known = argc == 2 || inDebt || cupFinal || editPlayer;
    const char* stick = known && argc >= 2 ? argv[argc - 1] : nullptr;
    if (stick == nullptr || stick[0] == '-') {
        std::fprintf(stderr,
                     "usage: seasonsave [--in-debt | --cup-final | --edit-player] STICKDIR\n");
        return 64;
    }
    int32_t error = 0;
    bool written = false;
    if (editPlayer) {
        written = seasonsave::writeEditPlayerFile(stick, &error);
    } else {
        const seasonsave::SaveKind kind = inDebt     ? seasonsave::SaveKind::InDebt
                                          : cupFinal ? seasonsave::SaveKind::CupFinal
                                                     : seasonsave::SaveKind::YearEnd;
        written = seasonsave::writeSeasonSave(stick, 0, kind, &error);
    }
    if (!written) {
        std::fprintf(stderr, "seasonsave: the save failed (0x%08x)\n",
                     static_cast<unsigned>(error));
        return 70;
    }
    return 0;
}
