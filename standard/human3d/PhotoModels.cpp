#include "standard/human3d/PhotoModels.h"

#include <cstring>

#include "standard/human3d/ModelFile.h"
#include "standard/sim/sim_types.h"

void HumanModel::Setup(int32_t club, const uint8_t* appearance) {
    club_ = club;
    if (appearance != nullptr) {
        std::memcpy(appearance_, appearance, kAppearanceBytes);
    }
    setUp_ = 1;
    posedPlayer_ = -1;
}

void HumanModel::Pose(const PlayerMaster* master, int32_t flag) {
    posedPlayer_ = master != nullptr ? master->player_id : -1;
    poseFlag_ = flag;
}

bool ModelObject::SetModel(void* image, uint32_t size) {
    const void* object = nullptr;
    if (image == nullptr || ModelFile::FindObject(&object, image, size) == 0) {
        model_ = nullptr;
        return false;
    }
    model_ = object;
    return true;
}

bool PhotoRenderWork::Start(void* workA, void* workB) {
    if (workA == nullptr || workB == nullptr) {
        return false;
    }
    running_ = 1;
    steps_ = 0;
    ++starts_;
    return true;
}

bool PhotoRenderWork::Step() {
    if (running_ == 0) {
        return false;
    }
    return ++steps_ >= 1;
}
