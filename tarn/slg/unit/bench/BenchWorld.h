#pragma once
// The one host, task tree, message server and unit system the unit benchmarks share.
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/unit/SlgUnits.h"

namespace unitbench {

struct World {
    World() {
        kdtest::startHost(0);
        system = new TaskSystem();
        root = new Task(system);
        new MessageServer(root);
        units = SlgUnitSystem::Create(root);
    }
    TaskSystem* system;
    Task* root;
    SlgUnitSystem* units;
};

inline World& world() {
    static World w;
    return w;
}

}  // namespace unitbench
