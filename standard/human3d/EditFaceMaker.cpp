#include "standard/human3d/EditFaceMaker.h"

#include <cstdio>
#include <cstring>

void EditFaceMaker::Init(CHeap* heap, int32_t mode) {
    heap_ = heap;
    mode_ = mode;
    active_ = true;
    std::memset(params_, 0, sizeof(params_));
}

void EditFaceMaker::SetFaceParams(const uint8_t* params) {
    if (params != nullptr) {
        std::memcpy(params_, params, sizeof(params_));
    } else {
        std::memset(params_, 0, sizeof(params_));
    }
}

const uint8_t* EditFaceMaker::BuildFaceImage() {
    static bool logged = false;
    if (active_ && !logged) {
        logged = true;
        std::fprintf(stderr, "face maker: the face image is not rendered yet; only its data\n");
    }
    return nullptr;
}

void EditFaceMaker::Term() {
    active_ = false;
    heap_ = nullptr;
}
