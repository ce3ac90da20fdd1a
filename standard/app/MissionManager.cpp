/*
 * Keeps a table of mission factories by kind and swaps the running mission for the pending one at
 * the start of Update. A swap ends the old mission, creates the new one, blocks until its files
 * are loaded, and calls Init and the first Update in the same frame. The table and the drop notes
 * are shared by the whole program, while the running mission and the pending kind belong to the
 * manager object.
 */
#include "standard/app/MissionManager.h"

#include <cstdio>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionBase.h"
#include "standard/app/Missions.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"

namespace {

MissionManager::Factory gKinds[MissionManager::kKinds];
bool gBuiltIn = false;
// Requests (0..26 and one word for every other number) and kinds already reported as dropped.
bool gDroppedRequests[GameFlowRequest::kRequests + 1] = {};
bool gDroppedKinds[MissionManager::kKinds] = {};
void (*gSwitchWait)() = nullptr;

// Runs once, before the table is first read or changed, and fills only the empty slots.
void BindBuiltIn() {
    if (gBuiltIn) {
        return;
    }
    gBuiltIn = true;
    for (int kind = 0; kind < MissionManager::kKinds; ++kind) {
        if (gKinds[kind] == nullptr) {
            gKinds[kind] = BuiltInMission(kind);
        }
    }
}

}  // namespace

void MissionManager::BindKind(int kind, Factory factory) {
    BindBuiltIn();
    if (kind >= 0 && kind < kKinds && kind != 18) {
        // Unbinding gives a kind its built-in class back.
        gKinds[kind] = factory != nullptr ? factory : BuiltInMission(kind);
    }
}

bool MissionManager::HasClass(int kind) {
    BindBuiltIn();
    return kind >= 0 && kind < kKinds && gKinds[kind] != nullptr;
}

// Each valid request has its own flag and all other numbers share the last one, so after request
// -1 a request 40 stays silent. A kind of 0 or more means the request was known but its kind had
// no class.
void MissionManager::NoteDroppedRequest(int32_t request, int32_t kind) {
    const bool valid = request >= 0 && request < GameFlowRequest::kRequests;
    bool& said = gDroppedRequests[valid ? request : GameFlowRequest::kRequests];
    if (said) {
        return;
    }
    said = true;
    if (kind >= 0) {
        std::fprintf(stderr, "flow: request %d dropped: mission kind %d has no class\n",
                     static_cast<int>(request), static_cast<int>(kind));
    } else {
        std::fprintf(stderr, "flow: request %d dropped: no such request\n",
                     static_cast<int>(request));
    }
}

void MissionManager::NoteDroppedKind(int32_t kind) {
    const bool valid = kind >= 0 && kind < kKinds;
    if (valid && gDroppedKinds[kind]) {
        return;
    }
    if (valid) {
        gDroppedKinds[kind] = true;
    }
    std::fprintf(stderr, "flow: mission kind %d dropped: no class\n", static_cast<int>(kind));
}

void MissionManager::ResetDropNotes() {
    for (bool& b : gDroppedRequests) {
        b = false;
    }
    for (bool& b : gDroppedKinds) {
        b = false;
    }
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
    // The member is cleared before the mission is taken down, so GetCurrent answers null during
    // Term and a nested call returns at once.
    MissionBase* m = current_;
    current_ = nullptr;
    m->ReleaseFiles();
    m->Term();
    delete m;
}

void MissionManager::Update() {
    if (pendingKind_ != -1) {
        const int32_t kind = pendingKind_;
        // Cleared before the new mission is made, so that a kind requested in its Prepare or Init
        // is kept for the next Update.
        pendingKind_ = -1;
        // Tested before EndCurrent: a kind without a class leaves the running mission in place.
        if (HasClass(kind)) {
            EndCurrent();
            MissionBase* m = gKinds[kind]();
            // If the factory returns null the old mission is already gone, and both updates do
            // nothing until another kind is requested.
            if (m != nullptr) {
                m->kind = kind;
                current_ = m;
                m->Prepare();
                // The file queue is stepped here because Update does not return before the files
                // are in. At least one pass runs, even for a mission without files.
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
        } else {
            NoteDroppedKind(kind);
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
