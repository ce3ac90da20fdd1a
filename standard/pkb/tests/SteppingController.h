#pragma once
// A recording stand-in of the scene controller for the scene states: ready with a scene loaded,
// it starts the scene when asked and passes one scripted step per script step until the script
// runs out (then it has finished); it counts the frame steps and the stops.
#include <cstddef>
#include <vector>

#include "standard/pkb/PkbSceneHooks.h"

struct SteppingController {
    static inline std::vector<PkbSceneStep> script;
    static inline size_t taken = 0;
    static inline int32_t frameSteps = 0;
    static inline int32_t loaded = 1;
    static inline int32_t playing = 0;
    static inline int32_t starts = 0;
    static inline int32_t stops = 0;
    static inline int32_t updates = 0;

    // n steps of element 0 with nothing in them.
    static std::vector<PkbSceneStep> Plain(int32_t n) {
        std::vector<PkbSceneStep> steps(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            steps[static_cast<size_t>(i)].element = 0;
            steps[static_cast<size_t>(i)].elementStep = i;
        }
        return steps;
    }
    static PkbGmscHooks Hooks(std::vector<PkbSceneStep> steps) {
        script = std::move(steps);
        taken = 0;
        frameSteps = starts = stops = playing = updates = 0;
        loaded = 1;
        PkbGmscHooks h;
        h.update = [](PkbSceneContext&) { ++updates; };
        h.isReady = [](PkbSceneContext&) { return 1; };
        h.isSceneLoaded = [](PkbSceneContext&) { return loaded; };
        h.startScene = [](PkbSceneContext&) {
            ++starts;
            playing = 1;
            return 1;
        };
        h.isPlaying = [](PkbSceneContext&) { return playing; };
        h.isFinished = [](PkbSceneContext&) {
            return playing != 0 && taken >= script.size() ? 1 : 0;
        };
        h.stopScenes = [](PkbSceneContext&) {
            ++stops;
            playing = loaded = 0;
            return 1;
        };
        h.scriptStep = [](PkbSceneContext&, PkbSceneStep* out) {
            if (playing == 0 || taken >= script.size())
                return 0;
            *out = script[taken++];
            return 1;
        };
        h.frameStep = [](PkbSceneContext&) { ++frameSteps; };
        return h;
    }
};
