#pragma once
// The hand-overs of the match menus on the menu task: the menu task itself, and a controller
// replacing itself with the next page of the flow (the result with the supporter report, the
// supporter report with the income report). Without a free menu slot or a controller for the
// page nothing is created and the controller pops instead, so the flow goes on to the entry
// below (logged once per page).
// Module of the match menus; it uses the menu task and the controller factory.
#include <cstdint>

class MenuCtrl;
class TaskMenu;

// One member file of a controller's resource set: a layout pack or a plain data file.
struct MatchSetMember {
    int32_t id;
    bool pack;
};
// Takes a reference on resource set `set` of the controller's heap (else its task's work heap)
// and adds the members; the release drops the reference.
void MatchMenuAcquireSet(const MenuCtrl& ctrl, int32_t set, const MatchSetMember* members,
                         int32_t count);
void MatchMenuReleaseSet(const MenuCtrl& ctrl, int32_t set);

TaskMenu* MatchMenuTask();
// Whether the competition information can show the competition: its master record is of a
// league, cup group or knockout kind and it is not competition 6.
bool MatchCompetitionHasInfo(int32_t competition);
// Pushes the page over the top entry, replacing it; whether it did (else the top entry was
// popped).
bool MatchMenuReplaceWith(const char* screenId, const char* className, uint32_t slotSize);
