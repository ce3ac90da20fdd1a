#include "standard/pkb/PkbSystem.h"

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/core/PkbPhaseManager.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/model/PkbMatchWork.h"

namespace {

constexpr int32_t kRegistryModes[4] = {1, 0, 2, 3};

template <typename T>
PkbComponent* Make() {
    return new T();
}

bool RunsPhases(int32_t startMode) {
    return startMode == 0 || startMode == 2 || startMode == 3;
}

}  // namespace

PkbSystem::~PkbSystem() {
    if (started_) {
        End();
    }
}

void PkbSystem::InstallComponents() {
    PkbComponentRegistry::SetFactory(0, &Make<PkbAppLink>);
    PkbMatchWork::Install();
    PkbPhaseManager::Install();
    PkbComponentRegistry::SetFactory(PkbMatchCore::kId, &Make<PkbMatchCore>);
    PkbComponentRegistry::SetFactory(PkbMatchStep::kId, &Make<PkbMatchStep>);
    PkbComponentRegistry::SetFactory(PkbMatchHud::kId, &Make<PkbMatchHud>);
    PkbComponentRegistry::SetFactory(PkbTacticsService::kId, &Make<PkbTacticsService>);
    PkbComponentRegistry::SetFactory(PkbMatchPresenter::kId, &Make<PkbMatchPresenter>);
}

bool PkbSystem::Start(int32_t startMode, PkbAllocator* allocator, PkbPad* pad, PkbRandom* random,
                      int32_t startOption, int32_t value) {
    (void)value;
    if (startMode < 0 || startMode > 3 || started_) {
        return false;
    }
    startMode_ = startMode;
    registry_.CreateAll(kRegistryModes[startMode]);
    auto* link = static_cast<PkbAppLink*>(registry_.GetComponent(0));
    link->SetAllocator(allocator);
    link->SetPad(pad);
    link->SetRandom(random);
    if (RunsPhases(startMode)) {
        auto* manager = static_cast<PkbPhaseManager*>(registry_.GetComponent(PkbPhaseManager::kId));
        slot_ = manager->AllocSlot(0);
        manager->SetStartOption(startOption);
        manager->RequestChange(slot_, PkbPhase::kBoot, 0);
    }
    started_ = true;
    return true;
}

void PkbSystem::End() {
    if (!started_) {
        return;
    }
    if (RunsPhases(startMode_)) {
        auto* manager = static_cast<PkbPhaseManager*>(registry_.GetComponent(PkbPhaseManager::kId));
        manager->CloseSlot(slot_);
    }
    static_cast<PkbAppLink*>(registry_.GetComponent(0))->Clear();
    registry_.ReleaseAll();
    slot_ = 0;
    started_ = false;
}

bool PkbSystem::StepPhases() {
    if (!started_) {
        return false;
    }
    auto* manager = static_cast<PkbPhaseManager*>(registry_.GetComponent(PkbPhaseManager::kId));
    return manager->Step();
}

void PkbSystem::FramePass(int32_t pass) {
    if (!started_) {
        return;
    }
    static_cast<PkbPhaseManager*>(registry_.GetComponent(PkbPhaseManager::kId))->RunFramePass(pass);
}

void PkbSystem::FrameUpdate() {
    FramePass(1);
}
void PkbSystem::FramePassSlot6() {
    FramePass(2);
}
void PkbSystem::FramePassOther() {
    FramePass(3);
}
void PkbSystem::FramePassSlot2() {
    FramePass(4);
}
void PkbSystem::FramePassSlot3() {
    FramePass(5);
}
