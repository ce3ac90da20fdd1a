#include "standard/human3d/EventHuman.h"

#include <cstdio>

void EventHuman::Init(CHeap* heap, const EventHumanDescriptor* descriptor) {
    if (state_ != 0) {
        return;
    }
    heap_ = heap;
    if (descriptor != nullptr) {
        descriptor_ = *descriptor;
        state_ = 1;
    }
}

void EventHuman::Step() {
    if (state_ >= 1 && state_ < kShown) {
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr, "event people: the 3D person is not built; none is drawn\n");
            logged = true;
        }
        state_ = kShown;
        return;
    }
    if (state_ == kShown && fadeMode_ == 1) {
        alpha_ += fadeIn_ ? 0.2f : -0.2f;
        if (fadeIn_ ? alpha_ >= 1.0f : alpha_ <= 0.0f) {
            fadeMode_ = 0;
        }
    }
}

void EventHuman::Draw() {
    if (state_ == kShown) {
        ++draws_;
    }
}

void EventHuman::Release() {
    state_ = 0;
    fadeMode_ = 0;
    alpha_ = 1.0f;
    fadeIn_ = true;
    commands_.clear();
    descriptor_ = EventHumanDescriptor{};
}

void EventHuman::FadeIn(int32_t mode) {
    Record(kFadeIn, mode);
    fadeMode_ = mode;
    if (mode == 1) {
        alpha_ = 0.0f;
        fadeIn_ = true;
    }
}

void EventHuman::FadeOut(int32_t mode) {
    Record(kFadeOut, mode);
    fadeMode_ = mode;
    if (mode == 1) {
        alpha_ = 1.0f;
        fadeIn_ = false;
    }
}
