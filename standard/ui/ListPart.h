#pragma once
// ListPart: the layout part of list entries and of the fixed parts around lists: one layout
// instance whose animation follows the cursor state its owner sets, a cursor layout shown
// while the entry carries the cursor, and sub-layouts riding on parts of the instance that
// follow the state or play a fixed animation. Updated with a start delay, so rows can start
// their animations one after another.
// Module of the screen framework; it uses the layout instances.
#include <cstdint>

#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlMessageBoxSet.h"
#include "standard/ui/ControlTextBoxSet.h"
#include "standard/ui/LayoutPart.h"

class CHeap;
class QlvTextureSet;
class DrawObjectQlvBase;
class Font;
class QlvPart;
class MessageTable;
class MessageTextWindow;

class ListPart : public LayoutPart {
  public:
    ListPart() = default;
    // The owner calls Release first.
    ~ListPart() override = default;

    DrawObjectQlvBase* Create(const uint8_t* item, const QlvTextureSet* resource, CHeap* heap);
    void Release();
    void PlayAnimation(int32_t id);
    void PlayAnimationNamed(const char* name);
    void SetCursorLayout(int32_t partId, const uint8_t* item, const QlvTextureSet* resource);
    void SetCursorLayoutNamed(const char* partName, const uint8_t* item,
                              const QlvTextureSet* resource);
    void AllocSubParts(int32_t n);
    // A following sub-layout at the part; none (and a log line) past the capacity.
    DrawObjectQlvBase* AddSubPart(int32_t partId, const uint8_t* item,
                                  const QlvTextureSet* resource);
    DrawObjectQlvBase* AddSubPartNamed(const char* partName, const uint8_t* item,
                                       const QlvTextureSet* resource);
    DrawObjectQlvBase* AddSubPartWithNumber(int32_t partId, const uint8_t* item,
                                            const QlvTextureSet* resource, int32_t animationId);
    DrawObjectQlvBase* AddSubPartNamedAnimation(int32_t partId, const uint8_t* item,
                                                const QlvTextureSet* resource,
                                                const char* animationName);
    // Sub-part `index` shows another item, playing the animation (not following the part);
    // the caller makes sure no frame in flight still draws the old one.
    DrawObjectQlvBase* ReplaceSubPart(int32_t index, const uint8_t* item,
                                      const QlvTextureSet* resource, int32_t animationId);
    void SetSubPartNumber(int32_t index, int32_t animationId);
    void SetSubPartAnimationNamed(int32_t index, const char* name);
    void SetSubPartEnabled(int32_t index, int32_t flag);
    // Only with the main instance: attachment slots and text boxes spanning two of its parts,
    // laid out at the first draw. False (and a log line) past a capacity or without a part.
    void AllocAttachSlots(int32_t n);
    void AllocTextBoxes(int32_t n);
    bool AddTextBox(int32_t partA, int32_t partB, const char16_t* text, int32_t align,
                    int32_t maxChars, int32_t fontSize);
    bool AddEmptyTextBox(int32_t partA, int32_t partB, int32_t align, int32_t maxChars,
                         int32_t fontSize) {
        return AddTextBox(partA, partB, nullptr, align, maxChars, fontSize);
    }
    bool AddTextBoxNamed(const char* partA, const char* partB, const char16_t* text, int32_t align,
                         int32_t maxChars, int32_t fontSize);
    // A text box showing page `page` of the message at `firstId` (message firstId + page),
    // formatted with its placeholders and cut to `maxChars`.
    bool AddTextBoxMessage(int32_t partA, int32_t partB, const MessageTable* table, int32_t firstId,
                           int32_t page, int32_t align, int32_t maxChars, int32_t fontSize);
    void SetText(int32_t index, const char16_t* text);
    const Font* TextBoxFont(int32_t index) const;
    // Only with the main instance: message boxes at its parts (size index `fontSize`), at the
    // next attach slot; page p of a message shows message first + p. False (and a log line)
    // past a capacity or without the part.
    void AllocMessageBoxes(int32_t n);
    bool AddMessageBox(int32_t partId, int32_t fontSize);
    void SetMessageBoxMessage(int32_t index, const MessageTable* table, int32_t firstId,
                              int32_t page);
    // The style of box `index`'s window: its line-height kind.
    void SetMessageBoxStyle(int32_t index, int32_t style);
    const MessageTextWindow* MessageBoxWindow(int32_t index) const;

    void SetState(int32_t state, int32_t alternate) override;
    void Draw() override;
    bool Update(int32_t delay) override;
    void SetPriority(uint8_t priority) override;
    void SetLayer(uint8_t layer) override;
    void Restart() override;
    void Submit() override;
    int32_t GetTag() const override { return tag; }

    int32_t GetState() const { return state_; }
    // Sub-part `index`'s animation (-1 for none) and whether it has run to its end once.
    int32_t SubPartAnimation(int32_t index) const;
    bool IsSubPartDone(int32_t index) const;
    bool CursorLayoutShown() const { return activeCursor_ != nullptr; }
    DrawObjectQlvBase* Main() const { return main_; }

    int32_t visible = 1;
    int32_t tag = 0;

  private:
    struct SubPart {
        int32_t enabled;
        int32_t follow;
        int32_t state;
        QlvPart* anchor;
        DrawObjectQlvBase* instance;
        int32_t done;
    };
    static bool Accept(int32_t requested, int32_t current);
    static bool AcceptCursor(int32_t requested, int32_t current);
    SubPart* AppendSubPart(QlvPart* anchor, const uint8_t* item, const QlvTextureSet* resource);
    QlvPart* FindPartId(int32_t id) const;
    QlvPart* FindPartNamed(const char* name) const;
    void SetCursorLayoutAt(QlvPart* anchor, const uint8_t* item, const QlvTextureSet* resource);
    // Takes a box between the parts; the caller attaches it at the next attach slot.
    ControlTextBox* AddTextBoxAt(QlvPart* a, QlvPart* b, const char16_t* text, int32_t align,
                                 int32_t maxChars, int32_t fontSize);
    DrawObjectQlvBase* NewInstance(const uint8_t* item, const QlvTextureSet* resource) const;
    CHeap* Heap() const;

    int32_t follow_ = 1;
    DrawObjectQlvBase* main_ = nullptr;
    int32_t state_ = 0;
    QlvPart* cursorAnchor_ = nullptr;
    DrawObjectQlvBase* activeCursor_ = nullptr;
    DrawObjectQlvBase* cursor_ = nullptr;
    int32_t cursorState_ = 0;
    SubPart* subParts_ = nullptr;
    int32_t subPartCount_ = 0;
    int32_t subPartCapacity_ = 0;
    ControlTextBoxSet textBoxes_;
    ControlMessageBoxSet messageBoxes_;
    ControlAttachSlots attachSlots_;
    uint8_t layer_ = 0;
    int32_t lastAlternate_ = 0;
    CHeap* heap_ = nullptr;
};
