#pragma once
// The versions a module declares at its start: the SDK it was built with and its compiler. The
// system keeps them for the module's process; the host layer only records them.
// Module of the host layer's system memory; it uses nothing beyond the language.
#include <cstdint>

int sceKernelSetCompiledSdkVersion(uint32_t version);
int sceKernelSetCompilerVersion(uint32_t version);

namespace host {

// The values last declared (0 before any).
uint32_t compiledSdkVersion();
uint32_t compilerVersion();
void resetSdkVersions();

}  // namespace host
