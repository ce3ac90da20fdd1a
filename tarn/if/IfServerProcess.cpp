/*
 * Pairs the process name "BmIfServer" with IfServer::ProcessCreate in a static entry.
 */
#include "tarn/framework/KdProcess.h"
#include "tarn/if/If.h"

namespace {
KdProcessEntry g_entry("BmIfServer", &IfServer::ProcessCreate);
}  // namespace

void IfServerLink() {
    (void)&g_entry;
}
