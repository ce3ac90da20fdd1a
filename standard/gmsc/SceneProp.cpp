/*
 * Keeps a model object bound at most once at a time and draws it through a scaled placement
 * matrix, and decodes the packed items that describe such objects. Until Bind succeeds the other
 * methods do nothing, so a matrix set earlier is dropped.
 */
#include "standard/gmsc/SceneProp.h"

#include <cstring>

#include "standard/core/ByteOrder.h"

SceneProp::SceneProp() {
    wqMatIdentity(&local_);
}

void SceneProp::Bind(const ResourceSetModel* binding) {
    if (bound_ != 0 || binding == nullptr ||
        !SceneModelObject::Bind(binding->model, binding->table, kFlags, &local_)) {
        return;
    }
    bound_ = 1;
}

void SceneProp::Unbind() {
    if (bound_ == 0) {
        return;
    }
    SceneModelObject::Unbind();
    bound_ = 0;
}

void SceneProp::SetMatrix(const WqMatrix& m) {
    if (bound_ == 0) {
        return;
    }
    WqMatrix s;
    wqMatIdentity(&s);
    // Scales only x, y and z; m[15] keeps the identity's 1.
    s.m[0] = s.m[5] = s.m[10] = 0.02f;
    wqMatMultiply(&local_, &s, &m);
}

void SceneProp::Step() {
    if (bound_ == 0) {
        return;
    }
    // A rigid prop keeps its own scale (1.0): its placement is all there is to update.
    Update();
}

void SceneProp::Draw() {
    if (bound_ != 0) {
        ModelObject::Draw();
    }
}

int32_t GmscReadPropItem(const uint8_t* items, uint32_t bytes, int32_t i, GmscPropItem* out) {
    // The end of the item is computed in 64 bits so a large i cannot wrap: 48 bytes admit items 0
    // and 1, while item 2 would need 72.
    if (items == nullptr || out == nullptr || i < 0 ||
        (static_cast<uint64_t>(i) + 1) * 24 > bytes) {
        return 0;
    }
    const uint8_t* p = items + static_cast<ptrdiff_t>(i) * 24;
    out->model = LeI16(p, 0);
    out->actor = LeI16(p, 2);
    for (int32_t k = 0; k < 3; ++k) {
        const uint32_t bits = LeU32(p, 4 + 4 * k);
        std::memcpy(&out->position[k], &bits, 4);
    }
    out->angle = LeI32(p, 16);
    out->flags = LeI32(p, 20);
    return 1;
}
