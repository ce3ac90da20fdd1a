#pragma once
// DigitPart: one digit of an animated number entry. Its frame instance carries the digit as a
// part modifier of one of its parts (the part's picture is the shown digit at every update);
// its digit instance shows the digit picture under two optional colour modifiers. A change
// away from the reference digit plays the frame's change animation and marks the digit
// changed. Number-entry screens keep an array of them, one per decimal digit.
// GameAfterPartModifier: a part modifier with an embedded colour modifier that it hands to one
// item of a target instance; GameAfterSlotModifier applies its embedded modifier (a colour) to
// the part it is bound to.
// Module of the match menus; it uses the layout instances of the screen framework.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/QlvPartModifiers.h"

class CHeap;
class DrawObjectQlvBase;
class MenuScreen;
class QlvPart;
class QlvTextureSet;

class DigitPart : public PartModifier {
  public:
    DECLARE_HEAP_ALLOCATED
    // Frame animation played when the instances are made.
    static constexpr int32_t kFrameOpenAnimation = 0x10001;

    struct Items {
        const uint8_t* digitItem;
        const QlvTextureSet* digitResource;
        const uint8_t* frameItem;
        const QlvTextureSet* frameResource;
        int32_t hookItem;  // the frame part that takes the shown digit
        int32_t animations[4];
        int32_t colourParts[2];  // digit parts of the two colour modifiers, -1 none
    };

    DigitPart() = default;
    DigitPart(const DigitPart&) = delete;
    DigitPart& operator=(const DigitPart&) = delete;
    ~DigitPart() override { Release(); }

    void SetHeap(CHeap* heap) { heap_ = heap; }
    // Makes both instances on the heap; each takes the sort order of its anchor part. False
    // when either item makes no instance (nothing is kept).
    bool Create(MenuScreen* owner, const QlvPart* digitAnchor, const QlvPart* frameAnchor,
                const Items& items);
    void Release();
    void Update();
    void SetLayer(int32_t layer);
    void Reset(int32_t digit);
    void SetDigitUp(int32_t digit) { SetDigit(digit, animations_[0]); }
    void SetDigitDown(int32_t digit) { SetDigit(digit, animations_[1]); }
    void SetReferenceDigit(int32_t digit) { reference_ = digit; }
    void SetShownDigit(int32_t digit) { shown_ = digit; }
    void SetDigitVisible(bool visible) { digitVisible_ = visible ? 1 : 0; }
    QlvPartColorModifier& ColourModifier(int32_t i) { return colour_[i & 1]; }
    // The shown digit into the part's picture.
    void Apply(QlvPart* part) override;

    int32_t Shown() const { return shown_; }
    int32_t Target() const { return target_; }
    int32_t Reference() const { return reference_; }
    int32_t Changed() const { return changed_; }
    int32_t Animation(int32_t i) const { return animations_[i & 3]; }
    DrawObjectQlvBase* Frame() const { return frame_; }
    DrawObjectQlvBase* Digit() const { return digit_; }
    MenuScreen* Owner() const { return owner_; }

  private:
    void SetDigit(int32_t digit, int32_t animation);

    int32_t shown_ = 0;
    int32_t changed_ = 0;
    int32_t digitVisible_ = 1;
    MenuScreen* owner_ = nullptr;
    const QlvPart* digitAnchor_ = nullptr;
    const QlvPart* frameAnchor_ = nullptr;
    DrawObjectQlvBase* frame_ = nullptr;
    DrawObjectQlvBase* digit_ = nullptr;
    int32_t target_ = 0;
    int32_t reference_ = 0;
    int32_t animations_[4] = {-1, -1, -1, -1};
    QlvPartColorModifier colour_[2];
    CHeap* heap_ = nullptr;
};

class GameAfterPartModifier : public PartModifier {
  public:
    explicit GameAfterPartModifier(int32_t item = -1) : item_(item) {}
    void SetItem(int32_t item) { item_ = item; }
    QlvPartColorModifier& Colour() { return colour_; }
    void Apply(QlvPart*) override {}
    // The embedded colour modifier onto the stored item of the target.
    void Attach(DrawObjectQlvBase* target);

  private:
    QlvPartColorModifier colour_;
    int32_t item_;
};

class GameAfterSlotModifier : public PartModifier {
  public:
    explicit GameAfterSlotModifier(PartModifier* embedded = nullptr) : embedded_(embedded) {}
    void SetEmbedded(PartModifier* embedded) { embedded_ = embedded; }
    // The embedded modifier's property (the colour) onto the part.
    void Apply(QlvPart* part) override;

  private:
    PartModifier* embedded_;
};
