#include "standard/app/Missions.h"

#include "standard/app/AppGlobals.h"
#include "standard/app/GameFlowRequest.h"

void MissionStart::Init() {}

void MissionStart::Update() {
    if (gGameFlowRequest != nullptr && gGameFlowRequest->bootDone == 0 && AreFilesLoaded()) {
        gGameFlowRequest->bootDone = 1;
    }
}
