/*
 * Keeps the two declared versions in plain globals: each setter overwrites its value and answers 0
 * whatever it is given, and the reset puts both back to 0.
 */
#include "platform/mem/SdkVersion.h"

namespace {

uint32_t gCompiledSdkVersion = 0;
uint32_t gCompilerVersion = 0;

}  // namespace

int sceKernelSetCompiledSdkVersion(uint32_t version) {
    gCompiledSdkVersion = version;
    return 0;
}

int sceKernelSetCompilerVersion(uint32_t version) {
    gCompilerVersion = version;
    return 0;
}

namespace host {

uint32_t compiledSdkVersion() {
    return gCompiledSdkVersion;
}

uint32_t compilerVersion() {
    return gCompilerVersion;
}

void resetSdkVersions() {
    gCompiledSdkVersion = 0;
    gCompilerVersion = 0;
}

}  // namespace host
