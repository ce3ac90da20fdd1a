#include "tarn/framework/FrameworkSound.h"

namespace {
FrameworkSoundLayer g_layer = {};
}

void FrameworkSetSoundLayer(const FrameworkSoundLayer* layer) {
    g_layer = layer ? *layer : FrameworkSoundLayer{};
}

int32_t FrameworkSoundInit(const uint32_t areas[4]) {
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
