#include "standard/human3d/EventHuman.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "standard/core/CHeap.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr EventHumanLayout kLayouts[7] = {
    {{0.0f, -15.5f, -3.0f}, 2.5f, 0.0f, 0.0f, 0, {0, 0, 0, 0}},
    {{1.6f, -15.5f, -3.0f}, 2.2f, -30.0f, 15.0f, 0, {0, 0, 0, 0}},
    {{-1.6f, -15.5f, -3.0f}, 2.2f, 30.0f, -15.0f, 0, {0, 0, 0, 0}},
    {{-2.0f, -15.4f, -3.0f}, 1.9f, 40.0f, 0.0f, 0, {0, 0, 0, 0}},
    {{2.0f, -15.4f, -3.0f}, 1.9f, -40.0f, 0.0f, 0, {0, 0, 0, 0}},
    {{3.2f, -14.9f, 0.5f}, 1.6f, -34.0f, 22.0f, 1, {240, 110, 480, 220}},
    {{-0.2f, -15.4f, -3.1f}, 2.5f, 0.0f, 0.0f, 1, {240, 125, 480, 250}},
};

int32_t gToggle = 0;

// 1 adds 1, 2 and 4 add 2: the extension code of a player's master record.
int32_t ExtensionStep(int32_t player) {
    const PlayerExtension* e = sim_player_extension(sim_player_master(player));
    int32_t code = 0;
    if (e != nullptr) {
        std::memcpy(&code, reinterpret_cast<const uint8_t*>(e) + 8, 4);
    }
    return code == 1 ? 1 : (code == 2 || code == 4 ? 2 : 0);
}

}  // namespace

const EventHumanLayout* EventHumanLayoutOf(int32_t n) {
    return n >= 0 && n < 7 ? &kLayouts[n] : nullptr;
}

void EventHumanSetToggle(int32_t on) {
    gToggle = on != 0 ? 1 : 0;
}

int32_t EventHumanToggle() {
    return gToggle;
}

int32_t EventHuman::BodySetMember(const EventHumanDescriptor& d, int32_t* flags) {
    const int32_t month = sim_state().date.month;
    const bool warm = month >= 2 && month <= 9;
    const bool opening = sim_state().date.year_index == 0 && (month == 0 || month == 1);
    const bool cold = !warm && !opening;
    int32_t wants = 0;
    int32_t member = 15;
    switch (d.kind) {
        case 0:
            switch (d.id) {
                case 0:
                    member = gToggle != 0 ? (cold ? 3 : 2) : (cold ? 1 : 0);
                    break;
                case 1:
                    member = warm ? 4 : 5;
                    break;
                case 2:
                    member = warm ? 6 : 7;
                    break;
                case 3:
                    member = warm ? 8 : 9;
                    break;
                case 4:
                    if (d.variant == 0) {
                        member = warm ? 10 : 11;
                    } else if (d.variant == 1) {
                        member = 12;
                        wants = kClubColours;
                    } else {
                        member = 10;
                    }
                    break;
                case 5:
                    member = cold ? 14 : 13;
                    break;
                default:
                    member = 0;
                    break;
            }
            break;
        case 1:
            if (d.variant == 0 && d.id == 14282) {
                member = 33;
            } else if (d.variant == 0) {
                member = 15 + ExtensionStep(d.id);
            } else if (d.variant == 1) {
                member = 21 + ExtensionStep(d.id);
            } else if (d.variant == 9) {
                member = 18 + ExtensionStep(d.id);
            } else if (d.variant >= 2 && d.variant <= 8) {
                member = 24;
                wants = kTrophy;
            } else {
                member = 15;
            }
            break;
        case 2:
            member = d.id == 621 ? 32 : (d.id == 622 ? 33 : 15);
            break;
        case 4:
            member = 26;
            wants = kClubColours;
            break;
        case 5:
            member = 28;
            break;
        case 6:
            member = 25;
            break;
        case 7:
            if (d.id == 1) {
                member = 27;
                wants = kClubColours;
            } else {
                member = d.id == 0 && warm ? 13 : (d.id == 0 ? 14 : 13);
            }
            break;
        case 8:
            member = 27;
            wants = kClubColours;
            break;
        case 9:
            member = 29;
            break;
        case 10:
            member = 34;
            break;
        case 12:
            member = 32;
            break;
        case 13:
            member = 33;
            break;
        case 14:
            member = 31;
            break;
        case 15:
            member = 30;
            break;
        default:
            member = 15;
            break;
    }
    if (flags != nullptr) {
        *flags = wants;
    }
    return member;
}

int32_t EventHuman::TrophyMember(int32_t variant) {
    switch (variant) {
        case 2:
            return 6;
        case 3:
            return 1;
        case 5:
            return 2;
        case 6:
            return 5;
        case 7:
            return 4;
        case 8:
            return 3;
        default:
            return 0;
    }
}

void EventHuman::SetPlacement(int32_t type) {
    Record(kSetPlacement, type);
    layout_ = type;
    if (const EventHumanLayout* l = EventHumanLayoutOf(type)) {
        std::memcpy(position_, l->position, sizeof position_);
        scale_ = l->scale;
        yaw_ = l->yaw;
        headYaw_ = l->headYaw;
    }
}

void EventHuman::FaceFront() {
    Record(kFaceFront, 0);
    if (layout_ != 0) {
        turningToward_ = 0;
        turningBack_ = 1;
        turnCounter_ = 0;
    }
}

void EventHuman::FacePartner() {
    Record(kFacePartner, 1);
    if (layout_ != 0) {
        turningBack_ = 0;
        turningToward_ = 1;
        turnCounter_ = 0;
    }
}

// Layouts 3 and 4 turn the head 20 degrees toward the partner (or back) along half a cosine
// over 14 frames.
void EventHuman::StepHeadTurn() {
    if ((layout_ != 3 && layout_ != 4) || (turningToward_ == 0 && turningBack_ == 0)) {
        return;
    }
    const double pi = 3.14159265358979323846;
    const auto a =
        static_cast<float>((std::cos(((turnCounter_ + 1) * 12 + 180) * pi / 180.0) + 1.0) / 2.0);
    const float side = layout_ == 3 ? -1.0f : 1.0f;
    if (turningToward_ != 0) {
        headYaw_ = side * 20.0f * (a > 1.0f ? 1.0f : a);
    } else {
        headYaw_ = side * 20.0f * (1.0f - a);
    }
    ++turnCounter_;
    if (turnCounter_ > 14 || (turningBack_ != 0 && headYaw_ == 0.0f)) {
        turningToward_ = turningBack_ = 0;
    }
}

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
    bodySet_ = -1;
    wants_ = 0;
}

void EventHuman::Step() {
    if (state_ == 1) {
        bodySet_ = BodySetMember(descriptor_, &wants_);
    }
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
    if (state_ == kLoaded) {
        StepHeadTurn();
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
    bodySet_ = -1;
    wants_ = 0;
    turningToward_ = turningBack_ = turnCounter_ = 0;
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
