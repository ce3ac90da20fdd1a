#pragma once
// ReportGridScreen: the report message grid of the condition report, the demand prompt of pack
// 251 made with an option word (1 for the condition report): a member's own condition (his
// injury) shows its kind's texts of tables 0 and 4 of pack 422, a second condition record
// those of the negotiation's conditions.
// Module of the event and report menus; it uses the negotiation panels.
#include <cstdint>

#include "standard/menu/event/NegotiationPanels.h"

struct SquadMember;

class ReportGridScreen : public DemandPrompt {
  public:
    ReportGridScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t option = 1)
        : DemandPrompt(owner, id, heap, 0), option_(option) {}

    void ShowInjury(const SquadMember& member);
    // A second condition record shows through ShowCondition(kind, amount).
    int32_t Option() const { return option_; }

  private:
    int32_t option_;
};
