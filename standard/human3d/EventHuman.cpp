#include "standard/human3d/EventHuman.h"

#include <cstdio>

#include "standard/core/CHeap.h"

void EventHuman::Load(CHeap* heap, const EventHumanDescriptor* descriptor) {
    if (state_ != 0 || heap == nullptr || descriptor == nullptr) {
        return;
    }
    for (int32_t i = 0; i < 3; ++i) {
        buffers_[i] = heap->Alloc(kBufferSizes[i], 16);
        if (buffers_[i] == nullptr) {
            static bool logged = false;
            if (!logged) {
                std::fprintf(stderr, "event people: no room for a person's work buffers\n");
                logged = true;
            }
            heap_ = heap;
            Release();
            return;
        }
    }
    heap_ = heap;
    descriptor_ = *descriptor;
    state_ = 1;
}

void EventHuman::Step() {
    if (state_ >= 1 && state_ < kLoaded) {
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr, "event people: the 3D person is not built; none is drawn\n");
            logged = true;
        }
        ++state_;
        return;
    }
    if (state_ == kLoaded && fadeMode_ == 1) {
        alpha_ += fadeIn_ ? 0.2f : -0.2f;
        if (fadeIn_ ? alpha_ >= 1.0f : alpha_ <= 0.0f) {
            fadeMode_ = 0;
        }
    }
}

void EventHuman::Draw() {
    if (state_ == kLoaded) {
        ++draws_;
    }
}

void EventHuman::Release() {
    for (void*& b : buffers_) {
        if (b != nullptr && heap_ != nullptr) {
            heap_->Free(b);
        }
        b = nullptr;
    }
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
