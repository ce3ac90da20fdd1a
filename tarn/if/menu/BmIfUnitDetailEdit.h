#pragma once
// Weapon and clothes editing of the unit detail screen: which equipment row may be edited, the
// word a chosen weapon or clothes level makes, storing it, and a preview that puts a choice on
// the member and takes it back. Rows 0..4 are the weapon slots and row 5 the clothes row; the
// clothes row only ever reaches the clothes accessors.
#include <cstdint>
#include <vector>

#include "tarn/if/IfUtility.h"

class BmMember;

constexpr int32_t kBmIfClothesRow = 5;

// The row `slot` (0..5) of a character's equipment page may be edited: the clothes row, or a
// weapon slot whose weapon the character's class may use, of a type below 24, in the slot its
// type fits (types 18..23 slot 1, other types slot 0).
bool BmIfCanEditSlot(const BmMember& member, int32_t slot);

// One row of the weapon choice list: a weapon at a level with stock, and how much of that stock
// the army's members do not carry (at least 0; a row can be chosen while it is 1 or more).
struct BmIfChoice {
    int32_t number;
    int32_t level;
    int32_t stock;
    int32_t free;
    bool operator==(const BmIfChoice&) const = default;
};

// The choices for a character's weapon slot, in weapon number order and level 0..9: weapons
// 0..376 present and not hidden (record word 3 clear) that fit the slot as above, at each level
// whose stock is at least 1. `out` is emptied first.
void BmIfWeaponChoices(const BmMember& member, int32_t slot, std::vector<BmIfChoice>& out);

// The clothes choices of a character, in clothes number order and level 0..9: clothes 0..11
// present and not hidden (record word 2 clear) that its job may wear, at each level whose
// stock is at least 1, with the stock that the army's characters do not wear. `out` is
// emptied first.
void BmIfClothesChoices(const BmMember& member, std::vector<BmIfChoice>& out);

// Whether the character wears clothes.
bool BmIfHasClothes(const BmMember& member);

// Stores a choice word (IfUtility::MakeWeaponId) in the edited row: a weapon slot that holds a
// weapon takes the word (refused, with error 663, when the member may not equip it); the clothes
// row becomes the clothes word when the character has clothes. Returns whether anything was stored.
bool BmIfStoreChoice(BmMember& member, int32_t slot, int32_t word);

// Puts a choice on the member for as long as it lives, then restores the row's word.
class BmIfChoicePreview {
  public:
    BmIfChoicePreview(BmMember& member, int32_t slot, int32_t word);
    ~BmIfChoicePreview();
    BmIfChoicePreview(const BmIfChoicePreview&) = delete;
    BmIfChoicePreview& operator=(const BmIfChoicePreview&) = delete;

  private:
    BmMember& member_;
    int32_t slot_;
    bool weapon_ = false, clothes_ = false;
    int32_t saved_ = -1;
};
