#pragma once
// The list group (kind 6): one child part per entry, one of them selected, a window of visible
// rows scrolled over the entries with the pad; the owner hears of every selection change
// (message 4). The row list places its rows by a table of row keys.
#include <cstddef>
#include <cstdint>

#include "tarn/if/IfParts.h"

// Pad bits of the lists: previous and next of a vertical and a horizontal list, paging.
constexpr uint32_t kIfPadUp = 0x1;
constexpr uint32_t kIfPadDown = 0x2;
constexpr uint32_t kIfPadPageBack = 0x4;
constexpr uint32_t kIfPadPageForward = 0x8;
constexpr uint32_t kIfPadDecide = 0x20;
constexpr uint32_t kIfPadLeft = 0x400;
constexpr uint32_t kIfPadRight = 0x800;

// Message ids of the lists, buttons and scroll bars.
constexpr int32_t kIfMsgSelection = 4;
constexpr int32_t kIfMsgEntryAdded = 5;
constexpr int32_t kIfMsgEntryRemoved = 6;
constexpr int32_t kIfMsgDecided = 7;
constexpr int32_t kIfMsgScrolled = 8;

class IfPartsGroup : public IfParts {
  public:
    IfPartsGroup(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindListGroup, sprite, texture) {}

    int Update() override;
    // The list's answer to one frame of pad bits (Update reads them from the routed pad).
    int HandleKeys(uint32_t pressed, uint32_t repeat);
    void SetUserValue(int32_t index) override { SetSelected(index); }
    int32_t GetUserValue() override { return selected_; }
    virtual void SetSelected(int32_t index);
    int32_t GetSelected() const { return selected_; }
    virtual int32_t GetEntryCount();
    virtual IfParts* GetEntryPart(int32_t index);
    virtual void Relayout();
    virtual void SetRowKey(int32_t, int32_t) {}
    virtual int32_t GetRowKey(int32_t) const { return 0; }
    // The row step is the part's height.
    void SetRowStep(int32_t height) { SetHeight(float(height)); }
    int32_t GetRowStep() const { return int32_t(GetHeight()); }

    void AddChild(IfParts* child);
    void InsertChild(IfParts* child, int32_t position);
    void RemoveChild(IfParts* child);
    void RemoveChildAt(int32_t index);
    void RemoveAllChildren();

    void SetVisibleRows(int32_t n) { visible_ = n; }
    int32_t GetVisibleRows() const { return visible_; }
    void SetTop(int32_t top) { top_ = top; }
    int32_t GetTop() const { return top_; }
    void SetWrap(int32_t on) { wrap_ = on; }
    void SetPaging(int32_t on) { paging_ = on; }
    void SetOrientation(int32_t o) { orientation_ = o == 1 ? 1 : 0; }
    int32_t GetOrientation() const { return orientation_; }

  protected:
    int32_t selected_ = -1;
    int32_t visible_ = 0;
    int32_t top_ = 0;
    int32_t wrap_ = 0;
    int32_t paging_ = 0;
    int32_t orientation_ = 0;
};

// The list whose rows stand at the positions of a table of 32 row keys.
class IfPartsRowList : public IfPartsGroup {
  public:
    static constexpr int kRows = 32;
    using IfPartsGroup::IfPartsGroup;
    void GetLocatorOffset(SvVector* out, int32_t* locator) override;
    void SetRowKey(int32_t row, int32_t key) override {
        if (row >= 0 && row < kRows)
            rowKeys_[row] = key;
    }
    // 0 for a row outside the table.
    int32_t GetRowKey(int32_t row) const override {
        return row >= 0 && row < kRows ? rowKeys_[row] : 0;
    }
    void SetRowCount(int32_t n) { rowCount_ = n < 0 ? 0 : n > kRows ? kRows : n; }
    int32_t GetRowCount() const { return rowCount_; }

  private:
    int32_t rowKeys_[kRows] = {};
    int32_t rowCount_ = 0;
};

// The list that binds rows of a data array to its fixed set of row parts (its children).
class IfPartsDataList : public IfPartsRowList {
  public:
    using IfPartsRowList::IfPartsRowList;
    ~IfPartsDataList() override;
    void Draw(const SvVector* colour, float alpha) override;
    int32_t GetEntryCount() override { return rows_; }
    IfParts* GetEntryPart(int32_t index) override;
    void Relayout() override;
    // A block of capacity x size zeroed bytes (none for 0); the rows start empty.
    int AllocRows(int32_t capacity, int32_t size);
    // Copies one row of the block's row size; 0 when the block is full.
    int AppendRow(const void* data);
    const uint8_t* GetRow(int32_t r) const {
        return r >= 0 && r < rows_ ? data_ + size_t(r) * size_t(rowSize_) : nullptr;
    }

  private:
    IfParts* rowPart(int32_t i);
    int32_t capacity_ = 0;
    int32_t rows_ = 0;
    int32_t rowSize_ = 0;
    uint8_t* data_ = nullptr;
};

// The gauge base (kind 7): a value out of a maximum; it draws nothing of its own.
class IfPartsGaugeBase : public IfParts {
  public:
    IfPartsGaugeBase(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindGauge, sprite, texture) {}
    void SetUserValue(int32_t v) override { value_ = v; }
    int32_t GetUserValue() override { return value_; }
    void SetMaximum(int32_t m) { maximum_ = m; }
    int32_t GetMaximum() const { return maximum_; }

  protected:
    int32_t value_ = 0;
    int32_t maximum_ = 1;
};

// The bar gauge: a rectangle as wide as the value, in the part's colour word.
class IfPartsGauge : public IfPartsGaugeBase {
  public:
    IfPartsGauge(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsGauge() override;
    void Draw(const SvVector* colour, float alpha) override;
    const SvColouredVertex* GetVertices() const { return vertices_; }

  private:
    SvColouredVertex* vertices_ = nullptr;
};

// The gauge shown by its animation: the value picks the frame of the current motion.
class IfPartsAnimGauge : public IfPartsGaugeBase {
  public:
    using IfPartsGaugeBase::IfPartsGaugeBase;
    void Draw(const SvVector* colour, float alpha) override { DrawSprite(colour, alpha); }
    // The frame becomes value / maximum x the motion's last frame (0 without a scene).
    void SetUserValue(int32_t v) override;
};

// The decide button (kind 8): sound 1, state 6 and message 7 carrying its value.
class IfPartsButton : public IfParts {
  public:
    IfPartsButton(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindButton, sprite, texture) {}
    int Update() override;
    int HandleKeys(uint32_t pressed);
    IfParts* Clone(int16_t idOffset) override;
    IfParts* CreateSameKind(int16_t idOffset) override;
    void SetState(int32_t state) override;
    void SetUserValue(int32_t v) override { value_ = v; }
    int32_t GetUserValue() override { return value_; }
    void SetSilentDecide(int32_t on) { silentDecide_ = on; }

  private:
    int32_t value_ = 0;
    int32_t silentDecide_ = 0;
};

// A decide button that draws nothing (an invisible hit area of a screen).
class IfPartsHiddenButton : public IfPartsButton {
  public:
    IfPartsHiddenButton(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~IfPartsHiddenButton() override;
    void Draw(const SvVector*, float) override {}

  private:
    void* block_ = nullptr;  // 64 bytes, zeroed
};
