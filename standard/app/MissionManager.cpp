#include "standard/app/MissionManager.h"

#include "standard/app/AppGlobals.h"
#include "standard/app/MissionBase.h"
#include "standard/app/Missions.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"

namespace {

MissionManager::Factory gKinds[MissionManager::kKinds];
bool gBuiltIn = false;
void (*gSwitchWait)() = nullptr;

void BindBuiltIn() {
    if (gBuiltIn) {
        return;
    }
    gBuiltIn = true;
    if (gKinds[0] == nullptr) {
        gKinds[0] = &CreateMission<MissionStart>;
    }
    if (gKinds[25] == nullptr) {
        gKinds[25] = &CreateMission<MissionIdle>;
    }
}

}  // namespace

void MissionManager::BindKind(int kind, Factory factory) {
    BindBuiltIn();
    if (kind >= 0 && kind < kKinds && kind != 18) {
        gKinds[kind] = factory;
    }
}

bool MissionManager::HasClass(int kind) {
    BindBuiltIn();
    return kind >= 0 && kind < kKinds && gKinds[kind] != nullptr;
}

void MissionManager::SetSwitchWaitHook(void (*wait)()) {
    gSwitchWait = wait;
}

MissionManager::~MissionManager() {
    EndCurrent();
}

void MissionManager::EndCurrent() {
    if (current_ == nullptr) {
        return;
    }
    MissionBase* m = current_;
    current_ = nullptr;
    m->ReleaseFiles();
    m->Term();
    delete m;
}

void MissionManager::Update() {
    if (pendingKind_ != -1) {
        const int32_t kind = pendingKind_;
        pendingKind_ = -1;
        if (HasClass(kind)) {
            EndCurrent();
            MissionBase* m = gKinds[kind]();
            if (m != nullptr) {
                m->kind = kind;
                current_ = m;
                m->Prepare();
                do {
                    if (gFileManager != nullptr) {
                        gFileManager->Update();
                    }
                    if (gSwitchWait != nullptr) {
                        gSwitchWait();
                    }
                } while (!m->AreFilesLoaded());
                m->Init();
            }
        }
    }
    if (current_ != nullptr) {
        current_->Update();
    }
}

void MissionManager::LateUpdate() {
    if (current_ != nullptr) {
        current_->LateUpdate();
    }
}
