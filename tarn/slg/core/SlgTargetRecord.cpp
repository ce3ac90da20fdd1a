/*
 * Keeps one target record; clearing overwrites it in place, so references stay valid.
 */
#include "tarn/slg/core/SlgTargetRecord.h"

namespace {

SlgTargetRecord g_target;

}  // namespace

SlgTargetRecord& SlgGetTargetRecord() {
    return g_target;
}

void SlgClearTargetRecord() {
    g_target = SlgTargetRecord{};
}
