#pragma once
// The sound layer as the framework calls it: start with the two memory areas, audio ports,
// per-frame update, the time step, and the end. By default these are the Ux layer's calls
// (with the kit's open-file counting); FrameworkSetSoundLayer puts another set in their place
// (null restores the Ux layer; a null member does nothing).
#include <cstdint>

struct FrameworkSoundLayer {
    int32_t (*init)(const uint32_t areas[4]);  // 0 on success
    int32_t (*createPorts)(const int32_t* config);
    void (*update)();
    void (*destroyPorts)();
    void (*exit)();
    void (*setTimeStep)(float step);
};

void FrameworkSetSoundLayer(const FrameworkSoundLayer* layer);
int32_t FrameworkSoundInit(const uint32_t areas[4]);
int32_t FrameworkSoundCreatePorts(const int32_t* config);
void FrameworkSoundUpdate();
void FrameworkSoundDestroyPorts();
void FrameworkSoundExit();
void FrameworkSoundSetTimeStep(float step);
