/*
 * Shows an injury by using the member's target_kind as text number in both table 0 and table 4.
 */
#include "standard/menu/event/ReportGridScreen.h"

#include "standard/sim/sim_types.h"

void ReportGridScreen::ShowInjury(const SquadMember& member) {
    ShowTexts(0, member.target_kind, 4, member.target_kind);
}
