// Behaviour images over arbitrary bytes: conversion and reading stay inside the image, a read
// image's lists are walkable, and a converted image converts nothing the second time.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/BhvBuilder.h"

using namespace tarnfix;

namespace {

BhvDesc seed(bool otherOrder) {
    BhvDesc d;
    d.otherOrder = otherOrder;
    d.states = {{1, {{0, 1, 0, 2}, {1, 2, 0, 3}}, {4, 5}}, {2, {}, {}}, {3, {{0, -1, 0, 1}}, {}}};
    BhvTrackDesc curve;
    curve.kind = 0;
    curve.target = 1;
    curve.keys = {{0.0f, 1.0f}, {10.0f, 0.0f}};
    BhvTrackDesc motion;
    motion.id = 1;
    motion.keys = {{0.0f, 1.0f}, {30.0f, 1.0f}};
    BhvGraphDesc g;
    g.fromId = 1;
    g.toId = 2;
    g.tracks = {curve, motion};
    d.graphs = {g, g};
    d.sets = {{1, 0, {motion}}, {2, 1, {motion, curve}}, {1, 1, {motion}}};
    d.conditions = {{1, 1, 0}, {2, 3, 4}};
    return d;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    BhvDesc nibble = seed(true);
    nibble.extraFlags = 0x10000000u;
    return {bhv(seed(false)), bhv(seed(true)), bhv(nibble)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image(data, data + size);
    CBmBhvManager manager;
    const int32_t id = manager.CreateUnit(image.data(), image.size());
    CBmBhvMotUnit* unit = manager.GetMotUnit(id);
    if (!unit)
        std::abort();
    // Every list ends and holds what was counted.
    int32_t n = 0;
    for (CBmBhvState* s = unit->states; s; s = s->next)
        for (int16_t i = 0; i < s->transitions.count; ++i)
            n += BhvS16(s->transitions.entries + 8 * i + 6) & 1;
    int32_t states = 0, sets = 0, graphs = 0;
    for (CBmBhvState* s = unit->states; s; s = s->next)
        ++states;
    for (CBmBhvMotionSet* s = unit->sets; s; s = s->next) {
        ++sets;
        for (CBmBhvTrackNode* t = s->tracks.first; t; t = t->next)
            n += int32_t(t->CurveValue(1.0f) > 0.5f);
    }
    for (CBmBhvGraph* g = unit->graphs; g; g = g->next) {
        ++graphs;
        for (CBmBhvTrackNode* t = g->tracks.first; t; t = t->next)
            n += int32_t(t->CurveValue(1.0f) > 0.5f);
    }
    if (states != unit->stateCount || sets != unit->setCount || graphs != unit->graphCount)
        std::abort();
    // A converted image is left alone the second time.
    const std::vector<uint8_t> converted = image;
    manager.CreateUnit(image.data(), image.size());
    if (image != converted)
        std::abort();
    // Stepping the unit without an owner stays inside its data.
    for (int i = 0; i < 3; ++i)
        unit->Update();
    unit->RequestBehavior(n & 3);
    unit->Update();
    return 0;
}
