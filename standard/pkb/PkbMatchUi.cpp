#include "standard/pkb/PkbMatchUi.h"

#include "standard/pkb/PkbMatchCore.h"

void PkbMatchPresenter::Update() {
    if (wipe_ == kWipeIn) {
        wipe_ = kWipeCovered;
    } else if (wipe_ == kWipeOut) {
        wipe_ = kWipeDone;
    }
    if (displayTimer_ > 0)
        --displayTimer_;
    if (auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId)))
        core->AnswerScenesOff();
}
