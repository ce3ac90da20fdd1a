#pragma once
// PanelPart: the general layout part of fixed panels: one main layout instance following the
// cursor state (or playing a fixed animation), sub-layouts riding on its parts (following ones
// play once and hold, the others loop), and text boxes spanning two of its parts.
// AnimPanelPart adds starting and watching the sub-layouts' own animations.
// Module of the screen framework; it uses the layout instances and fonts.
#include <cstdint>

#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlTextBoxSet.h"
#include "standard/ui/LayoutPart.h"

class CHeap;
class QlvTextureSet;
class DrawObjectQlvBase;
class Font;
class QlvPart;

class PanelPart : public LayoutPart {
  public:
    PanelPart() = default;
    ~PanelPart() override;

    DrawObjectQlvBase* Create(const uint8_t* item, const QlvTextureSet* resource, CHeap* heap);
    void Release();
    void PlayAnimation(int32_t id);
    void AllocAttachSlots(int32_t n);
    void AllocSubParts(int32_t n);
    // A following sub-layout at the part (none without an item); none (and a log line) past
    // the capacity.
    DrawObjectQlvBase* AddSubPart(int32_t partId, const uint8_t* item,
                                  const QlvTextureSet* resource);
    QlvPart* AddSubPartSlot(int32_t partId);
    // A slot without instance at the part of that name; the part, or none without it.
    QlvPart* AddSubPartSlotNamed(const char* partName);
    DrawObjectQlvBase* ReplaceSubPart(int32_t k, const uint8_t* item,
                                      const QlvTextureSet* resource);
    DrawObjectQlvBase* ReplaceSubPartAndPlay(int32_t k, const uint8_t* item,
                                             const QlvTextureSet* resource, int32_t animationId);
    // ReplaceSubPart, then the named animation from frame 0, no longer following.
    DrawObjectQlvBase* ReplaceSubPartAndPlayNamed(int32_t k, const uint8_t* item,
                                                  const QlvTextureSet* resource,
                                                  const char* animationName);
    void PlaySubPartAnimation(int32_t k, int32_t animationId);
    // Sub-part k's instance; none for an empty sub-part or outside them.
    const DrawObjectQlvBase* SubPartInstance(int32_t k) const;
    void AllocTextBoxes(int32_t n);
    // False (and a log line) past a capacity, without a main instance or its parts.
    bool AddTextBox(int32_t partA, int32_t partB, const char16_t* text, int32_t align,
                    int32_t maxChars, int32_t fontSize);
    bool AddEmptyTextBox(int32_t partA, int32_t partB, int32_t align, int32_t maxChars,
                         int32_t fontSize) {
        return AddTextBox(partA, partB, nullptr, align, maxChars, fontSize);
    }
    void SetText(int32_t k, const char16_t* text);
    const Font* TextBoxFont(int32_t k) const;

    void SetState(int32_t state, int32_t alternate) override;
    void Draw() override;
    bool Update(int32_t delay) override;
    void SetPriority(uint8_t priority) override;
    void SetLayer(uint8_t layer) override;
    void Restart() override;
    void Submit() override;
    int32_t GetTag() const override { return 0; }
    virtual void SetOrder(uint8_t order);

    DrawObjectQlvBase* Main() const { return main_; }
    int32_t GetState() const { return state_; }

    int32_t visible = 1;

  protected:
    struct SubPart {
        int32_t follow;
        QlvPart* anchor;
        DrawObjectQlvBase* instance;
        int32_t done;
    };
    SubPart* SubPartAt(int32_t k) const {
        return k >= 0 && k < subPartCount_ ? &subParts_[k] : nullptr;
    }
    int32_t mainDone_ = 0;

  private:
    QlvPart* AddSubPartSlotAt(QlvPart* anchor);
    DrawObjectQlvBase* NewInstance(const uint8_t* item, const QlvTextureSet* resource) const;
    CHeap* Heap() const;

    int32_t follow_ = 1;
    DrawObjectQlvBase* main_ = nullptr;
    int32_t state_ = 0;
    SubPart* subParts_ = nullptr;
    int32_t subPartCount_ = 0;
    int32_t subPartCapacity_ = 0;
    ControlTextBoxSet textBoxes_;
    ControlAttachSlots attachSlots_;
    int32_t lastAlternate_ = 0;
    CHeap* heap_ = nullptr;
};

class AnimPanelPart : public PanelPart {
  public:
    virtual void StartSubPartAnimation(int32_t k, int32_t animationId);
    virtual int32_t IsSubPartDone(int32_t k) const;
    virtual int32_t IsDone() const { return mainDone_; }
};
