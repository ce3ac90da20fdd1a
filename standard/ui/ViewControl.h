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
#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlMessageBoxSet.h"
#include "standard/ui/ControlTextBoxSet.h"

class CHeap;
class QlvTextureSet;
class DrawObjectQlvBase;
class Font;
class AttachedDrawable;
class LayoutPart;
class PadInput;
class QlvPart;
class MessageTable;
class MessageTextWindow;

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
    // The same at the part with that id, or found by name, selecting the named animation
    // (none when the name is null or empty).
    DrawObjectQlvBase* AddPartInstanceNamed(int32_t partId, const uint8_t* item,
                                            const QlvTextureSet* resource,
                                            const char* animationName);
    DrawObjectQlvBase* AddPartInstanceByName(const char* partName, const uint8_t* item,
                                             const QlvTextureSet* resource,
                                             const char* animationName);
    QlvPart* AddPartSlot(int32_t partId);
    QlvPart* AddPartSlotNamed(const char* partName);
    void PlayPartAnimation(int32_t k, int32_t animationId);
    // A slot's instance hidden (neither updated nor drawn) or shown again.
    void SetPartSlotHidden(int32_t k, int32_t hidden);
    int32_t IsPartSlotHidden(int32_t k) const;
    // Slot k's instance destroyed and, with an item, a new one in the animation (selected by
    // id, or by name: none for a null or empty name) at the slot's part; none without an item
    // or outside the slots.
    DrawObjectQlvBase* ReplacePartInstance(int32_t k, const uint8_t* item,
                                           const QlvTextureSet* resource, int32_t animationId);
    DrawObjectQlvBase* ReplacePartInstanceNamed(int32_t k, const uint8_t* item,
                                                const QlvTextureSet* resource,
                                                const char* animationName);
    // ReplacePartInstance.
    DrawObjectQlvBase* SetPartSlotItem(int32_t k, const uint8_t* item,
                                       const QlvTextureSet* resource, int32_t animationId);
    // Slot k rides on the main instance's part of that id (nothing without it).
    void SetPartSlotAnchor(int32_t k, int32_t partId);
    void DestroyPartInstance(int32_t k);
    // The animation of slot k's instance; -1 for an empty slot or none.
    int32_t PartSlotAnimation(int32_t k) const;
    // Slot k's instance; none for an empty slot or outside the slots.
    DrawObjectQlvBase* PartSlotInstance(int32_t k) const {
        return k >= 0 && k < slotCount_ ? slots_[k].instance : nullptr;
    }
    void DestroyPartInstances();
    void AllocSubParts(int32_t n);
    // A sub-panel at the main instance's part; false (and a log line) past the capacity.
    bool AddSubPart(int32_t partId, LayoutPart* part);
    bool AddSubPartSlot(int32_t partId);
    bool AddSubPartSlotNamed(const char* partName);
    void SetSubPartAnchor(int32_t k, int32_t partId);
    void SetSubPart(int32_t k, LayoutPart* part);
    void SetSubPartOffset(int32_t k, const float point[2]);
    // The panel in sub-part slot k; none for an empty slot or outside the slots.
    const LayoutPart* SubPartLayout(int32_t k) const;
    QlvPart* FindPart(int32_t partId) const;
    QlvPart* FindPartNamed(const char* partName) const;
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
    // An empty text box between the parts of those names, drawn at part a.
    bool AddTextBoxNamed(const char* partA, const char* partB, int32_t align, int32_t maxChars);
    void SetText(int32_t k, const char16_t* text);
    void SetTextBoxFontSize(int32_t k, int32_t size);
    // Text box k shows page `page` of the message at `firstId` (message firstId + page),
    // formatted and cut to the box's characters; nothing for a null table.
    void SetTextBoxMessage(int32_t k, const MessageTable* table, int32_t firstId, int32_t page);
    const Font* TextBoxFont(int32_t k) const;
    // Message boxes: a message window at a part (size index `fontSize`), placed there and tinted
    // in the part's text colour each frame. A message is a table and its first message id; page
    // p shows message first + p. False (and a log line) past a capacity or without the part.
    void AllocMessageBoxes(int32_t n);
    bool AddMessageBox(int32_t partId, int32_t fontSize);
    bool AddMessageBoxWithMessage(int32_t partId, const MessageTable* table, int32_t firstId,
                                  int32_t page, int32_t fontSize);
    void SetMessageBoxMessage(int32_t k, const MessageTable* table, int32_t firstId, int32_t page);
    void SetMessageBoxFontSize(int32_t k, int32_t size);
    // The style of box k's window: its line-height kind.
    void SetMessageBoxStyle(int32_t k, int32_t style);
    // The window of box k; none outside the boxes.
    const MessageTextWindow* MessageBoxWindow(int32_t k) const;
    void AllocAttachedObjects(int32_t n);
    // The caller's object drawn at the part (not owned); false past a capacity.
    bool AttachObject(int32_t partId, AttachedDrawable* object);
    bool AttachObjectNamed(const char* partName, AttachedDrawable* object);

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
    DrawObjectQlvBase* Main() const { return main_; }
    int32_t GetAnswer() const { return answer; }
    int32_t GetTimeLimit() const { return timeLimit; }

  private:
    struct PartSlot {
        QlvPart* part;
        DrawObjectQlvBase* instance;
        int32_t hidden;
    };
    bool AddSubPartSlotAt(QlvPart* part);
    bool AttachObjectAt(QlvPart* part, AttachedDrawable* object, int32_t partId,
                        const char* partName);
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
    QlvPart* AddSlotAt(QlvPart* part);
    // Slot k's instance replaced by one of the item (none without it).
    DrawObjectQlvBase* FillSlot(int32_t k, const uint8_t* item, const QlvTextureSet* resource,
                                int32_t animationId, const char* animationName);
    // A null name selects the animation by id.
    DrawObjectQlvBase* AddInstanceAt(QlvPart* anchor, const uint8_t* item,
                                     const QlvTextureSet* resource, int32_t animationId,
                                     const char* animationName);
    ControlTextBox* AddTextBoxAt(QlvPart* a, QlvPart* b, const char16_t* text, int32_t align,
                                 int32_t maxChars, int32_t* slot);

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
    ControlTextBoxSet textBoxes_;
    ControlMessageBoxSet messageBoxes_;
    AttachedDrawable** attached_ = nullptr;
    int32_t attachedCapacity_ = 0;
    int32_t attachedCount_ = 0;
    ControlAttachSlots attachSlots_;
    SubPart* subParts_ = nullptr;
    int32_t subPartCapacity_ = 0;
    int32_t subPartCount_ = 0;
    PadInput* pad_ = nullptr;
    uint32_t flags_ = 0;
    uint8_t layer_ = 0;
    int32_t timeLimit = 90;
    CHeap* heap_ = nullptr;
};
