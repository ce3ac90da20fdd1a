#pragma once
// ViewControl: the control of a view-kind screen: one main layout instance (optionally laid
// out on a part of a second, carrying instance), further instances and sub-panels riding on
// its parts, and one button answer. It opens with the open animation, waits for the button
// its answer mode accepts (or for its time limit), shows the answered animation, and closes
// on request.
// Module of the screen framework; it uses the layout instances, layout parts, the pad input
// and the menus' sounds.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class CHeap;
class QlvTextureSet;
class DrawObjectQlvBase;
class Font;
class AttachedDrawable;
class LayoutPart;
class PadInput;
class QlvPart;

class ViewControl {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kFlagConsume = 0x1;
    static constexpr uint32_t kFlagOwnAnimation = 0x2;
    static constexpr uint32_t kFlagTimeLimit = 0x4;
    static constexpr uint32_t kFlagStartSkips = 0x8;
    static constexpr uint32_t kFlagSilent = 0x10;
    enum Step : int32_t {
        kWaiting = 0,
        kClosing = 1,
        kAnswered = 2,
        kClosed = 3,
        kOpening = 4,
        kShowingAnswer = 5
    };

    ViewControl() = default;
    virtual ~ViewControl();

    // The main instance of the item, in its opening animation; none without an item.
    DrawObjectQlvBase* Create(const uint8_t* item, const QlvTextureSet* resource, PadInput* pad,
                              uint32_t flags, int32_t mode, CHeap* heap);
    DrawObjectQlvBase* CreatePartsInstance(const uint8_t* item, const QlvTextureSet* resource,
                                           int32_t partId);
    void SetPartsRoot(int32_t partId);
    void AllocPartSlots(int32_t n);
    // A slot at the main instance's part, with the item's instance when one is given. None (and
    // a log line) past the capacity or without the part.
    DrawObjectQlvBase* AddPartInstance(int32_t partId, const uint8_t* item,
                                       const QlvTextureSet* resource, int32_t animationId);
    QlvPart* AddPartSlot(int32_t partId);
    void PlayPartAnimation(int32_t k, int32_t animationId);
    // A slot's instance hidden (neither updated nor drawn) or shown again.
    void SetPartSlotHidden(int32_t k, int32_t hidden);
    int32_t IsPartSlotHidden(int32_t k) const;
    // Slot k shows a new instance of the item in the animation, or nothing without an item.
    DrawObjectQlvBase* SetPartSlotItem(int32_t k, const uint8_t* item,
                                       const QlvTextureSet* resource, int32_t animationId);
    // The animation of slot k's instance; -1 for an empty slot or none.
    int32_t PartSlotAnimation(int32_t k) const;
    void DestroyPartInstances();
    void AllocSubParts(int32_t n);
    // A sub-panel at the main instance's part; false (and a log line) past the capacity.
    bool AddSubPart(int32_t partId, LayoutPart* part);
    bool AddSubPartSlot(int32_t partId);
    void SetSubPart(int32_t k, LayoutPart* part);
    void SetSubPartOffset(int32_t k, const float point[2]);
    QlvPart* FindPart(int32_t partId) const;
    // Attachment slots on the main instance, for text boxes and attached objects.
    void AllocAttachSlots(int32_t n);
    void AllocTextBoxes(int32_t n);
    // A text box spanning parts a and b: a font for `maxChars` characters with the text and
    // alignment, drawn at part a. False (and a log line) past a capacity or without a part.
    bool AddTextBox(int32_t partA, int32_t partB, const char16_t* text, int32_t align,
                    int32_t maxChars);
    bool AddEmptyTextBox(int32_t partA, int32_t partB, int32_t align, int32_t maxChars) {
        return AddTextBox(partA, partB, nullptr, align, maxChars);
    }
    void SetText(int32_t k, const char16_t* text);
    void SetTextBoxFontSize(int32_t k, int32_t size);
    const Font* TextBoxFont(int32_t k) const;
    void AllocAttachedObjects(int32_t n);
    // The caller's object drawn at the part (not owned); false past a capacity.
    bool AttachObject(int32_t partId, AttachedDrawable* object);

    // One frame; writes the answer as it stood on entry; 1 when a step completed.
    int32_t Tick(int32_t* answerOut);
    void Submit();
    void SetLayer(uint8_t layer);
    // Open animation again: states 1, answer -1, step 4, time limit 90.
    void Open();
    // Waiting again after an answer: states 0, answer -1, step 0.
    void Reopen();
    void Close();
    void Release();

    int32_t GetStep() const { return step; }
    int32_t GetAnswer() const { return answer; }
    int32_t GetTimeLimit() const { return timeLimit; }

  private:
    struct PartSlot {
        QlvPart* part;
        DrawObjectQlvBase* instance;
        int32_t hidden;
    };
    struct TextBox;
    struct SubPart {
        int32_t state;
        QlvPart* part;
        LayoutPart* layoutPart;
        float x, y;
    };
    void SetAllStates(int32_t state);
    bool AnimationTick(bool waiting);
    bool TestAnswer(int32_t* value, int32_t* sound) const;
    void Sound(int32_t effect) const;
    DrawObjectQlvBase* NewInstance(const uint8_t* item, const QlvTextureSet* resource);

    DrawObjectQlvBase* main_ = nullptr;
    DrawObjectQlvBase* parts_ = nullptr;
    QlvPart* partsRoot_ = nullptr;
    int32_t mode_ = 0;
    int32_t step = kOpening;
    int32_t answer = -1;
    PartSlot* slots_ = nullptr;
    int32_t slotCount_ = 0;
    int32_t slotCapacity_ = 0;
    bool TakeAttachSlot(int32_t* slot);
    TextBox* textBoxes_ = nullptr;
    int32_t textBoxCapacity_ = 0;
    int32_t textBoxCount_ = 0;
    AttachedDrawable** attached_ = nullptr;
    int32_t attachedCapacity_ = 0;
    int32_t attachedCount_ = 0;
    int32_t nextAttach_ = 0;
    int32_t attachCapacity_ = 0;
    SubPart* subParts_ = nullptr;
    int32_t subPartCapacity_ = 0;
    int32_t subPartCount_ = 0;
    PadInput* pad_ = nullptr;
    uint32_t flags_ = 0;
    uint8_t layer_ = 0;
    int32_t timeLimit = 90;
    CHeap* heap_ = nullptr;
};
