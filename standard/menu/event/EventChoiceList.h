#pragma once
// EventChoiceList: the three- and four-choice lists that event scripts open for a question, on
// pack 198 ("layout" and "parts") and the cursor of the common pack 155. The decision is the
// row, 0-based; each row shows one message of the event's message table.
// Module of the event menus; it uses the list screens of the screen framework.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;

class EventChoiceList : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 198;
    static constexpr int32_t kMaxRows = 4;

    // `rows` is 3 or 4.
    EventChoiceList(TaskBase* owner, int32_t id, CHeap* heap, int32_t rows)
        : EventChoiceList(owner, id, heap, rows, kPack) {}
    ~EventChoiceList() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Row 0..rows-1 shows that message of the table (kept for a later start).
    void SetRowText(int32_t row, const MessageTable* table, int32_t messageId);
    int32_t Rows() const { return rows_; }
    // 3 or 4 rows; a started list is laid out again (and then needs opening).
    void SetRows(int32_t rows);
    int32_t RowMessage(int32_t row) const { return row >= 0 && row < rows_ ? ids_[row] : -1; }
    // The row's number mark (120 unless set) and the state it is attached in (0 unless set);
    // kept for a later start.
    void SetRowMark(int32_t row, int32_t mark, int32_t alternate);
    int32_t RowMark(int32_t row) const { return row >= 0 && row < rows_ ? marks_[row] : -1; }
    int32_t RowAlternate(int32_t row) const {
        return row >= 0 && row < rows_ ? alternates_[row] : -1;
    }

  protected:
    // A list on another pack of the same layouts.
    EventChoiceList(TaskBase* owner, int32_t id, CHeap* heap, int32_t rows, int32_t packId);
    // A row's own text in place of its message (null: the message).
    virtual const char16_t* PlainRowText(int32_t /*row*/) const { return nullptr; }
    // Shows the row's own text again.
    void RefreshRow(int32_t row);

  private:
    void Build();
    void ReleaseRows();

    int32_t rows_;
    int32_t packId_;
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart header_;
    ListPart footer_;
    ListPart rowParts_[kMaxRows];
    int32_t made_ = 0;
    bool fixedMade_ = false;
    const MessageTable* tables_[kMaxRows] = {};
    int32_t ids_[kMaxRows] = {-1, -1, -1, -1};
    int32_t marks_[kMaxRows] = {120, 120, 120, 120};
    int32_t alternates_[kMaxRows] = {};
};

class ThreeChoiceList : public EventChoiceList {
  public:
    ThreeChoiceList(TaskBase* owner, int32_t id, CHeap* heap)
        : EventChoiceList(owner, id, heap, 3) {}
};

class FourChoiceList : public EventChoiceList {
  public:
    FourChoiceList(TaskBase* owner, int32_t id, CHeap* heap)
        : EventChoiceList(owner, id, heap, 4) {}
};
