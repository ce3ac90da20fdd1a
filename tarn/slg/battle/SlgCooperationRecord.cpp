/*
 * Keeps one file-level pointer that SetCurrent replaces and GetCurrent returns; no copy is made.
 */
#include "tarn/slg/battle/SlgCooperationRecord.h"

namespace {

SlgCooperationRecord* g_cooperation = nullptr;

}  // namespace

SlgCooperationRecord* SlgCooperationRecord::GetCurrent() {
    return g_cooperation;
}

void SlgCooperationRecord::SetCurrent(SlgCooperationRecord* record) {
    g_cooperation = record;
}
