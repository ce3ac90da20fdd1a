#pragma once
// What a unit asks of the battle interface (the interface manager installs it): a unit's
// interface mode and the interface events {kind, value, unit id}. Nothing happens while no hook
// is installed (there is no interface manager).
#include <cstdint>

struct SlgUnitInterfaceHooks {
    // 1 while the interface manager exists.
    int (*exists)();
    void (*setUnitMode)(int32_t mode);
    void (*postEvent)(int32_t kind, int32_t value, int32_t unitId);
};
void SlgSetUnitInterfaceHooks(const SlgUnitInterfaceHooks* hooks);
const SlgUnitInterfaceHooks* SlgGetUnitInterfaceHooks();
