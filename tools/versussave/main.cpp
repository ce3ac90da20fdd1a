// versussave STICKDIR: writes the sample versus save onto the memory stick folder: versus slot
// 0 holds the team "VS SAMPLE" of club 12 with eleven players of the sample world, and the
// versus-player file holds three records (an edit player and two players of the world).
#include <cstdio>

#include "tools/versussave/VersusSave.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: versussave STICKDIR\n");
        return 64;
    }
    const VersusSideImage team =
        versussave::teamImage(12, u"VS SAMPLE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const std::vector<EditPlayerPackage> players = {
        versussave::playerRecord(0xfffd, u"EDIT ONE", 22),
        versussave::playerRecord(20, u"", 27),
        versussave::playerRecord(21, u"", 30),
    };
    int32_t error = 0;
    if (!versussave::writeVersusSave(argv[1], team, 0, players, &error)) {
        std::fprintf(stderr, "versussave: the save failed (0x%08x)\n",
                     static_cast<unsigned>(error));
        return 70;
    }
    return 0;
}
