/*
 * Shares styles, fonts and effects among text boxes and gets the glyphs they show ready for
 * drawing. Styles are interned: equal ones share a table entry that counts its references and
 * moves between a used and a free list. MarkDirty sets a status bit that lets the next
 * RegisterGlyphs walk the lines in view, prepare their double-byte glyphs and upload the fonts;
 * that in turn sets the bit that lets EndFrame age the fonts once. Without its bit, either call
 * returns at once.
 */
#include "tarn/vok/VokText.h"

#include <cstring>
#include <new>

#include "tarn/framework/KdSystem.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/texture/SvFont.h"
#include "tarn/vok/VokFontBinary.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/VokTextEffect.h"
#include "tarn/vok/VokTextPart.h"
#include "tarn/yq/YqLog.h"

namespace {

VokText* g_text = nullptr;

// Lead bytes of Shift_JIS: 0x82 starts a double-byte character, while 0xB1, in the gap from 0xA0
// to 0xDF, is a character by itself.
bool isLead(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || c >= 0xE0;
}

}  // namespace

float VokFrameTime() {
    const KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

uint16_t VokText::HashStyle(const VokTextStyle& style) {
    uint16_t half[24];
    std::memcpy(half, &style, sizeof half);
    uint32_t h = 0;
    // Order matters in this rolling hash: units 1, 2 give 1 and then 2 + 17 = 19, units 2, 1 give
    // 2 and then 35. Different styles can share a hash, so InternStyle compares the bytes too.
    for (uint16_t v : half)
        h = (v + h * 17u) & 0xffffu;
    return uint16_t(h);
}

VokText::VokText(Task* parent, const void* fontBinary, uint32_t size) : Task(parent) {
    SetTag('V' | 'T' << 8 | 'X' << 16 | uint32_t('M') << 24);
    if (!g_text)
        g_text = this;
    // Zeroing gives entry 0 defined contents even before a style is interned, which matters
    // because bad indexes read it.
    std::memset(static_cast<void*>(styles_), 0, sizeof styles_);
    for (int i = 0; i < kStyleCount; ++i) {
        styles_[i].next = i + 1 < kStyleCount ? &styles_[i + 1] : nullptr;
        styles_[i].prev = i > 0 ? &styles_[i - 1] : nullptr;
    }
    free_ = &styles_[0];
    // Slot 0 is the fallback of GetEffect; SetEffect refuses it, so it stays until the manager
    // ends.
    effects_[0] = new (std::nothrow) VokTextEffectDefault;
    const int ok = LoadFont(0, fontBinary, size);
    // Just one of the two bits is set, so a manager whose font failed still exists and can be told
    // apart by its status.
    SetStatus((GetStatus() & ~(kReady | kFailed)) | (ok ? kReady : kFailed));
}

VokText::~VokText() {
    if (used_)
        YqPrintf("Use List Remain\n");
    // Boxes are not owned, so they are only unlinked. The list is emptied before the fonts go,
    // which keeps UnloadFont from calling into the boxes.
    for (VokTextBox* b = boxes_; b;) {
        VokTextBox* next = b->next;
        b->prev = b->next = nullptr;
        b = next;
    }
    boxes_ = nullptr;
    if (g_text == this)
        g_text = nullptr;
    for (int i = 0; i < kFontSlots; ++i)
        UnloadFont(i);
    for (VokTextEffect*& e : effects_) {
        delete e;
        e = nullptr;
    }
}

VokText* VokText::Create(Task* parent, const void* fontBinary, uint32_t size) {
    return new VokText(parent, fontBinary, size);
}

VokText* VokText::GetInstance() {
    return g_text;
}

int VokText::LoadFont(int slot, const void* fontBinary, uint32_t size) {
    if (slot < 0 || slot >= kFontSlots)
        return 0;
    // The old font goes before the new data is checked, so a failed load leaves the slot empty.
    UnloadFont(slot);
    SvChunkHeader* chunks[5];
    // The size test comes first so that the tag comparison does not read past a shorter block.
    if (!fontBinary || size < 4 || std::memcmp(fontBinary, "SFNT", 4) != 0 ||
        !VokFontBinary::FindFontChunks(fontBinary, size, chunks)) {
        YqPrintf("[FTL] Font binary error.\n");
        return 0;
    }
    auto* font = new (std::nothrow) SvFont(chunks[0], chunks[1], chunks[2], chunks[3], chunks[4]);
    if (!font || !font->IsCreated()) {
        delete font;
        YqPrintf("[FTL] Font Startup Fail.\n");
        return 0;
    }
    font->SetColorIndex(7);
    fonts_[slot] = font;
    return 1;
}

void VokText::UnloadFont(int slot) {
    if (slot < 0 || slot >= kFontSlots || !fonts_[slot])
        return;
    // Boxes drop the sprites they kept with the old font's textures.
    for (VokTextBox* b = boxes_; b; b = b->next) {
        // Done for every box, whichever slot its text uses, and before the font is deleted.
        b->DestroyBuffers();
        if (b->part)
            b->part->DropCache();
    }
    delete fonts_[slot];
    fonts_[slot] = nullptr;
}

SvFont* VokText::GetFont(int slot) const {
    return slot >= 0 && slot < kFontSlots ? fonts_[slot] : nullptr;
}

int VokText::SetEffect(int slot, VokTextEffect* effect) {
    if (slot < 1 || slot >= kEffectSlots)
        return 0;
    // A null effect is accepted and empties the slot, which then answers with the default; a
    // failed allocation in RegisterStandardEffects ends the same way.
    delete effects_[slot];
    effects_[slot] = effect;
    return 1;
}

VokTextEffect* VokText::GetEffect(int kind) const {
    if (kind >= 0 && kind < kEffectSlots && effects_[kind])
        return effects_[kind];
    return effects_[0];
}

void VokText::RegisterStandardEffects() {
    SetEffect(1, new (std::nothrow) VokTextEffectWave);
    SetEffect(2, new (std::nothrow) VokTextEffectShake);
    SetEffect(3, new (std::nothrow) VokTextEffectScale);
    SetEffect(4, new (std::nothrow) VokTextEffectStretch);
    SetEffect(5, new (std::nothrow) VokTextEffectHop);
    SetEffect(6, new (std::nothrow) VokTextEffectType);
    SetEffect(7, new (std::nothrow) VokTextEffectTypeFade);
}

// Each call that returns a table index adds a reference, to be given back with one ReleaseStyle.
int VokText::InternStyle(const VokTextStyle& style) {
    const uint16_t h = HashStyle(style);
    for (StyleEntry* e = used_; e; e = e->next)
        if (e->hash == h && std::memcmp(&e->style, &style, sizeof style) == 0) {
            ++e->refs;
            return int(e - styles_);
        }
    StyleEntry* e = free_;
    if (!e) {
        YqPrintf("Text Info Full\n");
        // ReleaseStyle ignores this index as out of range, so callers can release it like any
        // other.
        return kOverflowStyle;
    }
    free_ = e->next;
    if (free_)
        free_->prev = nullptr;
    e->style = style;
    e->hash = h;
    e->refs = 1;
    e->inUse = 1;
    e->prev = nullptr;
    e->next = used_;
    if (used_)
        used_->prev = e;
    used_ = e;
    return int(e - styles_);
}

void VokText::ReleaseStyle(int index) {
    if (index < 0 || index >= kStyleCount)
        return;
    StyleEntry* e = &styles_[index];
    if (!e->inUse)
        return;
    // Two references drop to one and the entry stays; at zero it moves to the front of the free
    // list and is the next to be reused. Until then its style bytes remain readable.
    if (--e->refs > 0)
        return;
    if (e->prev)
        e->prev->next = e->next;
    else
        used_ = e->next;
    if (e->next)
        e->next->prev = e->prev;
    e->inUse = 0;
    e->refs = 0;
    e->prev = nullptr;
    e->next = free_;
    if (free_)
        free_->prev = e;
    free_ = e;
}

const VokText::StyleEntry& VokText::GetEntry(int index) const {
    return styles_[index >= 0 && index < kStyleCount ? index : 0];
}

const VokTextStyle& VokText::GetStyle(int index) const {
    return GetEntry(index).style;
}

int VokText::UsedStyleCount() const {
    int n = 0;
    for (const StyleEntry* e = used_; e; e = e->next)
        ++n;
    return n;
}

void VokText::MarkDirty() {
    SetStatus(GetStatus() | kGlyphsDirty);
}

void VokText::RegisterGlyphs() {
    if (!(GetStatus() & kGlyphsDirty))
        return;
    // Cleared before the walk, so a MarkDirty raised during it is kept for the next call.
    SetStatus(GetStatus() & ~kGlyphsDirty);
    for (VokTextBox* b = boxes_; b; b = b->next) {
        if ((b->flags & VokTextBox::kNoRegistration) || !b->cells)
            continue;
        const bool vertical = (b->flags & VokTextBox::kVertical) != 0;
        float top = 0.0f;
        bool ended = false;
        for (int l = 0; l < b->lines && !ended; ++l) {
            const VokTextLine& rec = b->lineRecords[l];
            bool shown;
            if (vertical) {
                // Lines run right to left from the box's right edge.
                const float right = b->width - top, left = right - rec.height;
                shown = right > b->scrollX && left < b->scrollX + b->viewWidth;
            } else {
                // A line that just touches the edge is out: top 40 and height 20 against scroll 60
                // fails 60 > 60.
                shown = top + rec.height > b->scrollY && top < b->scrollY + b->viewHeight;
            }
            if (shown) {
                // Lines out of view are not read, so an end code counts only when it lies in a
                // shown line.
                for (int c = 0; c < b->columns; ++c) {
                    const VokTextCell& cell = rec.cells[c];
                    if (cell.code == 0) {
                        ended = true;
                        break;
                    }
                    if (cell.code == 10)
                        break;
                    // A character takes two cells: 0x82 and 0xA0 are prepared as 0x82A0, in the
                    // font of the first cell's style. A lead byte in the last column has no
                    // partner and is passed over.
                    if (isLead(cell.code) && c + 1 < b->columns) {
                        const int slot = GetStyle(cell.style).fontSlot;
                        if (SvFont* f = GetFont(slot))
                            f->PrepareSjis(uint32_t(cell.code) << 8 | rec.cells[c + 1].code);
                        // Skips the second byte, which could otherwise be taken for a lead byte or
                        // a line end.
                        ++c;
                    }
                }
            }
            top += rec.height + rec.spacing;
        }
    }
    // Uploading after all boxes are walked lets one upload per font serve the whole pass.
    for (SvFont* f : fonts_)
        if (f)
            f->Upload();
    SetStatus(GetStatus() | kFontsEndFrame);
}

// Fonts age once per registration pass, not once per call, so frames without a pass leave them as
// they are.
void VokText::EndFrame() {
    if (!(GetStatus() & kFontsEndFrame))
        return;
    SetStatus(GetStatus() & ~kFontsEndFrame);
    for (SvFont* f : fonts_)
        if (f)
            f->Age();
}

float VokText::GlyphAdvance(const VokTextStyle*, uint32_t code, int fontSlot, float size) const {
    const SvFont* f = GetFont(fontSlot);
    if (!f)
        return size;
    const int height = f->asciiHeight ? f->asciiHeight : f->sjisHeight;
    if (height <= 0)
        return size;
    int w;
    // Codes outside 0x20 to 0xFF take the double-byte width, or the ASCII width when the font has
    // none.
    if (code >= 0x20 && code <= 0xFF)
        w = f->GetCharWidth(int(code));
    else
        w = f->sjisWidth ? f->sjisWidth : f->asciiWidth;
    // Scales the font's width to the wanted size: width 12 in a font 24 high at size 16 gives 8.
    // Without a font or a height the advance is the size itself.
    return float(w) * size / float(height);
}

// Expects a box that is not in the list yet, since its old links are overwritten.
void VokText::LinkBox(VokTextBox* box) {
    box->prev = nullptr;
    box->next = boxes_;
    if (boxes_)
        boxes_->prev = box;
    boxes_ = box;
}

void VokText::UnlinkBox(VokTextBox* box) {
    if (box->prev)
        box->prev->next = box->next;
    else if (boxes_ == box)
        boxes_ = box->next;
    if (box->next)
        box->next->prev = box->prev;
    box->prev = box->next = nullptr;
}
