#include "tarn/sv/SvSystem.h"

#include "tarn/sv/SvError.h"
#include "tarn/sv/SvMath.h"

namespace {
uint32_t g_configWord = 0;
uint32_t g_timingArgument = 0;
}  // namespace

int SvSystemStart(const uint32_t* config, uint32_t argument) {
    g_configWord = config ? *config : 0;
    SvInitErrorTables();
    g_timingArgument = argument;
    SvSetRandSeeds();
    return 1;
}

void SvSystemStop() {
    g_timingArgument = 0;
    SvTermErrorTables();
}

uint32_t SvSystemConfigWord() {
    return g_configWord;
}
