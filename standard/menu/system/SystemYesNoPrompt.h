#pragma once
// SystemYesNoPrompt: the common yes/no prompt as the start steps use it, opened again after it
// has answered or closed (opening takes the decision back).
// Module of the start and system menus.
#include "standard/ui/YesNoPrompt.h"

class SystemYesNoPrompt : public YesNoPrompt {
  public:
    using YesNoPrompt::YesNoPrompt;
    void Open() override { ResetDecision(); }
};
