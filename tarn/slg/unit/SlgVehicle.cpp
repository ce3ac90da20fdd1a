#include "tarn/slg/unit/SlgVehicle.h"

#include <algorithm>

#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/unit/BmVehiclePartsModel.h"
#include "tarn/yq/YqTag.h"

SlgVehicle::SlgVehicle(Task* parent, BmMember* m) : SlgUnit(parent, m) {
    SetTag(YqMakeTag("SVCL"));
    SvMtxIdentity(&vehicleWorld_);
    SvMtxIdentity(&matrixA);
    SvMtxIdentity(&matrixB);
}

SlgVehicle::~SlgVehicle() {
    delete partsModel_;
}

void SlgVehicle::CreatePartsModel(const uint8_t* data) {
    delete partsModel_;
    partsModel_ = new BmVehiclePartsModel();
    int32_t mode = 0;
    if (member && (member->GetFlags() & 0x1))
        mode = 1;
    else if (member && member->IsVehicle() && member->Vehicle().GetModelKind() == 2)
        mode = 2;
    partsModel_->LoadFromVehicleData(data, mode);
}

void SlgVehicle::CreatePartsModelCustom(const BmVehiclePartsRecord& build) {
    delete partsModel_;
    partsModel_ = new BmVehiclePartsModel();
    partsModel_->LoadFromPartsRecord(build);
}

int SlgVehicle::IsPartsModelReady() {
    return partsModel_ ? partsModel_->FinishLoading() : 1;
}

void SlgVehicle::UpdateWorldMatrix() {
    SlgUnit::UpdateWorldMatrix();
    const SvRot* r = GetRotationRef();
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxTranslate(&m, &m, GetPositionRef());
    SvMtxRotateY(&m, &m, r->y);
    SvMtxRotateX(&m, &m, r->x);
    SvMtxRotateZ(&m, &m, r->z);
    vehicleWorld_ = m;
}

const SvMatrix* SlgVehicle::GetMatrix() {
    // The entity keeps the rebuild bookkeeping; the rebuild fills the vehicle's own matrix.
    SlgUnit::GetMatrix();
    return &vehicleWorld_;
}

BmVehicleEachInfo* SlgVehicle::GetVehicleLink() const {
    return member && member->IsVehicle() ? &member->Vehicle() : nullptr;
}

const char* SlgVehicle::GetName(int32_t kind) const {
    const BmVehicleEachInfo* link = GetVehicleLink();
    const char* name = link ? link->GetName(kind) : nullptr;
    return name ? name : "";
}

SvObject* SlgVehicle::GetPart(int32_t i) const {
    return partsModel_ ? partsModel_->GetPartResource(i) : nullptr;
}

SvTexture* SlgVehicle::GetPartTexture(int32_t i) const {
    return partsModel_ ? partsModel_->GetPartTexture(i) : nullptr;
}

SvClut* SlgVehicle::GetPartPalette(int32_t i) const {
    return partsModel_ ? partsModel_->GetPartPalette(i) : nullptr;
}

SvTexture* SlgVehicle::BuildPartsModel(SvTexture* texture, int32_t index, SvTexture* source,
                                       int32_t sourceIndex, SvClut* palettes) {
    return partsModel_ ? partsModel_->BuildTexture(texture, index, source, sourceIndex, palettes)
                       : nullptr;
}

void SlgVehicle::GetCarrierPosition(SvVector* out) {
    if (!out)
        return;
    if (carrier)
        carrier->GetPosition(out);
    else
        GetWorldPosition(out);
}

void SlgVehicle::Kill() {
    if (GetFlags() & kKilled)
        return;
    delete partsModel_;
    partsModel_ = nullptr;
    SlgUnit::Kill();
}

float SlgVehicle::GetBlinkSpeed() const {
    const float r = static_cast<float>(hpNow) / static_cast<float>(hpMax);
    const float speed = 0.01f + 0.04f * (1.0f - r);
    const int32_t s = GetSpecialState();
    return s >= 1 && s <= 3 ? speed * 4.0f : speed;
}

bool SlgVehicle::falling() const {
    const float r = static_cast<float>(hpNow) / static_cast<float>(hpMax);
    return hpNow >= 1 && !(r > hpShown);
}

float SlgVehicle::FrameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

void SlgVehicle::Phase2End() {
    SlgUnit::Phase2End();
    const float step = FrameStep();
    StepHpBlink();
    StepCycle(step);
    StepScroll(step);
}

void SlgVehicle::StepHpBlink() {
    if (hpPaletteSlot < 0)
        return;
    if (member) {
        hpMax = std::max(GetMaxHp(), 1);
        hpNow = std::clamp(GetHp(), 0, hpMax);
    }
    const float r = static_cast<float>(hpNow) / static_cast<float>(hpMax);
    if (hpShown > r)
        hpShown = std::max(hpShown - 0.05f, r);
    else if (hpShown < r)
        hpShown = hpShown + 0.05f >= r ? r : hpShown + 0.05f;
    const bool isFalling = falling();
    const float speed = GetBlinkSpeed();
    blinkPhase += blinkRising ? speed : -speed;
    if (blinkPhase < 0.0f) {
        blinkPhase = 0.0f;
        if (isFalling)
            blinkRising = 1;
    } else if (blinkPhase > 1.0f) {
        blinkPhase = 1.0f;
        blinkRising = 0;
    }
}

void SlgVehicle::StepCycle(float frameStep) {
    if (cyclePaletteSlot < 0)
        return;
    cyclePhase += 0.01f * frameStep;
    if (cyclePhase >= 2.0f)
        cyclePhase -= 2.0f;
}

void SlgVehicle::StepScroll(float frameStep) {
    if (!(animationFlags & 1))
        return;
    scrollOffset -= 0.05f * frameStep;
    if (scrollOffset < 0.0f)
        scrollOffset += 1.0f;
}

float SlgVehicle::CycleWeight(float phase) {
    float a = phase;
    if (a > 1.0f)
        a = (1.3f - a) * 3.3333333f;
    return std::clamp(a, 0.0f, 1.0f);
}

void SlgVehicle::BlendPalettes(uint8_t* out, const uint8_t* first, const uint8_t* second, float a) {
    if (!out || !first || !second)
        return;
    for (int32_t i = 0; i < kSlgPaletteBytes; ++i)
        out[i] = static_cast<uint8_t>(static_cast<float>(first[i]) * (1.0f - a) +
                                      static_cast<float>(second[i]) * a);
}

void SlgVehicle::BlendHpPalette(uint8_t* out, const uint8_t* const p[5]) const {
    if (!out)
        return;
    for (int32_t k = 0; k < 5; ++k)
        if (!p[k])
            return;
    const float d = hpShown, e = blinkPhase;
    const uint8_t* x = falling() ? p[3] : p[4];
    for (int32_t i = 0; i < kSlgPaletteBytes; ++i) {
        const float lit = static_cast<float>(p[1][i]) * d + static_cast<float>(p[2][i]) * (1 - d);
        const float dim = static_cast<float>(p[0][i]) * d + static_cast<float>(x[i]) * (1 - d);
        out[i] = static_cast<uint8_t>(lit * e + dim * (1.0f - e));
    }
}
