#pragma once
// A controller's reference to a resource set of its owner task, on the controller's heap (the
// task's work heap without one): the set is made with its packs and files the first time, and
// every controller holding it drops its own reference.
// Module of the information and records menus; it uses the task registry.
#include <cstdint>
#include <initializer_list>

class MenuCtrl;

void AcquireControllerResourceSet(MenuCtrl& ctrl, int32_t set, int32_t pack,
                                  std::initializer_list<int32_t> files);
void AcquireControllerResourceSet(MenuCtrl& ctrl, int32_t set, std::initializer_list<int32_t> packs,
                                  std::initializer_list<int32_t> files);
void ReleaseControllerResourceSet(MenuCtrl& ctrl, int32_t set);
