/*
 * Fills a table of start, stop, step and frame-end functions and hands it to the graphics system,
 * which drives the environments, the primitive batch, the object manager, the palettes and the
 * lights through it.
 */
#include "tarn/sv/object/SvObjectLayer.h"

#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/motion/SvMotionEval.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvPrimBatch.h"

namespace {

int start() {
    SvObjectManager::ClearInstance();
    SvEnvClearList();
    SvEnvSystemInit();
    SvClearPrintStack();
    SvPrimBatchInit();
    // The manager takes its containers from the object heap (the default heap without one).
    if (!SvObjectManager::Create(SvGetObjectHeap())) {
        SvObjectManager::VerifyGone();
        return 0;
    }
    SvClutSystem::ClearInstance();
    // Palette memory from the default heap.
    SvClutSystem::Create(nullptr);
    // A failed light system is reported but does not fail the start; only a missing manager does.
    if (!SvLightSystemInit())
        SvReportObjectError(4, 6);
    return 1;
}

void stop() {
    SvLightSystemTerm();
    SvPrimBatchInit();
    SvObjectManager::Destroy();
    // The palette system still exists while the manager deletes the last objects, and ends after
    // it.
    if (SvClutSystem::GetInstance())
        SvClutSystem::Destroy();
    SvObjectManager::VerifyGone();
    SvEnvSystemTerm();
    SvEnvClearList();
}

void step() {
    // Environments are reset before the deletion pass runs.
    SvEnvFrameResetAll();
    SvObjectManager::Update();
}

const SvObjectLayer kLayer{start, stop, step, SvEnvFrameEnd};

}  // namespace

void SvLinkObjectLayer() {
    SvSetObjectLayer(&kLayer);
    SvSetNodeHookReset(SvNodeHookReset);
}
