/*
 * Shows integers in several ways: through child digit cells, as textured quads cut from a glyph
 * strip, as such quads revealed over time, or as a line of font text. SetFormat stores the digit
 * count, range and flags and prepares cells or quads; SetUserValue then depends on them, so the
 * format has to come first. SetUserValue builds the picture, UpdateTransform handles anchoring or
 * the reveal, and Draw puts out what was built. Cells and quads are numbered from the units
 * upwards, whereas font text is written from the most significant digit.
 */
#include "tarn/if/IfPartsNumber.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfSound.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/vok/VokGraphics.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqHeap.h"

namespace {

// Four vertices of 24 bytes each: u, v, colour, x, y and z.
constexpr int32_t kQuadBytes = 96;
constexpr int32_t kRevealSound = 700001;
constexpr int32_t kMsgCountFinished = 9;

// Decimal digits of |v| (at least 1).
int32_t digitCount(int64_t v) {
    // The 64-bit parameter lets even the lowest 32-bit value be negated without overflow.
    if (v < 0)
        v = -v;
    int32_t n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Digit i (0 the units) of |v|.
int32_t digitAt(int64_t v, int32_t i) {
    if (v < 0)
        v = -v;
    // Drops i digits from the right: 4072 with i = 1 becomes 407, and 407 % 10 gives 7.
    for (; i > 0; --i)
        v /= 10;
    return int32_t(v % 10);
}

}  // namespace

// ---- Anchor rule ----

void IfAnchorShift(const IfParts* part, float w, float h, float* dx, float* dy) {
    *dx = *dy = 0.0f;
    // The parent's key is consulted when the part's own is 0; a non-zero key that names no anchor
    // gives no shift.
    int32_t code = part->GetLocatorKey();
    if (code == 0)
        if (const IfParts* parent = part->GetParentParts())
            code = parent->GetLocatorKey();
    const uint32_t u = uint32_t(code);
    if (u < 0x30000000u || u >= 0x3A000000u)
        return;
    // The remainder by 3 picks the column and the quotient the row. For '5', 5 % 3 = 2 shifts by
    // the full width and 5 / 3 = 1 by half the height, so a 60 x 20 content moves by (-60, -10).
    // '9' gives row 3 and column 0, hence no shift.
    const int32_t c = int32_t(u >> 24) - '0';
    if (c % 3 == 1)
        *dx = -w / 2.0f;
    else if (c % 3 == 2)
        *dx = -w;
    if (c / 3 == 1)
        *dy = -h / 2.0f;
    else if (c / 3 == 2)
        *dy = -h;
}

void IfApplyAnchor(IfParts* part, float w, float h, float applied[2]) {
    float dx, dy;
    IfAnchorShift(part, w, h, &dx, &dy);
    // Moving by the difference lets this run on every update without drifting. If -60 was applied
    // and the content shrinks so that dx is -40, the part moves by +20; unchanged content moves it
    // by 0.
    part->MoveBy(dx - applied[0], dy - applied[1]);
    applied[0] = dx;
    applied[1] = dy;
    part->SetFlag(kIfDirty);
}

// ---- IfPartsNumber ----

void IfPartsNumber::SetFormat(int32_t digits, int32_t minimum, int32_t maximum, int32_t flags) {
    count_ = digits;
    minimum_ = minimum;
    maximum_ = maximum;
    numFlags_ = flags;
}

void IfPartsNumber::SetUserValue(int32_t value) {
    value_ = value;
    const bool in = InRange(value);
    int32_t v = value;
    int32_t i = 0;
    // Walks the child ring with the units in the first cell. For 42 in a three-digit format, the
    // cells get 2, 4 and 0, so leading zeros show here. Cells past the count, or all of them when
    // the value is out of range, are blanked with flag 0x10.
    for (IfNodeList::Cell* c = GetChildren().GetHead(); c; c = c->next, ++i) {
        IfParts* cell = c->item ? c->item->AsParts() : nullptr;
        if (cell) {
            if (in && i < count_) {
                cell->ClearFlag(0x10);
                cell->SetUserValue(v % 10);
                v /= 10;
            } else {
                cell->SetFlag(0x10);
            }
        }
        // The list is circular, so reaching the head again ends the walk; the null test alone
        // would not.
        if (c->next == GetChildren().GetHead())
            break;
    }
}

// ---- Digit cells ----

void IfPartsDigit::Draw(const SvVector*, float) {
    const SvVector& at = GetWorldPosition();
    if (HasFlag(0x10))
        SvPrint(at.x, at.y, "*");
    else
        SvPrint(at.x, at.y, "%d", int(digit_));
}

void IfPartsPrintNumber::SetFormat(int32_t digits, int32_t minimum, int32_t maximum,
                                   int32_t flags) {
    // The clamped count is also what gets stored, so later loops over count_ stay within
    // kMaxDigits.
    const int32_t count = digits < 0 ? 0 : digits > kMaxDigits ? kMaxDigits : digits;
    const int32_t step = int32_t(GetWidth());
    SvSpriteObject* s = GetSprite();
    for (int32_t i = 0; i < count; ++i) {
        auto* cell = new (std::nothrow) IfPartsDigit(
            int16_t(GetId() + 1000), GetOwner(), s ? s->sprite : nullptr, s ? s->texture : nullptr);
        if (!cell)
            break;
        cell->Attach(this, 0, 0);
        // The units cell is made first and sits rightmost: three digits at a step of 16 land at
        // 32, 16 and 0.
        cell->SetPosition(float((count - i - 1) * step), 0.0f, 0.0f);
        // Includes the blank flag 0x10, so a cell prints "*" until a value in range clears it.
        cell->SetFlag(0x810);
        // The five-argument SetFormat stores scene_ before calling this one, so the cells can read
        // it here.
        cell->SetAnimation(scene_);
    }
    IfPartsNumber::SetFormat(count, minimum, maximum, flags);
}

// ---- IfCounter ----

int IfCounter::Step() {
    if (!IsRunning())
        return 0;
    elapsed_ += IfFrameTime();
    // The time must exceed the interval, not just reach it.
    if (elapsed_ <= interval_)
        return 0;
    // Time beyond the interval is dropped rather than carried over, so a long frame still reveals
    // a single glyph.
    elapsed_ = 0.0f;
    ++count_;
    IfPlaySe(kRevealSound);
    // Finish stops the clock and pins the count to the target, which the owner then sees through
    // IsFinished.
    if (count_ >= target_)
        Finish();
    return 1;
}

// ---- IfPartsGlyphNumber ----

IfPartsGlyphNumber::IfPartsGlyphNumber(int16_t id, IfProduct* owner, SvSprite* sprite,
                                       SvObject* texture)
    : IfPartsNumber(id, owner, sprite, texture), texture_(texture) {}

IfPartsGlyphNumber::~IfPartsGlyphNumber() {
    if (vertices_)
        YqFree(vertices_);
}

void IfPartsGlyphNumber::SetFormat(int32_t digits, int32_t minimum, int32_t maximum,
                                   int32_t flags) {
    // A repeated call replaces the vertex buffer owned by this part. Clearing the pointer and quad
    // count first keeps the other methods harmless if the new allocation fails or no quads are
    // needed.
    if (vertices_)
        YqFree(vertices_);
    vertices_ = nullptr;
    quads_ = 0;
    const int32_t count = digits < 0 ? 0 : digits > kMaxDigits ? kMaxDigits : digits;
    // A pair needs both numbers and a separator, and the plus flag adds one quad: three digits
    // with both flags take 2 * 3 + 1 + 1 = 8 quads.
    int32_t quads = (flags & kIfNumPair) ? 2 * count + 1 : count;
    if (flags & kIfNumPlus)
        ++quads;
    if (quads > 0) {
        vertices_ = static_cast<SvTexturedVertex*>(YqAlloc(uint32_t(quads * kQuadBytes)));
        if (vertices_) {
            std::memset(vertices_, 0, size_t(quads) * kQuadBytes);
            quads_ = quads;
        }
    }
    // All quads start visible; the counting number lowers this as its reveal runs.
    visible_ = quads_;
    IfPartsNumber::SetFormat(count, minimum, maximum, flags);
}

void IfPartsGlyphNumber::zeroQuad(int32_t quad) {
    if (vertices_ && quad >= 0 && quad < quads_)
        std::memset(&vertices_[quad * 4], 0, kQuadBytes);
}

void IfPartsGlyphNumber::MakeGlyphQuad(int32_t glyph, int32_t quad, float x, float y) {
    if (!vertices_ || quad < 0 || quad >= quads_)
        return;
    const float w = float(int32_t(GetWidth())), h = float(int32_t(GetHeight()));
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    float tw = 0.0f, th = 0.0f;
    if (texture_ && SvTextureLookup(texture_, 0, &image, &clut) && image) {
        tw = float(SvTexImageGetWidth(image));
        th = float(SvTexImageGetHeight(image));
    }
    // Glyphs lie side by side from the left edge of the texture. With 16-wide cells on a 256-wide
    // image, glyph 3 spans 48 / 256 = 0.1875 to 64 / 256 = 0.25. Without an image size the
    // coordinates are 0.
    const float u0 = tw > 0.0f ? float(glyph) * w / tw : 0.0f;
    const float u1 = tw > 0.0f ? float(glyph + 1) * w / tw : 0.0f;
    const float v1 = th > 0.0f ? h / th : 0.0f;
    SvTexturedVertex* q = &vertices_[quad * 4];
    // Rebuilding a quad keeps its colour; Draw writes the current colour into every vertex anyway.
    const uint32_t c = q[0].colour;
    q[0] = {u0, 0.0f, c, x, y, 0.0f};
    q[1] = {u1, 0.0f, c, x + w, y, 0.0f};
    q[2] = {u0, v1, c, x, y + h, 0.0f};
    q[3] = {u1, v1, c, x + w, y + h, 0.0f};
}

void IfPartsGlyphNumber::reportRange() {
    ErrorDialogPrintf(12000, "IF: Digit is out of range");
}

// Rebuilds the quads for a new value. A second value set through SetSecondValue is merely stored
// there, so it appears with the next call of this method.
void IfPartsGlyphNumber::SetUserValue(int32_t value) {
    value_ = value;
    const float w = float(int32_t(GetWidth()));
    const bool left = (numFlags_ & kIfNumLeft) != 0;
    if (!InRange(value)) {
        // The out-of-range flags have a fixed priority: overflow glyphs, then the two-glyph mark,
        // then the short mark. With none of them set, an error is reported and the old quads stay.
        if (numFlags_ & kIfNumOverflow) {
            for (int32_t i = 0; i < count_; ++i)
                MakeGlyphQuad(10, i, w * float(count_ - i - 1), 0.0f);
        } else if (numFlags_ & kIfNumRangeMark) {
            for (int32_t q = 0; q < quads_; ++q)
                zeroQuad(q);
            if (quads_ >= 2) {
                const float x = left ? 0.0f : w * float(quads_ - 2);
                MakeGlyphQuad(12, 0, x, 0.0f);
                MakeGlyphQuad(13, 1, x + w, 0.0f);
            }
        } else if (numFlags_ & kIfNumRangeMarkShort) {
            for (int32_t q = 0; q < quads_; ++q)
                zeroQuad(q);
            MakeGlyphQuad(14, 0, left ? 0.0f : w * float(quads_ - 1), 0.0f);
        } else {
            reportRange();
        }
        return;
    }
    // Until a second value has been set, a pair shows the maximum.
    const int64_t second = secondSet_ ? second_ : maximum_;
    int64_t v = value;
    // With the range mark flag a negative value in range is shown by its digits, without a minus.
    if (!(numFlags_ & kIfNumRangeMark) && v < 0)
        v = -v;
    const int32_t digits = digitCount(v);
    const int32_t secondDigits = digitCount(second);
    if (digits > count_) {
        reportRange();
        return;
    }
    const bool pad = (numFlags_ & kIfNumZeroPad) != 0;
    const bool pair = (numFlags_ & kIfNumPair) != 0;
    for (int32_t q = 0; q < quads_; ++q)
        zeroQuad(q);  // no glyph of a longer earlier value stays behind
    // Quad 0 holds the units. For a three-digit pair, value quads 0..2 lie at 2w, w and 0, the
    // separator is quad 3 at 3w, and second-value quads 4..6 lie at 6w, 5w and 4w. Left alignment
    // moves just the value's digits, so that its leading one starts at 0.
    for (int32_t i = 0; i < count_; ++i) {
        if (i < digits || pad)
            MakeGlyphQuad(digitAt(v, i), i,
                          left ? w * float(digits - 1 - i) : w * float(count_ - 1 - i), 0.0f);
        if (pair && (i < secondDigits || pad))
            MakeGlyphQuad(digitAt(second, i), count_ + 1 + i, w * float(2 * count_ - i), 0.0f);
    }
    int32_t sign = -1;
    if (value_ < 0 && !(numFlags_ & kIfNumRangeMark))
        sign = 16;
    else if (value_ > 0 && (numFlags_ & kIfNumPlus))
        sign = 15;
    if (sign >= 0) {
        // The sign's quad must exist and must not be the separator's.
        if (digits >= quads_ || (pair && digits == count_))
            reportRange();
        else
            MakeGlyphQuad(sign, digits, w * float(count_ - digits - 1), 0.0f);
    }
    if (pair)
        MakeGlyphQuad((numFlags_ & kIfNumAltSeparator) ? 14 : 11, count_, w * float(count_), 0.0f);
}

void IfPartsGlyphNumber::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    // The anchor treats the visible glyph count times the cell width as the content width, so
    // changing the visible count moves an anchored number.
    if (numFlags_ & kIfNumAnchor)
        IfApplyAnchor(this, float(visible_) * float(int32_t(GetWidth())),
                      float(int32_t(GetHeight())), anchor_);
    place(parent, parentAngle);
}

void IfPartsGlyphNumber::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    if (!vertices_)
        return;
    const uint32_t c = IfEffectiveColour(GetColour(), 1.0f, 1.0f, colour, alpha);
    // Colours are refreshed for the whole buffer at draw time, since part colour and alpha can
    // change without a new value.
    for (int32_t i = 0; i < quads_ * 4; ++i)
        vertices_[i].colour = c;
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!texture_ || !SvTextureLookup(texture_, 0, &image, &clut) || !image)
        return;
    // The drawn count is limited by the format, the visible glyphs and the allocated quads. As
    // quads start with the units, a partial count shows the lowest digits first.
    int32_t drawn = (numFlags_ & kIfNumPair) ? 2 * count_ + 1 : count_;
    if (visible_ < drawn)
        drawn = visible_;
    if (drawn > quads_)
        drawn = quads_;
    if (drawn > 0)
        DrawTexturedQuads(vertices_, drawn * 4, image, clut);
}

// ---- IfPartsCountNumber ----

void IfPartsCountNumber::SetUserValue(int32_t value) {
    IfPartsGlyphNumber::SetUserValue(value);
    const int32_t v = GetUserValue();
    // One step per character: -42 has two digits and a sign, so the target is 3.
    counter_.SetTarget(digitCount(v) + (v < 0 ? 1 : 0));
}

// Reached when the reveal ends, or called directly to skip to the end. State and visible glyphs
// are settled before the message goes out, so a receiver sees the finished number.
void IfPartsCountNumber::FinishCounter() {
    counter_.Finish();
    ClearFlag(kIfTicking);
    SetVisibleGlyphs(counter_.GetCount());
    IfMessage m(kMsgCountFinished);
    Notify(&m);
}

void IfPartsCountNumber::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    if (counter_.IsRunning()) {
        // Step may finish the counter and clear its running bit, so the next update skips this
        // block.
        counter_.Step();
        SetVisibleGlyphs(counter_.GetCount());
        // Told once, on the step that reached the target.
        if (counter_.IsFinished())
            FinishCounter();
    }
    place(parent, parentAngle);
}

// ---- IfPartsFontNumber ----

namespace {

// Up to `count` decimal digits of |v|, most significant first, stopping after the last
// non-zero digit unless zero-padded (at least one digit); answers the characters written.
int32_t fontDigits(int64_t v, int32_t count, bool pad, char* out) {
    if (v < 0)
        v = -v;
    char rev[IfPartsFontNumber::kMaxFontDigits];
    int32_t n = 0;
    // The do-while writes one digit even for 0. Digits are collected from the units and then
    // reversed: 7 with a count of 3 and padding is gathered as "700" and comes out as "007".
    do {
        rev[n++] = char('0' + v % 10);
        v /= 10;
    } while (n < count && (pad || v != 0));
    for (int32_t i = 0; i < n; ++i)
        out[i] = rev[n - 1 - i];
    return n;
}

}  // namespace

IfPartsFontNumber::IfPartsFontNumber(int16_t id, IfProduct* owner, SvSprite* sprite,
                                     SvObject* texture)
    : IfPartsNumber(id, owner, sprite, texture) {
    // The allocation may fail, so the methods here test text_ before using it; the destructor
    // frees it.
    text_ = new (std::nothrow) VokTextBox(int32_t(sizeof(shown_)), 1);
}

IfPartsFontNumber::~IfPartsFontNumber() {
    delete text_;
}

void IfPartsFontNumber::show(const char* text) {
    // The text is kept even without a text box, so GetText still answers.
    std::snprintf(shown_, sizeof(shown_), "%s", text);
    if (text_)
        text_->Print(shown_);
}

void IfPartsFontNumber::SetUserValue(int32_t value) {
    if (text_) {
        text_->Clear();
        text_->size = float(int32_t(GetWidth()));
        text_->SetColour(GetColour());
    }
    value_ = value;
    if (!InRange(value)) {
        show("-");
        return;
    }
    // This part uses the base format, which does not clamp the count, so the check protects
    // fontDigits' 20-character buffer.
    if (count_ > kMaxFontDigits) {
        show("Error");
        return;
    }
    const bool pad = (numFlags_ & kIfNumZeroPad) != 0;
    // The longest text fits: a sign, 20 digits, "/", 20 digits and the terminator make 43 of the
    // 44 characters. As an example, -42 paired with a maximum of 100 in three digits gives
    // "-42/100".
    char buf[sizeof(shown_)];
    int32_t n = 0;
    if (value < 0)
        buf[n++] = '-';
    n += fontDigits(value, count_, pad, buf + n);
    if (numFlags_ & kIfNumPair) {
        buf[n++] = '/';
        n += fontDigits(maximum_, count_, pad, buf + n);
    }
    buf[n] = '\0';
    show(buf);
}

void IfPartsFontNumber::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    // The measured text size can change with each value, so the anchor is applied again before the
    // base places the part.
    if (text_)
        IfApplyAnchor(this, text_->GetWidth(), text_->GetHeight(), anchor_);
    IfPartsNumber::UpdateTransform(parent, parentAngle);
}

void IfPartsFontNumber::Draw(const SvVector*, float) {
    IfDrawTextObject(this, text_);
}
