/*
 * Sends the framework's sound calls through one file-wide table, g_layer, which begins as the Ux
 * layer's entries. Swapping the table only reroutes later calls: it neither ends the old layer nor
 * starts the new one.
 */
#include "tarn/framework/FrameworkSound.h"

#include "tarn/yq/YqAdx.h"
#include "tarn/yq/sound/Ux.h"

namespace {

// The sound layer counts its stream handles against the kit's open-file maximum.
const UxFileLayer kKitFileLayer = {YqAdxGetMaxHandles, YqAdxSetReservedHandles};

int32_t initWithKit(const uint32_t areas[4]) {
    // The handle callbacks go in first, so they are already set when UxInit runs.
    UxSetFileLayer(&kKitFileLayer);
    return UxInit(areas);
}

const FrameworkSoundLayer kUxLayer = {initWithKit,    UxCreatePorts, UxUpdate,
                                      UxDestroyPorts, UxExit,        UxSetTimeStep};

FrameworkSoundLayer g_layer = kUxLayer;

}  // namespace

void FrameworkSetSoundLayer(const FrameworkSoundLayer* layer) {
    // The entries are copied, so the caller's struct may go away afterwards.
    g_layer = layer ? *layer : kUxLayer;
}

int32_t FrameworkSoundInit(const uint32_t areas[4]) {
    // A missing init yields 0, which callers read as success.
    return g_layer.init ? g_layer.init(areas) : 0;
}

int32_t FrameworkSoundCreatePorts(const int32_t* config) {
    return g_layer.createPorts ? g_layer.createPorts(config) : 0;
}

void FrameworkSoundUpdate() {
    if (g_layer.update)
        g_layer.update();
}

void FrameworkSoundDestroyPorts() {
    if (g_layer.destroyPorts)
        g_layer.destroyPorts();
}

void FrameworkSoundExit() {
    if (g_layer.exit)
        g_layer.exit();
}

void FrameworkSoundSetTimeStep(float step) {
    if (g_layer.setTimeStep)
        g_layer.setTimeStep(step);
}
