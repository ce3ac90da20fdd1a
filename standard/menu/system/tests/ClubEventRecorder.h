#pragma once
// Tests of the set-up steps: the club set-up events that a step opens, recorded by where they
// lead; a plain controller stands in for each variant class.
#include <cstdint>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/ui/MenuCtrl.h"

// The club set-up events made, recorded by where they lead (a plain controller stands in for
// each variant class).
inline std::vector<int32_t>& ClubEventsMade() {
    static std::vector<int32_t> made;
    return made;
}
template <int32_t N>
void RecordClubEventVariant() {
    RegisterMenuController(
        ClubEventClass(static_cast<ClubEventNext>(N)),
        [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
            ClubEventsMade().push_back(N);
            return new MenuCtrl(owner, heap);
        },
        nullptr);
}
inline void RecordClubEvents() {
    ClubEventsMade().clear();
    RecordClubEventVariant<0>();
    RecordClubEventVariant<1>();
    RecordClubEventVariant<2>();
    RecordClubEventVariant<3>();
    RecordClubEventVariant<4>();
    RecordClubEventVariant<5>();
    RecordClubEventVariant<6>();
    RecordClubEventVariant<7>();
    RecordClubEventVariant<8>();
}
