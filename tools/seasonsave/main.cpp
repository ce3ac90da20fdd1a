// seasonsave STICKDIR: writes the sample season save onto the memory stick folder: main slot 0
// holds a game that took over first-division club 1, its first season played out to the last
// half-week (step 95), so that the year end and its award ceremony follow at the week hub's
// next step.
#include <cstdio>

#include "tools/seasonsave/SeasonSave.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: seasonsave STICKDIR\n");
        return 64;
    }
    int32_t error = 0;
    if (!seasonsave::writeLastWeekSave(argv[1], 0, &error)) {
        std::fprintf(stderr, "seasonsave: the save failed (0x%08x)\n",
                     static_cast<unsigned>(error));
        return 70;
    }
    return 0;
}
