#pragma once
// The list with a scroll bar (kind 14): it builds its own list group and scroll bar through
// the factory and owns them (their messages come to it first), keeping the bar's position and
// the list's top in step; children a layout gives it go into its list.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsRelay.h"
#include "tarn/if/IfProduct.h"

class IfPartsFactory;
class IfPartsRowList;
class IfPartsScrollBar;

class IfPartsScrollList : public IfParts {
  public:
    IfPartsScrollList(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindScrollList, sprite, texture), relay_(this) {}
    // Its children go while their owner still lives.
    ~IfPartsScrollList() override { DeleteChildren(); }
    // Makes the list (factory slot 4) and the scroll bar (slot 11), attaches both and focuses
    // the list; 0 when either is missing.
    int CreateParts(IfPartsFactory* factory);
    int Update() override;
    // The messages of its list and scroll bar.
    int OnMessage(IfParts* sender, IfMessage* message);
    void AddEntry(IfParts* child);
    // The value is the list's (its selected entry); 0 without a list.
    void SetUserValue(int32_t value) override;
    int32_t GetUserValue() override;
    // Handed on to the scroll bar, when there is one: its orientation (1 vertical, any other
    // value 0) and minimum.
    void SetBarOrientation(int32_t orientation);
    void SetBarMinimum(int32_t minimum);
    // 6 focuses the list, 11 the scroll bar.
    void FocusPart(int32_t code);
    void SetRowHeight(int32_t height) { rowHeight_ = height; }
    int32_t GetRowHeight() const { return rowHeight_; }
    IfPartsRowList* GetList() const { return list_; }
    IfPartsScrollBar* GetScrollBar() const { return bar_; }
    // The owner its list and scroll bar report to.
    IfProduct* GetRelay() { return &relay_; }

  private:
    IfPartsRelay<IfPartsScrollList> relay_;
    IfPartsRowList* list_ = nullptr;
    IfPartsScrollBar* bar_ = nullptr;
    int32_t rowHeight_ = 0;
};

// The scrolling list with a list area of its own size: the scroll bar stands 10 wide at the
// list's right edge and is as high as the list.
class IfPartsSizedScrollList : public IfPartsScrollList {
  public:
    using IfPartsScrollList::IfPartsScrollList;
    void SetListWidth(float w);
    void SetListHeight(float h);
    float GetListWidth() const { return listW_; }
    float GetListHeight() const { return listH_; }

  private:
    float listW_ = 0.0f;
    float listH_ = 0.0f;
};
