/*
 * Brings the process-wide services up in order and takes them down in reverse; the scratch size is
 * kept as a pointer, so that word must outlive the run and SvProcessScratchSize reports its
 * current value.
 */
#include "tarn/sv/SvSystem.h"

#include "platform/kernel/Kernel.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/system/SvMemorySegment.h"

namespace {
constexpr SceUInt kVfpuAttribute = 0x4000;
const uint32_t* g_sizeWord = nullptr;
}  // namespace

int SvProcessStartup(const uint32_t* sizeWord, void* scratch) {
    g_sizeWord = sizeWord;
    sceKernelChangeCurrentThreadAttr(0, kVfpuAttribute);
    SvInitErrorTables();
    SvScratchInit(scratch, sizeWord ? *sizeWord : 0);
    SvSetRandSeeds();
    return 1;
}

void SvProcessShutdown() {
    SvScratchReset();
    SvTermErrorTables();
    sceKernelChangeCurrentThreadAttr(kVfpuAttribute, 0);
    g_sizeWord = nullptr;
}

uint32_t SvProcessScratchSize() {
    return g_sizeWord ? *g_sizeWord : 0;
}
