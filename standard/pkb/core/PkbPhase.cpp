/*
 * Carries a phase's calls to the phase manager through the registry given in Bind, so they belong
 * between Bind and Unbind, a span that covers Enter, Update and Leave.
 */
#include "standard/pkb/core/PkbPhase.h"

#include "standard/pkb/core/PkbPhaseManager.h"

PkbComponent* PkbPhase::GetComponent(int32_t id) const {
    return registry_ != nullptr ? registry_->GetComponent(id) : nullptr;
}
PkbPhaseManager* PkbPhase::Manager() const {
    return static_cast<PkbPhaseManager*>(GetComponent(PkbPhaseManager::kId));
}

void PkbPhase::RequestPhase(int32_t kind, int32_t parameter) {
    Manager()->RequestChange(slot_, kind, parameter);
}
void PkbPhase::Finish() {
    Manager()->FinishPhase(parent_, slot_);
}
int32_t PkbPhase::GetStartOption() const {
    return Manager()->GetStartOption();
}
int32_t PkbPhase::GetPreviousKind() const {
    return Manager()->GetPreviousKind(slot_);
}
int32_t PkbPhase::GetNextKind() const {
    // Leave can still read the coming kind here, because the change pass clears the request only
    // after closing the old phase.
    return Manager()->GetRequestedKind(slot_);
}
