/*
 * Keeps one pointer to the installed resource manager and brackets a match mission with scene
 * creation and release. Open resets the manager and hands it back, and the mission passes that
 * same pointer to Close.
 */
#include "standard/app/MatchLinks.h"

#include "standard/app/SceneManager.h"
#include "standard/core/AppGlobals.h"

namespace {

MatchResourceLink* gMatchResourceLink = nullptr;

}  // namespace

void SetMatchResourceLink(MatchResourceLink* link) {
    gMatchResourceLink = link;
}

MatchResourceLink* GetMatchResourceLink() {
    return gMatchResourceLink;
}

MatchResourceLink* MatchMissionOpen() {
    MatchResourceLink* resources = gMatchResourceLink;
    if (resources != nullptr) {
        resources->Reset();
    }
    gSceneManager->CreateScene(0);
    gSceneManager->CreateScene(6);
    gSceneManager->CreateScene(1);
    return resources;
}

void MatchMissionClose(MatchResourceLink* resources) {
    // The scenes go before the resources are released.
    gSceneManager->DestroyScene(0);
    gSceneManager->DestroyScene(1);
    gSceneManager->DestroyScene(6);
    if (resources != nullptr) {
        resources->ReleaseAll();
    }
}
