/*
 * Owns the components through a table indexed by id and builds them from a constructor table that
 * all registries share. CreateAll records the creation order as it goes, and ReleaseAll walks that
 * record backwards. Lookups and releases work only while the stored mode is valid, so the mode is
 * set before the first object is made and cleared after the last is gone.
 */
#include "standard/pkb/core/PkbComponent.h"

namespace {

PkbComponent* MakePlainComponent() {
    return new PkbComponent();
}

PkbComponentFactory g_factories[PkbComponentRegistry::kCount] = {};

}  // namespace

PkbComponent* PkbComponent::GetComponent(int32_t id) const {
    return registry_ != nullptr ? registry_->GetComponent(id) : nullptr;
}

PkbComponentRegistry::PkbComponentRegistry() : mode_(-1), count_(0) {
    for (int32_t i = 0; i < kCount; ++i) {
        table_[i] = nullptr;
        order_[i] = -1;
    }
}

PkbComponentRegistry::~PkbComponentRegistry() {
    if (count_ > 0) {
        ReleaseAll();
    }
}

void PkbComponentRegistry::SetFactory(int32_t id, PkbComponentFactory factory) {
    if (id >= 0 && id < kCount) {
        // Takes effect at the next Create of the id; a component already live stays as it is.
        g_factories[id] = factory;
    }
}

PkbComponentFactory PkbComponentRegistry::GetFactory(int32_t id) {
    if (id < 0 || id >= kCount) {
        return nullptr;
    }
    return g_factories[id] != nullptr ? g_factories[id] : &MakePlainComponent;
}

bool PkbComponentRegistry::HasFactory(int32_t id) {
    return id >= 0 && id < kCount && g_factories[id] != nullptr;
}

void PkbComponentRegistry::CreateAll(int32_t mode) {
    for (int32_t& entry : order_) {
        entry = -1;
    }
    mode_ = mode;
    if (!ValidMode(mode)) {
        return;
    }
    for (int32_t id = 0; id < kCount; ++id) {
        Create(id);
        if (count_ < kCount) {
            // Position and id run together here: after id 4, order_[4] is 4 and count_ is 5.
            order_[count_] = id;
            ++count_;
        }
    }
}

void PkbComponentRegistry::Create(int32_t id) {
    if (id < 0 || id >= kCount) {
        return;
    }
    // A second create of a live id would leak the first object: release it first.
    if (table_[id] != nullptr) {
        Release(id);
    }
    PkbComponent* component = GetFactory(id)();
    // Stored before Attach, so a lookup of this id from inside Attach already finds the object.
    table_[id] = component;
    component->Attach(id, this);
}

PkbComponent* PkbComponentRegistry::GetComponent(int32_t id) const {
    if (id < 0 || id >= kCount || !ValidMode(mode_)) {
        return nullptr;
    }
    return table_[id];
}

void PkbComponentRegistry::Release(int32_t id) {
    if (!ValidMode(mode_) || id < 0 || id >= kCount || table_[id] == nullptr) {
        return;
    }
    PkbComponent* component = table_[id];
    // The table entry is cleared only after the delete, so a lookup made in Detach still finds
    // this component.
    component->Detach();
    delete component;
    table_[id] = nullptr;
}

void PkbComponentRegistry::ReleaseAll() {
    if (ValidMode(mode_)) {
        for (int32_t position = kCount - 1; position >= 0; --position) {
            if (order_[position] != -1) {
                Release(order_[position]);
                --count_;
            }
        }
    }
    mode_ = -1;
    for (int32_t& entry : order_) {
        entry = -1;
    }
    count_ = 0;
}
