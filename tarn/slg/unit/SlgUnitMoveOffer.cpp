/*
 * Chooses the one action the button offers a unit and writes it, with its target, to the caller's
 * struct. Cover is looked up first, riding overrides it, and either one ends the search before the
 * contacts are walked. Among a character's contacts the rank variable remembers how strong the
 * current offer is, so a weaker contact later in the list cannot displace it. Hiding or getting up
 * is considered only when no contact gave an offer.
 */
#include "tarn/slg/unit/SlgUnitMoveOffer.h"

#include <algorithm>
#include <cmath>

#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/sv/SvMath.h"

namespace {

constexpr int32_t kRepairShape = 102;
constexpr int32_t kSwitchContact = 1100;

// A character faces the stronghold when its forward axis and the direction to the stronghold
// lie less than a quarter turn apart.
bool facesObject(SlgUnit* unit, const SlgMapDataObject* object) {
    SvVector ahead{0.0f, 0.0f, 1.0f, 0.0f}, forward;
    SvMtxTransformVector(&forward, unit->GetMatrix(), &ahead);
    float at[3];
    object->GetPosition(at);
    const SvVector* p = unit->GetPositionRef();
    const float dx = at[0] - p->x, dy = at[1] - p->y, dz = at[2] - p->z;
    const float dl = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float fl =
        std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
    // Standing exactly on the object leaves no direction, so it counts as not facing and the
    // division below never sees a zero length.
    if (dl <= 0.0f || fl <= 0.0f)
        return false;
    // Rounding can push the cosine slightly past 1, where acosf would return NaN; the clamp
    // prevents that.
    const float dot =
        std::clamp((dx * forward.x + dy * forward.y + dz * forward.z) / (dl * fl), -1.0f, 1.0f);
    // 0x4000 is a quarter of a 65536-step turn. An angle of 60 degrees gives about 10922 and
    // passes; 120 degrees gives about 21845 and fails.
    return static_cast<int32_t>(acosf(dot) * 10430.378f) < 0x4000;
}

}  // namespace

void SlgEvaluateMoveOffer(SlgUnit* unit, SlgMoveOffer* out) {
    out->offer = 0;
    out->targetObject = 0;
    out->targetUnit = -1;
    out->coverWeapon = -1;
    if (!unit)
        return;
    // A cover attack under way nearby comes first; riding with the selected unit replaces it.
    if (const int32_t k = unit->FindCoverPartner(&out->coverTarget, &out->coverWeapon); k != -1) {
        out->offerKind = k;
        out->offer = k == 16 ? SysStateMove::kOfferCover : SysStateMove::kOfferCoverShown;
    }
    if (unit->CanRideWithSelected()) {
        out->offer = SysStateMove::kOfferRide;
        out->offerKind = 23;
        return;
    }
    if (out->offer != 0)
        return;
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    const bool character = unit->IsCharacter();
    int32_t rank = 0;
    for (const SlgUnitContact* c = unit->GetContacts(0); c; c = c->next) {
        SlgMapDataObject* o = maps ? maps->Find(c->id) : nullptr;
        if (!o)
            continue;
        const int32_t attribute = c->attributes[1];
        bool mark = false;
        // Vehicles do not use the rank, so a later usable gimmick replaces an earlier one.
        if (!character && unit->CanUseVehicleGimmick(o, attribute)) {
            out->offer = SysStateMove::kOfferVehicleGimmick;
            mark = true;
        }
        if (character) {
            int32_t b = -1;
            // Each test in this chain may overwrite b, so a repair check that yields -1 simply
            // hands over to the next test. Taking a repair sets rank 2, which keeps out later
            // repairs and crouch offers but not a capture or a switch.
            if (rank <= 1 && attribute == kRepairShape && (b = unit->CheckObjectAction(o)) != -1) {
                out->offer = b == 3 ? SysStateMove::kOfferRepairShown : SysStateMove::kOfferRepair;
                rank = 2;
                mark = true;
            } else if (rank <= 6 && (b = unit->CheckStrongholdCapture(o)) != -1) {
                out->offer = b != 0 ? SysStateMove::kOfferOccupy : SysStateMove::kOfferOccupyShown;
                // Rank 7 shuts out further captures and switches; only dropping out at the own
                // stronghold still overrides it.
                rank = 7;
                mark = true;
            } else if (rank < 6 && attribute == kSwitchContact && unit->IsOnKind12Object(o)) {
                out->offer = SysStateMove::kOfferSwitch;
                rank = 6;
                mark = true;
            } else if ((b = unit->CheckGimmickAction(c, &rank)) == -1) {
                // A crouching soldier is offered to stand up, not to crouch again.
                if (rank < 1 && !unit->IsCrouching() && unit->IsInMarkedArea(o, 0)) {
                    out->offer = SysStateMove::kOfferCrouch;
                    rank = 1;
                    mark = true;
                } else if (rank == 0 && unit->IsCrouching()) {
                    out->offer = SysStateMove::kOfferStandUp;
                    rank = 1;
                    mark = true;
                }
            } else {
                // 6, 8, 18 and 20 are shown only; the others can be used.
                const bool shown = b == 6 || b == 8 || b == 18 || b == 20;
                // No rank is set in this branch because CheckGimmickAction receives the rank by
                // pointer.
                out->offer = shown ? SysStateMove::kOfferContactShown : SysStateMove::kOfferContact;
                out->ladderDown = attribute == 300;
                mark = true;
            }
            out->offerKind = b;
        }
        // This runs after the chain, so it overrides whatever the same contact offered. Only
        // characters have to face the stronghold.
        if (unit->IsInOwnStronghold(o) && (!character || facesObject(unit, o))) {
            out->offer = SysStateMove::kOfferDropOut;
            rank = 8;
            mark = true;
        }
        if (mark)
            out->targetObject = c->id;
    }
    if (out->offer == 0) {
        out->targetObject = 0;
        if (unit->IsInHideArea(0))
            out->offer = SysStateMove::kOfferProne;
        else if (unit->IsProne())
            out->offer = SysStateMove::kOfferGetUp;
    }
}
