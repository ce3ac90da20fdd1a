#pragma once
// The list with a scroll bar (kind 14): it builds its own list group and scroll bar through
// the factory; children a layout gives it go into its list.
#include <cstdint>

#include "tarn/if/IfParts.h"

class IfPartsFactory;
class IfPartsListGroup;
class IfPartsScrollBar;

class IfPartsScrollList : public IfParts {
  public:
    IfPartsScrollList(int16_t id, IfProduct* owner, SvSprite* sprite, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindScrollList, sprite, texture) {}
    // Makes the list (factory slot 4) and the scroll bar (slot 11) and attaches both; 0 when
    // either is missing.
    int CreateParts(IfPartsFactory* factory);
    void SetRowHeight(int32_t height) { rowHeight_ = height; }
    int32_t GetRowHeight() const { return rowHeight_; }
    IfPartsListGroup* GetList() const { return list_; }
    IfPartsScrollBar* GetScrollBar() const { return bar_; }

  private:
    IfPartsListGroup* list_ = nullptr;
    IfPartsScrollBar* bar_ = nullptr;
    int32_t rowHeight_ = 0;
};
