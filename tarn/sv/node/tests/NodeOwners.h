#pragma once
// The blocks a node reads of its effect, entity and element, for driving node classes alone.
#include <initializer_list>

#include "tarn/ferrolin/FrNode.h"

struct NodeOwners {
    FrEffectContext context{};
    FrEntityBlock entity{};
    FrElementBlock element{};

    NodeOwners(std::initializer_list<float> colour, std::initializer_list<float> colour2) {
        int i = 0;
        for (float c : colour)
            element.colour[i++] = c;
        i = 0;
        for (float c : colour2)
            element.colour2[i++] = c;
        element.element = nullptr;
    }
    // A node of class T over the node definition at a guest address.
    template <class T>
    T* make(uint32_t def) {
        return new T(&context, &entity, &element, FrPtr<const FrNodeDef>(def));
    }
};

// One frame of a node as its element runs it: the clock advances, then the update pass.
inline void nodeStep(FrNode* n, SvMatrix* m, float dt) {
    n->time += dt;
    FrNodeTick(n, m, dt);
}
