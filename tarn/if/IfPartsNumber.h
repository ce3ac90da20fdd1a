#pragma once
// The number parts (kind 4): an integer checked against a range and split into decimal
// digits, shown through digit cells (the base), glyph quads cut from a digit strip, or a
// reveal that counts the glyphs in one by one with a sound. IfCounter is the reveal's clock.
#include <cstdint>

#include "tarn/if/IfParts.h"

class SvObject;

// Format flags.
constexpr int32_t kIfNumZeroPad = 0x1;
constexpr int32_t kIfNumLeft = 0x2;
constexpr int32_t kIfNumPair = 0x4;
constexpr int32_t kIfNumAltSeparator = 0x8;
constexpr int32_t kIfNumRangeMark = 0x10;
constexpr int32_t kIfNumRangeMarkShort = 0x20;
constexpr int32_t kIfNumOverflow = 0x40;
constexpr int32_t kIfNumAnchor = 0x80;
constexpr int32_t kIfNumPlus = 0x100;

class IfPartsNumber : public IfParts {
  public:
    static constexpr int kMaxDigits = 32;

    // `texture`: a texture surface or a texture object.
    IfPartsNumber(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindNumber, sprite, texture) {}

    // The value (the base's user value slots): the base shows it through its digit cells.
    void SetUserValue(int32_t value) override;
    int32_t GetUserValue() override { return value_; }
    void SetValue(int32_t value) { SetUserValue(value); }
    int32_t GetValue() { return GetUserValue(); }

    virtual void SetVisibleGlyphs(int32_t) {}
    virtual int32_t GetVisibleGlyphs() { return 0; }
    virtual void StartCounter() {}
    virtual void StopCounter() {}
    virtual void FinishCounter() {}
    virtual void SetCounterInterval(float) {}
    virtual void SetSecondValue(int32_t) {}
    virtual int32_t GetSecondValue() { return 0; }
    virtual void SetFormat(int32_t digits, int32_t minimum, int32_t maximum, int32_t flags);
    // The layout's form: the format and the digit cells' scene.
    void SetFormat(int32_t digits, int32_t minimum, int32_t maximum, int32_t flags, int32_t scene) {
        scene_ = scene;
        SetFormat(digits, minimum, maximum, flags);
    }

    void SetDigitEntry(int32_t index, int32_t code) {
        if (index >= 0 && index < kMaxDigits) {
            digits_[index] = code;
            if (index >= digitEntries_)
                digitEntries_ = index + 1;
        }
    }
    int32_t GetDigitEntry(int32_t index) const {
        return index >= 0 && index < kMaxDigits ? digits_[index] : 0;
    }
    int32_t GetDigitCount() const { return digitEntries_; }
    // 0 count, 1 minimum, 2 maximum, 3 flags, 4 scene.
    int32_t GetFormat(int i) const {
        const int32_t f[5] = {count_, minimum_, maximum_, numFlags_, scene_};
        return i >= 0 && i < 5 ? f[i] : 0;
    }
    bool InRange(int32_t v) const { return v >= minimum_ && v <= maximum_; }

  protected:
    int32_t value_ = 0;
    int32_t count_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    int32_t numFlags_ = 0;
    int32_t scene_ = 0;

  private:
    int32_t digits_[kMaxDigits] = {};
    int32_t digitEntries_ = 0;
};

// The digit cell (kind 1) of the printed number: its digit printed with the debug font, or
// "*" while blank (flag 0x10).
class IfPartsDigit : public IfParts {
  public:
    IfPartsDigit(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindDigit, sprite, texture) {}
    void SetUserValue(int32_t digit) override { digit_ = digit; }
    int32_t GetUserValue() override { return digit_; }
    void Draw(const SvVector* colour, float alpha) override;

  private:
    int32_t digit_ = 0;
};

// The number shown through digit cells it makes for its format.
class IfPartsPrintNumber : public IfPartsNumber {
  public:
    using IfPartsNumber::IfPartsNumber;
    // Makes `digits` cells (id + 1000, units last on the right) and stores the format.
    void SetFormat(int32_t digits, int32_t minimum, int32_t maximum, int32_t flags) override;
    using IfPartsNumber::SetFormat;
};

// The reveal clock: while running, elapsed time grows by the frame step; past the interval
// the count grows by one with sound effect 700001, up to the target.
class IfCounter {
  public:
    static constexpr uint32_t kRunning = 0x1;
    static constexpr uint32_t kFinished = 0x2;
    // 1 when the count grew.
    int Step();
    void Start() { state_ |= kRunning; }
    void Stop() { state_ &= ~kRunning; }
    void Reset() {
        state_ = 0;
        count_ = 0;
        elapsed_ = 0.0f;
    }
    void Finish() {
        state_ = (state_ & ~kRunning) | kFinished;
        count_ = target_;
    }
    bool IsRunning() const { return (state_ & kRunning) != 0; }
    bool IsFinished() const { return (state_ & kFinished) != 0; }
    void SetTarget(int32_t n) { target_ = n; }
    void SetInterval(float seconds) { interval_ = seconds; }
    int32_t GetCount() const { return count_; }
    int32_t GetTarget() const { return target_; }

  private:
    uint32_t state_ = 0;
    int32_t target_ = 0x7FFFFFFF;
    float interval_ = 0.0f;
    int32_t count_ = 0;
    float elapsed_ = 0.0f;
};

// Digits as quads cut from a horizontal strip of glyph cells the part's width and height:
// 0-9 digits, 10 overflow, 11 separator, 12/13 the out-of-range mark, 14 the short mark and
// alternative separator, 15 plus, 16 minus.
class IfPartsGlyphNumber : public IfPartsNumber {
  public:
    IfPartsGlyphNumber(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsGlyphNumber() override;
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void Draw(const SvVector* colour, float alpha) override;
    void SetUserValue(int32_t value) override;
    void SetVisibleGlyphs(int32_t n) override { visible_ = n; }
    int32_t GetVisibleGlyphs() override { return visible_; }
    void SetSecondValue(int32_t v) override {
        second_ = v;
        secondSet_ = 1;
    }
    int32_t GetSecondValue() override { return second_; }
    void SetFormat(int32_t digits, int32_t minimum, int32_t maximum, int32_t flags) override;
    using IfPartsNumber::SetFormat;
    virtual void MakeGlyphQuad(int32_t glyph, int32_t quad, float x, float y);

    int32_t GetQuadCount() const { return quads_; }
    const SvTexturedVertex* GetVertices() const { return vertices_; }

  protected:
    // The base placement after the anchor shift (the count number skips the anchor).
    void place(const SvVector* parentWorldPosition, int32_t parentWorldAngle) {
        IfPartsNumber::UpdateTransform(parentWorldPosition, parentWorldAngle);
    }

  private:
    void zeroQuad(int32_t quad);
    void reportRange();
    SvTexturedVertex* vertices_ = nullptr;
    int32_t quads_ = 0;
    const SvObject* texture_ = nullptr;
    int32_t visible_ = 0;
    float anchor_[2] = {};
    int32_t second_ = 0;
    int32_t secondSet_ = 0;
};

// The glyph number revealed one character at a time; message 9 when all are shown.
class IfPartsCountNumber : public IfPartsGlyphNumber {
  public:
    using IfPartsGlyphNumber::IfPartsGlyphNumber;
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void SetUserValue(int32_t value) override;
    // A running count keeps the part in the transform walk's updates.
    void StartCounter() override {
        counter_.Start();
        SetFlag(kIfTicking);
    }
    void StopCounter() override {
        counter_.Stop();
        ClearFlag(kIfTicking);
    }
    void FinishCounter() override;
    void SetCounterInterval(float seconds) override { counter_.SetInterval(seconds); }
    const IfCounter& GetCounter() const { return counter_; }

  private:
    IfCounter counter_;
};

class VokTextBox;

// The number as a line of font text: "-" out of range, "Error" for more than 20 digits, the
// digits (and "/" with the maximum for a pair) otherwise; placed by the layout anchor rule.
class IfPartsFontNumber : public IfPartsNumber {
  public:
    static constexpr int32_t kMaxFontDigits = 20;
    IfPartsFontNumber(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsFontNumber() override;
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void Draw(const SvVector* colour, float alpha) override;
    void SetUserValue(int32_t value) override;
    VokTextBox* GetTextObject() const { return text_; }
    // The text last written (for the debug tools and tests).
    const char* GetText() const { return shown_; }

  private:
    void show(const char* text);
    VokTextBox* text_ = nullptr;
    float anchor_[2] = {};
    // Value digits, "/", maximum digits and the sign, bounded.
    char shown_[2 * kMaxFontDigits + 4] = {};
};

// The shift of the layout anchor rule for a content of w x h: the code is the part's locator
// key, or its parent's when its own is 0; top bytes '0'..'9' pick one of nine anchors.
void IfAnchorShift(const IfParts* part, float w, float h, float* dx, float* dy);
// Moves the part by the anchor shift, taking the previous one (`applied`) off first.
void IfApplyAnchor(IfParts* part, float w, float h, float applied[2]);
