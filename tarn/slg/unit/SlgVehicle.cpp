/*
 * Gives a vehicle unit its parts model, its own world matrix and palettes recomputed in system
 * memory for each draw. `SetupCollision` picks the palette slots, hands the model over and creates
 * the output palettes; until then the draws have nothing to blend. `Phase2End` then advances the
 * shown hit-point ratio, the blink, the cycle and the scroll, and `Draw` turns that state into
 * colours just before the base class draws. A slot of -1 switches its effect off throughout.
 * `Kill` and the destructor both release the parts model and the outputs, so each release leaves
 * null behind or tolerates it.
 */
#include "tarn/slg/unit/SlgVehicle.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/BmVehiclePartsModel.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"

namespace {

// A new 16-colour palette of four 8-bit channels, black (null when it cannot be made).
SvClutSurface* newPaletteOut() {
    // The size is 16 colours x 4 channels = 64 bytes, matching the (2, 16) surface. A surface
    // without an image is released here, so a caller gets either a usable palette or null, and the
    // draws skip a null one.
    static const uint8_t kBlack[kSlgPaletteBytes] = {};
    auto* s = new (std::nothrow) SvClutSurface(2, 16, kBlack);
    if (s && !SvClutSurfaceImage(s)) {
        s->Release();
        return nullptr;
    }
    return s;
}

// The first 16 colours of a palette unit of four 8-bit channels, locked (null for a missing,
// locked one or one of another colour size).
uint8_t* lockPalette(SvClutUnit* u) {
    // Only whole four-byte colours pass: 16 colours need 64 bytes, while 16 two-byte colours (32
    // bytes) are refused, because the blends step through 64 bytes blindly. A larger palette
    // passes, but just its first 16 colours are used.
    if (!u || u->IsFailed() || u->count < 16 || u->bytes != u->count * 4)
        return nullptr;
    uint32_t count = 0;
    if (!u->Lock(&count, 0))
        return nullptr;
    uint8_t* colours = SvClutImageLock(&u->clut, &count);
    // The unit is already locked here, so this failure path must undo the lock; a non-null result
    // leaves the unit locked and the caller owes the `Unlock`.
    if (!colours || count < 16) {
        u->Unlock();
        return nullptr;
    }
    return colours;
}

// A null surface becomes a null unit, which `lockPalette` refuses, so one missing source palette
// cancels its whole blend.
SvClutUnit* unitOf(const SvClutSurface* s) {
    return s ? s->unit : nullptr;
}

// Locks every palette of a blend, unlocking all again when one cannot be had.
template <int N>
struct PaletteLocks {
    SvClutUnit* units[N] = {};
    uint8_t* bytes[N] = {};
    bool ok = true;
    explicit PaletteLocks(const SvClutUnit* const (&in)[N]) {
        for (int i = 0; i < N; ++i) {
            units[i] = const_cast<SvClutUnit*>(in[i]);
            // After the first failure no further unit is locked and its bytes stay null. The
            // destructor goes by those bytes, so it unlocks exactly what was locked.
            bytes[i] = ok ? lockPalette(units[i]) : nullptr;
            ok = ok && bytes[i];
        }
    }
    ~PaletteLocks() {
        for (int i = 0; i < N; ++i)
            if (bytes[i])
                units[i]->Unlock();
    }
    // A copy would unlock the same units a second time.
    PaletteLocks(const PaletteLocks&) = delete;
    PaletteLocks& operator=(const PaletteLocks&) = delete;
};

}  // namespace

// The matrices start as identity so that `GetMatrix`, `GetMatrixA` and `GetMatrixB` have defined
// contents before anything fills them.
SlgVehicle::SlgVehicle(Task* parent, BmMember* m) : SlgUnit(parent, m) {
    SetTag(YqMakeTag("SVCL"));
    SvMtxIdentity(&vehicleWorld_);
    SvMtxIdentity(&matrixA);
    SvMtxIdentity(&matrixB);
}

SlgVehicle::~SlgVehicle() {
    delete partsModel_;
    releasePaletteOuts();
}

// May be called again: the previous parts model is dropped first. Bit 0 of the member flags takes
// precedence over the model kind, so a flagged member loads with mode 1 even if its kind is 2.
// Loading is completed through `IsPartsModelReady`.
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
    // Without a parts model there is nothing to wait for, so the answer is 1 and a caller polling
    // it is not held up.
    return partsModel_ ? partsModel_->FinishLoading() : 1;
}

// The base class runs first for its own matrix; the vehicle's is then built separately in
// `vehicleWorld_`, because the order of the turns differs. Changing the order of these calls
// changes the orientation as soon as more than one angle is non-zero.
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
    // Callers get an empty string, not null, for a member that is no vehicle or a name that is
    // missing.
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
    // A second kill returns here, before the base class is killed twice. The parts model pointer
    // is cleared below because the destructor deletes it again.
    if (GetFlags() & kKilled)
        return;
    delete partsModel_;
    partsModel_ = nullptr;
    SlgUnit::Kill();
    releasePaletteOuts();
}

void SlgVehicle::releasePaletteOuts() {
    // The model is shared: a slot that still holds an output goes empty with it.
    SvModel* model = GetModel();
    const int32_t slots[3] = {cyclePaletteSlot, hpPaletteSlot, mixPaletteSlot};
    SvClutSurface** outs[3] = {&cyclePaletteOut, &hpPaletteOut, &mixPaletteOut};
    for (int32_t i = 0; i < 3; ++i) {
        SvClutSurface*& out = *outs[i];
        if (!out)
            continue;
        // The slot is emptied only while it holds this vehicle's own image. Another vehicle
        // drawing the same model may have put its output there since, and that one must stay.
        const int32_t slot = slots[i];
        if (model && slot >= 0 && slot < SvModel::kClutSlots &&
            model->clutSlots[slot] == SvClutSurfaceImage(out))
            SvModel::SetClut(model, slot, nullptr);
        out->Release();
        out = nullptr;
    }
}

// Starts from the member defaults (parts texture 0, hit points 1, mix 2, cycle -1) and changes
// only what differs, so a branch that leaves a slot alone keeps its default. With k = 6, for
// example, the hit-point palette stays in slot 1, the mix is off and the texture scroll is on.
void SlgVehicle::choosePaletteSlots() {
    const BmUnitLink* l = GetLink();
    const int32_t k = l ? l->GetCreateValue() : -1;
    const BmVehicleEachInfo* v = GetVehicleLink();
    if (k == 1) {
        partsTextureSlot = -1;
        hpPaletteSlot = 0;
        mixPaletteSlot = 1;
        // These two custom values drop the mixed palette again but keep the hit-point palette in
        // slot 0.
        if (v && v->GetCustom() && (v->GetCustomValue() == 1 || v->GetCustomValue() == 2))
            mixPaletteSlot = -1;
    } else if (k == 6) {
        animationFlags |= 1;
        mixPaletteSlot = -1;
    } else if (k == 7) {
        partsTextureSlot = -1;
        hpPaletteSlot = 0;
        mixPaletteSlot = 1;
        cyclePaletteSlot = 2;
    } else {
        const int32_t kind = v ? v->GetModelKind() : -1;
        if (kind == 1) {
            mixPaletteSlot = -1;
        } else if (kind == 2) {
            partsTextureSlot = -1;
            mixPaletteSlot = -1;
            hpPaletteSlot = k == 22 || k == 23 || k == 73 || k == 74 ? -1 : 0;
        }
    }
}

int SlgVehicle::SetupCollision() {
    // Set-up is asked until it answers 1: the palettes and the model are made once.
    if (!hpPaletteOut && !mixPaletteOut && !cyclePaletteOut && !cycleSource) {
        choosePaletteSlots();
        auto* r0 = static_cast<KdMlxResource*>(static_cast<SvObject*>(GetResource(0)));
        if (r0 && r0->IsReady()) {
            auto* stickers = static_cast<KdMlxResource*>(GetPart(12));
            SvTexture* t = partsTextureSlot >= 0 && stickers && stickers->IsReady()
                               ? stickers->GetTexture(0)
                               : nullptr;
            SvClut* p = GetPartPalette(0);
            // The texture falls back in steps: the parts model's texture 0, else texture 1 of the
            // model container, and that same texture unbuilt when `BuildPartsModel` returns null,
            // as it does without a parts model.
            SvTexture* u = GetPartTexture(0);
            if (!u)
                u = r0->GetTexture(1);
            SvModel* model = r0->GetModel(0);
            SvTexture* built = BuildPartsModel(u, partsTextureSlot, t, 0, p);
            if (!built)
                built = u;
            // The vehicle draws model 0 with the built texture unless the unit has a model; the
            // link is given the unit's model object that draws it.
            if (model && !GetModel()) {
                SetModel(model);
                if (built)
                    SetTexture(built);
            }
            // The link gets the model object only if the unit really draws this container's model;
            // a unit that already had another model keeps it and the link is left alone.
            if (BmUnitLink* l = GetLink(); l && model && GetModel() == model)
                l->SetModel(0, GetModelObject());
            if (cyclePaletteSlot >= 0) {
                cycleSource = r0->GetHcltObject(2);
                cyclePaletteOut = newPaletteOut();
            }
        }
        // Surfaces 0 to 4 feed the hit-point blend and 5 and 6 the mix. These source pointers are
        // not released by the vehicle; only the outputs made here are.
        auto* r5 = static_cast<KdMlxResource*>(static_cast<SvObject*>(GetResource(5)));
        if (r5 && r5->IsReady()) {
            auto palette = [r5](int32_t i) {
                return static_cast<SvClutSurface*>(r5->GetHcsfObject(i));
            };
            if (hpPaletteSlot >= 0) {
                for (int32_t i = 0; i < 5; ++i)
                    hpPalettes[i] = palette(i);
                hpPaletteOut = newPaletteOut();
            }
            if (mixPaletteSlot >= 0) {
                mixPalettes[0] = palette(5);
                mixPalettes[1] = palette(6);
                mixPaletteOut = newPaletteOut();
            }
        }
    }
    ResourceServer* server = ResourceServer::GetInstance();
    // The wait applies only when both handles are set, and it is A's status that is tested. A
    // missing resource server counts as not loaded, so the answer stays 0.
    if (waitResourceA && waitResourceB &&
        !(server && server->GetResourceStatus(uint64_t(waitResourceA)) == kRcsvStatusLoaded))
        return 0;
    return SlgUnit::SetupCollision();
}

float SlgVehicle::GetMixWeight() const {
    const float c = 0.4f * 0.1478375f;
    // The sign of the difference is lost: 2c is about 0.118, so values 0.059 apart in either
    // direction give about 0.5, and 0.118 or more gives 1. Equal values, as the base class
    // returns, show the first palette alone.
    return std::min(std::fabs((GetMixValue(0) - GetMixValue(1)) / (2.0f * c)), 1.0f);
}

// Each blend stands alone: if its slot is off, its output missing or one palette cannot be locked,
// that slot of the model is left as it was and the others still run.
void SlgVehicle::blendPalettes() {
    SvModel* model = GetModel();
    // The count is tested before `units[1]` is read.
    if (cyclePaletteSlot >= 0 && cycleSource && cycleSource->count >= 2 && cyclePaletteOut) {
        PaletteLocks<3> l({cycleSource->units[0], cycleSource->units[1], cyclePaletteOut->unit});
        if (l.ok) {
            BlendPalettes(l.bytes[2], l.bytes[0], l.bytes[1], CycleWeight(cyclePhase));
            SvModel::SetClut(model, cyclePaletteSlot, cyclePaletteOut);
        }
    }
    if (hpPaletteSlot >= 0 && hpPaletteOut) {
        // The order matters: `BlendHpPalette` reads the first five locked pointers as palettes 0
        // to 4, and the sixth is the output.
        PaletteLocks<6> l({unitOf(hpPalettes[0]), unitOf(hpPalettes[1]), unitOf(hpPalettes[2]),
                           unitOf(hpPalettes[3]), unitOf(hpPalettes[4]), hpPaletteOut->unit});
        if (l.ok) {
            BlendHpPalette(l.bytes[5], l.bytes);
            SvModel::SetClut(model, hpPaletteSlot, hpPaletteOut);
        }
    }
    if (mixPaletteSlot >= 0 && mixPaletteOut) {
        PaletteLocks<3> l({unitOf(mixPalettes[0]), unitOf(mixPalettes[1]), mixPaletteOut->unit});
        if (l.ok) {
            BlendPalettes(l.bytes[2], l.bytes[0], l.bytes[1], GetMixWeight());
            SvModel::SetClut(model, mixPaletteSlot, mixPaletteOut);
        }
    }
}

void SlgVehicle::Draw() {
    // Must come before the base draw: the model is shared, so its slots may hold another vehicle's
    // palettes until this call puts in its own.
    blendPalettes();
    if (animationFlags & 1)
        if (SvModelObject* o = GetModelObject())
            o->SetTextureScroll(2, scrollOffset, 0.0f);
    SlgUnit::Draw();
}

// Runs from 0.01 at full hit points to 0.05 at none. At 50 of 100 it is 0.01 + 0.04 x 0.5 = 0.03,
// or 0.12 in special states 1 to 3. `StepHpBlink` keeps `hpMax` at 1 or more, so the division
// holds.
float SlgVehicle::GetBlinkSpeed() const {
    const float r = static_cast<float>(hpNow) / static_cast<float>(hpMax);
    const float speed = 0.01f + 0.04f * (1.0f - r);
    const int32_t s = GetSpecialState();
    return s >= 1 && s <= 3 ? speed * 4.0f : speed;
}

// Also true when the shown ratio has settled on the real one, full hit points included. It is
// false only at zero hit points or while the shown ratio is still climbing.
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
    // The blink moves a fixed amount per update, whereas the cycle and the scroll are scaled by
    // the time step.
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
    // The shown ratio follows the real one by at most 0.05 per update and lands on it exactly: a
    // drop from 100 to 90 of 100 shows 0.95, then 0.9. `falling` compares against the moved value,
    // so this has to precede it. Without a member the last hit points stay in use.
    const float r = static_cast<float>(hpNow) / static_cast<float>(hpMax);
    if (hpShown > r)
        hpShown = std::max(hpShown - 0.05f, r);
    else if (hpShown < r)
        hpShown = hpShown + 0.05f >= r ? r : hpShown + 0.05f;
    const bool isFalling = falling();
    const float speed = GetBlinkSpeed();
    blinkPhase += blinkRising ? speed : -speed;
    // The phase swings between 0 and 1 and turns back at 1 in any case. At 0 it turns upward only
    // while `falling` holds; otherwise it rests at 0, so recovery or zero hit points lets the
    // current blink run out and then stop.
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
    // At a step of 1 a full cycle takes about 200 updates. One subtraction brings the phase back
    // below 2 as long as a step adds less than 2.
    cyclePhase += 0.01f * frameStep;
    if (cyclePhase >= 2.0f)
        cyclePhase -= 2.0f;
}

void SlgVehicle::StepScroll(float frameStep) {
    if (!(animationFlags & 1))
        return;
    // The offset runs downward and wraps by one whole texture: 0 becomes -0.05, then 0.95.
    scrollOffset -= 0.05f * frameStep;
    if (scrollOffset < 0.0f)
        scrollOffset += 1.0f;
}

// Rises linearly up to phase 1, falls back to 0 by 1.3 and rests there until the phase wraps at 2.
// Phase 0.5 gives 0.5, 1.15 gives 0.15 x 3.33 = 0.5, and 1.5 gives a negative value clamped to 0.
float SlgVehicle::CycleWeight(float phase) {
    float a = phase;
    if (a > 1.0f)
        a = (1.3f - a) * 3.3333333f;
    return std::clamp(a, 0.0f, 1.0f);
}

// The weight must lie in 0 to 1, or the result may not fit a byte. Bytes 10 and 20 at 0.25 give
// 12.5, stored as 12.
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
    // All five are required, even though one of palettes 3 and 4 goes unused; if one is missing
    // the output keeps its previous colours.
    for (int32_t k = 0; k < 5; ++k)
        if (!p[k])
            return;
    const float d = hpShown, e = blinkPhase;
    const uint8_t* x = falling() ? p[3] : p[4];
    // Two colours are first mixed by the shown ratio, then the blink phase mixes those. With ratio
    // 0.5 and phase 0.25, palettes 1 and 2 at 200 and 100 give lit 150, palettes 0 and x at 40 and
    // 0 give dim 20, and the byte is 37.5 + 15 = 52.5, stored as 52.
    for (int32_t i = 0; i < kSlgPaletteBytes; ++i) {
        const float lit = static_cast<float>(p[1][i]) * d + static_cast<float>(p[2][i]) * (1 - d);
        const float dim = static_cast<float>(p[0][i]) * d + static_cast<float>(x[i]) * (1 - d);
        out[i] = static_cast<uint8_t>(lit * e + dim * (1.0f - e));
    }
}
