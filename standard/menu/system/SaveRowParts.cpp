/*
 * Gives the save lists their shared row pieces: a two-digit number hung on named parts of a row,
 * and a stored picture turned into a texture plus a texture set that layouts can draw with. A
 * picture passes from the header check to registration and then to binding, and Release undoes
 * this in reverse.
 */
#include "standard/menu/system/SaveRowParts.h"

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/system/SaveImageCheck.h"
#include "standard/sys/Font.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvTextureSet.h"

void SaveRowNumber::Show(ListPart& row, const CommonPackLayout& parts, int32_t digitItem,
                         int32_t number) {
    static const char* const kParts[2] = {"pos_save_num_10", "pos_save_num_01"};
    row.AllocSubParts(2);
    // 7 gives 0 and 7, 50 gives 5 and 0; a hundreds digit would be dropped.
    values[0] = number / 10 % 10;
    values[1] = number % 10;
    DrawObjectQlvBase* main = row.Main();
    for (int32_t d = 0; d < 2; ++d) {
        const QlvPart* anchor = main != nullptr ? main->FindPartByName(kParts[d]) : nullptr;
        // A row layout without this part skips the digit, but Get still reports its value.
        if (anchor == nullptr) {
            continue;
        }
        DrawObjectQlvBase* digit =
            row.AddSubPart(anchor->GetId(), parts.Item(digitItem), parts.Set());
        digits[d].SetPattern(values[d]);
        if (digit != nullptr) {
            digit->SetPartModifierByName("num", &digits[d]);
        }
    }
}

void SaveRowNumber::Get(int32_t* tens, int32_t* units) const {
    *tens = values[0];
    *units = values[1];
}

bool SaveRowImage::Register(const uint8_t* block, uint32_t bytes, bool flat, CHeap* heap) {
    // The header check comes before Register, so a block that fails it never reaches the texture
    // manager.
    if (gTextureManager == nullptr || !SaveImageFits(block, bytes) ||
        gTextureManager->Register(&texture, block, bytes, 4, 1, 0, 0) < 0) {
        return false;
    }
    if (flat && texture.table != nullptr) {
        TextureManager::SetTableTextureMode(texture.table, 0, 0, 0);
    }
    HeapScope scope(heap);
    set = new QlvSingleTexture;
    if (set != nullptr) {
        set->Bind(texture.id, heap);
    }
    return set != nullptr;
}

void SaveRowImage::Release() {
    // The set is bound to the texture's id, so it is destroyed before that texture is
    // unregistered.
    if (set != nullptr) {
        QlvTextureSet::Destroy(set);
        set = nullptr;
    }
    if (texture.id >= 0 && gTextureManager != nullptr) {
        gTextureManager->Unregister(texture.id);
    }
}

void SaveRowPlayNamed(DrawObjectQlvBase* instance, const char* name) {
    if (instance != nullptr) {
        instance->SelectAnimationByName(name);
        // Restarts the animation even when the same one was already selected.
        instance->SetTime(0);
    }
}

const char16_t* SaveRowText(const ListPart& row, int32_t n) {
    const Font* font = row.TextBoxFont(n);
    return font != nullptr ? font->GetText() : nullptr;
}
