/*
 * Decides which weapon slots and clothes of a member can be edited, lists the stocked items that
 * could go there, and puts a choice on the member. The lists give a number and level per choice,
 * while storing and previewing take a single word. A store leaves the new item on; a preview puts
 * it on only for the life of an object, whose destructor puts the old word back.
 */
#include "tarn/if/menu/BmIfUnitDetailEdit.h"

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"

namespace {

// An empty slot fails here, so a weapon can be swapped for another but not put into a bare slot.
bool holdsWeapon(const BmMember& m, int32_t slot) {
    return slot >= 0 && slot <= 4 && m.GetWeapon(slot);
}

// The character's class may use the weapon, its type is below 24 and the slot fits its type.
bool fitsSlot(const BmMember& m, const BmWeaponEntry* w, int32_t slot) {
    if (!w || !w->record || !BmIsAllowedForArmsKind(w, m.GetClassId()))
        return false;
    const int32_t type = BmRd32(w->record, 16);
    if (type < 0 || type >= 24)
        return false;
    // Types 18 to 23 go only in slot 1 and types 0 to 17 only in slot 0, so slots 2 to 4 never
    // fit, even when they hold a weapon.
    return type >= 18 ? slot == 1 : slot == 0;
}

}  // namespace

bool BmIfHasClothes(const BmMember& m) {
    return m.IsCharacter() && m.Char().GetClothes().id >= 0;
}

bool BmIfCanEditSlot(const BmMember& m, int32_t slot) {
    if (!m.IsCharacter())
        return false;
    if (slot == kBmIfClothesRow)
        return true;
    return holdsWeapon(m, slot) && fitsSlot(m, m.GetWeapon(slot), slot);
}

void BmIfWeaponChoices(const BmMember& m, int32_t slot, std::vector<BmIfChoice>& out) {
    out.clear();
    if (!m.IsCharacter())
        return;
    for (int32_t number = 0; number <= 376; ++number) {
        const BmWeaponEntry* w = BmGetWeaponEntry(number);
        if (!w || !w->record || BmRd32(w->record, 12) != 0 || !fitsSlot(m, w, slot))
            continue;
        for (int32_t level = 0; level < 10; ++level) {
            const int32_t stock = w->GetStock(level);
            if (stock < 1)
                continue;
            const int32_t used = IfUtility::CountEquipped(IfUtility::MakeWeaponId(number, level));
            // A choice whose copies are all in use stays in the list with 0 left: stock 3 with 1
            // equipped gives 2, stock 1 with 1 equipped gives 0.
            out.push_back({number, level, stock, stock > used ? stock - used : 0});
        }
    }
}

void BmIfClothesChoices(const BmMember& m, std::vector<BmIfChoice>& out) {
    out.clear();
    if (!m.IsCharacter())
        return;
    for (int32_t number = 0; number <= 11; ++number) {
        const BmClothesEntry* c = BmGetClothes(number);
        if (!c || !c->record || BmRd32(c->record, 8) != 0 || !m.Char().CanWearClothes(number, 0, 0))
            continue;
        for (int32_t level = 0; level < 10; ++level) {
            const int32_t stock = c->GetLevelValue(level);
            if (stock < 1)
                continue;
            const int32_t used = IfUtility::CountWorn(IfUtility::MakeWeaponId(number, level));
            out.push_back({number, level, stock, stock > used ? stock - used : 0});
        }
    }
}

bool BmIfStoreChoice(BmMember& m, int32_t slot, int32_t word) {
    if (holdsWeapon(m, slot)) {
        m.SetWeapon(slot, word);
        // Success means the slot now reads back as the requested word.
        return m.GetWeaponId(slot) == word;
    }
    if (slot == kBmIfClothesRow && BmIfHasClothes(m)) {
        m.Char().SetClothes(word);
        return true;
    }
    return false;
}

// The old word must be read before the new one is set. The member is held by reference and must
// outlive the preview.
BmIfChoicePreview::BmIfChoicePreview(BmMember& m, int32_t slot, int32_t word)
    : member_(m), slot_(slot) {
    if (holdsWeapon(m, slot)) {
        weapon_ = true;
        saved_ = m.GetWeaponId(slot);
        m.SetWeapon(slot, word);
    } else if (slot == kBmIfClothesRow && BmIfHasClothes(m)) {
        clothes_ = true;
        saved_ = m.GetSave()->word4;
        m.Char().SetClothes(word);
    }
}

BmIfChoicePreview::~BmIfChoicePreview() {
    // The saved word was the member's own: put it back without the equip check.
    if (weapon_)
        member_.PutWeapon(slot_, saved_ & 0xffff);
    else if (clothes_)
        member_.Char().SetClothes(saved_);
}
