#pragma once
// CmnMenuScreenBase: the common menu list screens built from a descriptor of 24 words (the
// layouts, the nine row items, two row styles with their cursor and text items, the header).
// The derived screens give the header text, the rows, their texts and styles through hooks;
// each row carries a value (0..8 rows, 0 until set). CmnMenuScreen and CmnMenuScreen02 are the
// bases on the two descriptors of the common pack.
// Module of the screen framework; it uses the layouts of the common pack (file 155), the list
// control and its list parts, and the common texts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

struct CmnMenuDescriptor {
    const char* layoutName;
    const char* partsName;
    int32_t rowItems[9];
    int32_t rowPart0, cursorAttach0, textA0, textB0;
    int32_t rowPart1, cursorAttach1, textA1, textB1;
    int32_t headerSlot, headerPart, headerTextA, headerTextB;
    int32_t cursorFrame;  // item of the common "cursor" layout, -1 none
};

extern const CmnMenuDescriptor kCmnMenuDescriptor;    // "cmn_menu_layout"
extern const CmnMenuDescriptor kCmnMenuDescriptor02;  // "cmn_menu_02_layout"

class CmnMenuScreenBase : public MenuListScreen {
  public:
    static constexpr int32_t kRows = 9;

    CmnMenuScreenBase(TaskBase* owner, int32_t id, CHeap* heap,
                      const CmnMenuDescriptor& descriptor);
    ~CmnMenuScreenBase() override;

    void AcquireResources() override {}
    void ReleaseResources() override;
    void OnStart() override;

    // Row below 9, else row 0; the row part follows at once while started.
    void SetRowValue(int32_t row, int32_t value);
    int32_t GetRowValue(int32_t row) const { return values_[row < 0 || row >= kRows ? 0 : row]; }
    const CmnMenuDescriptor& Descriptor() const { return descriptor_; }

  protected:
    virtual int32_t HeaderTextId() = 0;
    virtual int32_t RowCount() = 0;
    virtual int32_t RowTextId(int32_t row) = 0;
    virtual int32_t RowStyle(int32_t row) = 0;
    virtual uint32_t ListFlags() { return 1; }
    virtual void AfterBuild() {}

  private:
    const CmnMenuDescriptor& descriptor_;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart header_;
    ListPart rows_[kRows];
    int32_t rowCount_ = 0;
    int32_t values_[kRows] = {};
    bool built_ = false;
};

class CmnMenuScreen : public CmnMenuScreenBase {
  public:
    CmnMenuScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : CmnMenuScreenBase(owner, id, heap, kCmnMenuDescriptor) {}
};

class CmnMenuScreen02 : public CmnMenuScreenBase {
  public:
    CmnMenuScreen02(TaskBase* owner, int32_t id, CHeap* heap)
        : CmnMenuScreenBase(owner, id, heap, kCmnMenuDescriptor02) {}
};
