/*
 * Keeps up to 32 sprite instances, made on demand from one sprite and texture, and uses the slot
 * index as the scene number of the instance in it. Slots 0 to 7 are areas; from slot 8 on, each
 * stronghold has its icon in an even slot and its overlay in the odd slot after it. Init must
 * allocate the table first: until then the state setters return 0 and drawing does nothing. The
 * setters create, switch or release instances, AdvanceAnimation runs the overlays and updates the
 * icons behind them, and Draw paints the groups in depth order.
 */
#include "tarn/if/slg/SlgIfMissionMapPart.h"

#include <new>

#include "tarn/if/IfManager.h"
#include "tarn/if/slg/SlgIfChipBase.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

namespace {

// Stronghold n has its icon at 8 + 2n and its overlay one above, so n = 11 uses slots 30 and 31,
// exactly the end of the table. Raising kStrongholds needs a larger kSlots.
constexpr int32_t kFirstStrongholdSlot = 8;
constexpr int32_t kAreaName = 0x41414141;
constexpr int32_t kStrongholdName = 0x41414241;
// The high byte of a slot word tells GetLocatorOffset how to read it, and the low byte is the
// slot. Area 3 gives 0x7503; stronghold 2 gives 0x7A0C, which is slot 12.
constexpr int32_t kAreaSlotWord = 0x7500;
constexpr int32_t kStrongholdSlotWord = 0x7A00;
constexpr int32_t kStrongholdKind = 4;
constexpr int32_t kEffectMotion = 0;
constexpr int32_t kBlinkMotion = 1;
// The icon takes the new state once the change effect passes this frame.
constexpr float kEffectSwitchFrame = 15.0f;
// Each group of slots stands this much nearer the viewer than the one below.
constexpr float kGroupStep = 0.125f;

void select(SvSpriteObject* s, int32_t scene, int32_t motion) {
    s->SetScene(scene);
    s->SetSceneMotion(scene, motion);
}

}  // namespace

SlgIfMissionMapPart::SlgIfMissionMapPart(int16_t id, IfProduct* owner, SvSprite* sprite,
                                         SvObject* texture)
    : IfParts(id, owner, kIfKindSprite), spriteData_(sprite), texture_(texture) {}

SlgIfMissionMapPart::~SlgIfMissionMapPart() {
    deleteSlots();
}

// Does no range check, so callers pass an index within the table. Clearing the entry prevents a
// second Release and lets slot() make a new instance later.
void SlgIfMissionMapPart::deleteSlot(int32_t i) {
    if (slots_ && slots_[i]) {
        slots_[i]->Release();
        slots_[i] = nullptr;
    }
}

void SlgIfMissionMapPart::deleteSlots() {
    if (!slots_)
        return;
    for (int32_t i = 0; i < kSlots; ++i)
        deleteSlot(i);
    delete[] slots_;
    slots_ = nullptr;
}

// A failed creation leaves the entry null, so the next call tries again.
SvSpriteObject* SlgIfMissionMapPart::slot(int32_t i) {
    if (!slots_ || i < 0 || i >= kSlots)
        return nullptr;
    if (!slots_[i])
        slots_[i] = NewSpriteInstance(spriteData_, texture_);
    return slots_[i];
}

// The counts are only checked against the limits; the table has the same size for any accepted
// counts. Counts that are too large leave the part without slots, because the old ones are
// released first.
void SlgIfMissionMapPart::Init(int32_t areaCount, int32_t strongholdCount) {
    if (!spriteData_ || !texture_)
        return;
    deleteSlots();
    if (areaCount > kAreas || strongholdCount > kStrongholds)
        return;
    // The trailing parentheses null the entries, which marks them as not yet made. If the
    // allocation fails, slots_ stays null, the same condition as before Init.
    slots_ = new (std::nothrow) SvSpriteObject*[kSlots]();
}

// States 1 to 4 select motions 0 to 3 of the area's scene: state 3 for area 2 shows scene 2,
// motion 2. A state outside that range removes the picture and still counts as success.
int SlgIfMissionMapPart::SetAreaState(int32_t area, int32_t state) {
    if (area < 0 || area >= kAreas || !slots_)
        return 0;
    if (state < 1 || state > 4) {
        deleteSlot(area);
        return 1;
    }
    SvSpriteObject* s = slot(area);
    if (!s)
        return 0;
    select(s, area, state - 1);
    return 1;
}

// Without an effect the icon changes at once: stronghold 5 with state 2 puts slot 18 on scene 18,
// motion 1. With an effect only overlay slot 19 starts, and AdvanceAnimation later sets the icon
// from the map data, not from the state passed here. A state outside 1 to 3 removes the icon,
// leaves the overlay and returns 0.
int SlgIfMissionMapPart::SetStrongholdState(int32_t number, int32_t state, int effect) {
    const int32_t s = 2 * number + kFirstStrongholdSlot;
    if (number < 0 || number >= kStrongholds || !slots_)
        return 0;
    if (state < 1 || state > 3) {
        deleteSlot(s);
        return 0;
    }
    const int32_t motion = state - 1;
    if (!effect) {
        SvSpriteObject* icon = slot(s);
        if (!icon)
            return 0;
        select(icon, s, motion);
        return 1;
    }
    const SvSpriteObject* icon = slots_[s];
    // No effect starts when the icon already shows this state or the overlay slot is occupied, be
    // it by a blink or a running effect. A missing icon does not prevent one.
    if ((icon && icon->motion == motion) || slots_[s + 1])
        return 0;
    SvSpriteObject* overlay = slot(s + 1);
    if (!overlay)
        return 0;
    select(overlay, s + 1, kEffectMotion);
    return 1;
}

// Only a blink is removed from the old selection. A change effect still running there is left to
// AdvanceAnimation, which releases it at its end because the stronghold is no longer selected.
// Likewise, an effect running on the new selection is kept and becomes the blink when it ends.
void SlgIfMissionMapPart::SetSelectedStronghold(int32_t number) {
    if (selected_ >= 0 && selected_ < kStrongholds && slots_) {
        const int32_t o = 2 * selected_ + kFirstStrongholdSlot + 1;
        if (slots_[o] && slots_[o]->motion == kBlinkMotion)
            deleteSlot(o);
    }
    if (number < 0 || number >= kStrongholds) {
        selected_ = -1;
        return;
    }
    selected_ = int8_t(number);
    const int32_t o = 2 * number + kFirstStrongholdSlot + 1;
    if (slots_ && !slots_[o])
        if (SvSpriteObject* overlay = slot(o))
            select(overlay, o, kBlinkMotion);
}

// Searches the map objects of the stronghold kind and uses the first with this number. Without a
// server or a match, the icon stays as it is.
void SlgIfMissionMapPart::RefreshStronghold(int32_t number) {
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    if (!server)
        return;
    for (SlgMapDataObject* o = server->GetNextObject(nullptr, -1, kStrongholdKind, false); o;
         o = server->GetNextObject(o, -1, kStrongholdKind, false)) {
        if (SlgIfGetStrongholdNumber(o) != number)
            continue;
        // Own 1, other 2, none 3.
        SetStrongholdState(number, SlgIfSideRelation(SlgIfGetStrongholdOwner(o)) + 1, 0);
        return;
    }
}

// Takes the box around the locators of the areas that have an instance and sets the position to
// minus its middle: edges at x -10 and 30 give x = -10. Call it after the area states are set;
// with no area placed, the position is unchanged.
void SlgIfMissionMapPart::CentreOnAreas() {
    bool any = false;
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    for (int32_t a = 0; a < kAreas; ++a) {
        SvSpriteObject* s = GetSlot(a);
        if (!s || !s->sprite)
            continue;
        const int node = s->sprite->FindNodeIndex(a, uint32_t(kAreaName + a));
        SvVector p;
        s->Update();
        if (node < 0 || !s->GetNodeTranslation(node, &p))
            continue;
        // The first point sets all four edges; otherwise the initial zeros would stretch the box
        // to the origin.
        if (!any) {
            left = right = p.x;
            top = bottom = p.y;
            any = true;
        }
        left = p.x < left ? p.x : left;
        right = p.x > right ? p.x : right;
        top = p.y < top ? p.y : top;
        bottom = p.y > bottom ? p.y : bottom;
    }
    if (any)
        SetPosition(-(left + right) * 0.5f, -(top + bottom) * 0.5f, 0.0f);
}

void SlgIfMissionMapPart::GetAreaAttachKey(int32_t area, int32_t* name, int32_t* slotWord) {
    *name = kAreaName + area;
    *slotWord = kAreaSlotWord + area;
}

void SlgIfMissionMapPart::GetStrongholdAttachKey(int32_t number, int32_t* name, int32_t* slotWord) {
    *name = kStrongholdName + number;
    *slotWord = kStrongholdSlotWord + 2 * number + kFirstStrongholdSlot;
}

// The locator holds a node name, a slot word and a cached node index. A word whose second byte is
// 0, or whose slot is out of range or empty, goes to the base class.
void SlgIfMissionMapPart::GetLocatorOffset(SvVector* out, int32_t* locator) {
    const int32_t word = locator[1];
    const int32_t high = (word >> 8) & 0xFF;
    int32_t i = -1;
    if (high == 0x75)
        i = word >= 0 && word - kAreaSlotWord < kAreas ? word - kAreaSlotWord : -1;
    else if (high == 0x7A)
        i = word - kStrongholdSlotWord >= kFirstStrongholdSlot ? word - kStrongholdSlotWord : -1;
    else if (high != 0)
        i = word & ~0xFF00;
    SvSpriteObject* s = high != 0 && i >= 0 && i < kSlots ? GetSlot(i) : nullptr;
    if (!s || !s->sprite) {
        IfParts::GetLocatorOffset(out, locator);
        return;
    }
    // The index found is written back, so later calls skip the search. It can be reused when the
    // state changes because the setters keep slot i on scene i and change only the motion.
    if (locator[2] < 0)
        locator[2] = s->sprite->FindNodeIndex(s->scene, uint32_t(locator[0]));
    s->Update();
    if (locator[2] < 0 || !s->GetNodeTranslation(locator[2], out))
        *out = {0.0f, 0.0f, 0.0f, 1.0f};
    out->w = 1.0f;
}

// Advances only the overlay slots; the area pictures and icons are not stepped here.
void SlgIfMissionMapPart::AdvanceAnimation() {
    if (!slots_)
        return;
    for (int32_t n = 0; n < kStrongholds; ++n) {
        const int32_t o = 2 * n + kFirstStrongholdSlot + 1;
        SvSpriteObject* s = slots_[o];
        if (!s)
            continue;
        const float next = s->frame + IfFrameTime();
        const float end = SvSprite::GetLastFrameOfMotion(s->sprite, s->scene, s->motion);
        if (next < end) {
            s->SetFrame(next);
            // From frame 15 on, the icon is set again at each step until the effect ends.
            // Repeating it is harmless, as it just selects the motion for the current owner.
            if (next >= kEffectSwitchFrame && s->motion == kEffectMotion)
                RefreshStronghold(n);
            continue;
        }
        // A finished effect is released unless its stronghold is selected. In that case the same
        // instance turns into the blink, which restarts from frame 0 each time it reaches its end.
        if (s->motion == kEffectMotion && n != selected_) {
            deleteSlot(o);
            return;
        }
        if (s->motion == kEffectMotion)
            select(s, o, kBlinkMotion);
        s->SetFrame(0.0f);
    }
}

void SlgIfMissionMapPart::Draw(const SvVector* colour, float alpha) {
    if (!slots_)
        return;
    // The instance is marked as changed only when its alpha really differs.
    for (int32_t i = 0; i < kSlots; ++i)
        if (SvSpriteObject* s = slots_[i]; s && s->alpha != alpha) {
            s->alpha = alpha;
            s->changed = 1;
        }
    SvMatrix m;
    SvMtxIdentity(&m);
    const SvVector& at = GetWorldPosition();
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    // The areas, then the stronghold icons, then their overlays, each group nearer the viewer.
    for (int32_t i = 0; i < kAreas; ++i)
        DrawSpriteInstance(slots_[i], colour, 1.0f, &m);
    // Group 0 draws the even slots 8 to 30 at depth z + 0.125, and group 1 the odd slots 9 to 31
    // at z + 0.25.
    for (int32_t group = 0; group < 2; ++group) {
        m.m[3][2] += kGroupStep;
        for (int32_t i = kFirstStrongholdSlot + group; i < kSlots; i += 2)
            DrawSpriteInstance(slots_[i], colour, 1.0f, &m);
    }
}
