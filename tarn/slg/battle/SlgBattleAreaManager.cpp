/*
 * Opens a mission's map package and moves the battle from one area to another. RequestArea()
 * merely leaves a request, and UpdateSwitch(), run once a frame, picks it up, stops the old area,
 * starts the new one and waits for the scene before it reports the change. A later request
 * overwrites one not yet picked up.
 */
#include "tarn/slg/battle/SlgBattleAreaManager.h"

#include <cstdio>

#include "tarn/framework/ResourceServer.h"

namespace {

uint64_t createResource(int32_t type, const char* directory, const char* file) {
    return RcsvCreateResource(type, directory, file);
}

}  // namespace

uint64_t SlgOpenMissionMapFile(int32_t mission, bool testMission, bool fileAbsent,
                               SlgMapFileCreator create) {
    if (fileAbsent)
        return 0;
    if (!create)
        create = &createResource;
    char name[1024];
    uint64_t id = 0;
    if (testMission) {
        std::snprintf(name, sizeof name, "test_mission_%03d.tpm", static_cast<int>(mission));
        id = create(kRcsvTypePackage, "/test/mission/resource/map", name);
    }
    if (!id) {
        // The number is padded to three digits: mission 7 gives mission_007.tpm.
        std::snprintf(name, sizeof name, "mission_%03d.tpm", static_cast<int>(mission));
        id = create(kRcsvTypePackage, "/data/resource/map", name);
    }
    if (id)
        RcsvEnableResource(id);
    return id;
}

void SlgBattleAreaManager::RequestArea(int32_t area) {
    if (area < 0 || area > 4)
        return;
    // During a switch currentArea_ still names the area being left, so a request for it is kept
    // and leads back there.
    if (area == currentArea_ && !busy_ && requestedArea_ != 0)
        return;
    requestedArea_ = static_cast<int8_t>(area);
    if (hooks_ && hooks_->storeLocalRequest)
        hooks_->storeLocalRequest(area);
}

void SlgBattleAreaManager::UpdateSwitch() {
    const auto busy = [this] { return hooks_ && hooks_->isBusy && hooks_->isBusy(); };
    const auto send = [this](int32_t area, uint32_t status) {
        // A missing hook counts as success, so the steps run on without a scene.
        return !hooks_ || !hooks_->changeAreaStatus || hooks_->changeAreaStatus(area, status);
    };
    switch (step_) {
        case 0:
            step_ = 10;
            break;
        case 10:
            // A stop is honoured between switches, so one under way finishes first. A lock leaves
            // the request waiting.
            if (flags_ & kStopRequested) {
                step_ = 30;
            } else if (switchLock_ == 0 && requestedArea_ >= 0) {
                nextArea_ = requestedArea_;
                requestedArea_ = -1;
                busy_ = true;
                step_ = 20;
            }
            break;
        case 20:
            // The first switch has no old area to stop. If a send fails, the step is repeated next
            // frame.
            if ((currentArea_ >= 0 && !send(currentArea_, 0)) || !send(nextArea_, 0xcc00))
                break;
            if (hooks_ && hooks_->sendAreaPacket)
                hooks_->sendAreaPacket(nextArea_);
            step_ = 21;
            break;
        case 21:
            if (busy()) {
                // If 3 is requested while 2 loads, 2 is aborted but still becomes current in step
                // 22; step 10 then takes up 3.
                if (requestedArea_ >= 0) {
                    if (hooks_ && hooks_->abortArea)
                        hooks_->abortArea(nextArea_);
                    step_ = 22;
                }
                break;
            }
            step_ = 22;
            [[fallthrough]];
        case 22:
            if (busy())
                break;
            currentArea_ = nextArea_;
            nextArea_ = -1;
            if (hooks_ && hooks_->areaChanged)
                hooks_->areaChanged(currentArea_);
            busy_ = false;
            step_ = 10;
            break;
        case 30:
            ended_ = true;
            step_ = 31;
            break;
        default:
            break;
    }
}
