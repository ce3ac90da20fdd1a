#pragma once
// The offer panels of the negotiation on pack 198: the contract offer (contract years, annual
// salary, fee, total salary, total; cell 0 the change entry, 1 the present entry) and the fee
// offer (instalment count, fee, fee per instalment, instalment count, fee, trade player, the
// second-talk flag; cells: change, trade player, present). A negative value shows as an empty
// text; each panel's texts are rebuilt by Refresh, and its values are kept for a later start.
// Module of the event menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"

class FileBase;

class NegotiationPanel : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 198;
    static constexpr int32_t kMaxValues = 7;
    static constexpr int32_t kTextUnits = 33;

    NegotiationPanel(TaskBase* owner, int32_t id, CHeap* heap, int32_t valueCount,
                     const int32_t* initial);
    ~NegotiationPanel() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    void SetValue(int32_t i, int32_t v) {
        if (i >= 0 && i < count_) {
            values_[i] = v;
        }
    }
    int32_t Value(int32_t i) const { return i >= 0 && i < count_ ? values_[i] : -1; }
    // Rebuilds the texts and, once started, shows them.
    void Refresh();
    const char16_t* Text(int32_t box) const {
        return box >= 0 && box < kMaxValues ? texts_[box] : nullptr;
    }

    struct Box {
        int32_t partA, partB, align;
    };
    struct Cell {
        int32_t item, part;
    };

  protected:
    struct Layout {
        int32_t gridItem;
        int32_t excluded;
        const Cell* cells;
        int32_t cellCount;
        const Box* boxes;
        int32_t boxCount;
    };
    virtual const Layout& GetLayout() const = 0;
    // The text of box `box` from the values.
    virtual void Format(int32_t box, char16_t* out) const = 0;
    virtual void AcquireMore() {}
    virtual void ReleaseMore() {}

    int32_t values_[kMaxValues] = {};

  private:
    ScreenLayoutPack pack_;
    int32_t count_;
    bool started_ = false;
    char16_t texts_[kMaxValues][kTextUnits] = {};
};

class ContractOfferPanel : public NegotiationPanel {
  public:
    enum Field : int32_t { kYears = 0, kSalary, kFee, kTotalSalary, kTotal };
    ContractOfferPanel(TaskBase* owner, int32_t id, CHeap* heap);

  protected:
    const Layout& GetLayout() const override;
    void Format(int32_t box, char16_t* out) const override;
};

class FeeOfferPanel : public NegotiationPanel {
  public:
    static constexpr int32_t kTextFile = 313;
    static constexpr int32_t kSecondTalkMessage = 208;
    enum Field : int32_t {
        kInstalments = 0,
        kFee,
        kFeePerInstalment,
        kInstalmentsAgain,
        kFeeAgain,
        kTradePlayer,
        kSecondTalk
    };
    FeeOfferPanel(TaskBase* owner, int32_t id, CHeap* heap);

  protected:
    const Layout& GetLayout() const override;
    void Format(int32_t box, char16_t* out) const override;
    void AcquireMore() override;
    void ReleaseMore() override;

  private:
    FileBase* text_ = nullptr;
};

// The demand prompt (pack 251; its texts from the six message tables of pack 422): a condition
// or a complaint's demand in its message box and a heading in its text box, two cells to
// answer: 0 accepts, 1 declines. Layout 0 takes no cancel; layout 1 no decision by the grid.
class DemandPrompt : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 251;
    static constexpr int32_t kTexts = 422;
    // A complaint's demand: {kind, person, -, -, amount, count, value 6, value 7}.
    struct Report {
        int32_t kind = 0;
        int32_t person = 0;
        int32_t spare[2] = {};
        int32_t amount = 0;
        int32_t count = 0;
        int32_t value6 = 0;
        int32_t value7 = 0;
    };

    DemandPrompt(TaskBase* owner, int32_t id, CHeap* heap, int32_t layout = 0)
        : MenuGridScreen(owner, id, heap), layout_(layout == 1 ? 1 : 0) {}
    ~DemandPrompt() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // Shown again: a decided prompt asks anew.
    void Open() override { ResetDecision(); }

    // {kind, value}: kind 1 shows the value, kinds 5-8 the value x 10 as money (placeholder A 0).
    void ShowCondition(int32_t kind, int32_t value);
    void ShowReport(const Report& report);
    // The shown texts: {table, id} of the heading and of the message box (-1 none).
    int32_t HeadingTable() const { return headingTable_; }
    int32_t HeadingId() const { return headingId_; }
    int32_t MessageSubTable() const { return messageTable_; }
    int32_t MessageId() const { return messageId_; }

  protected:
    // The heading and the message of the tables of pack 422 (-1: that text unchanged).
    void ShowTexts(int32_t headingTable, int32_t headingId, int32_t messageTable,
                   int32_t messageId);

  private:
    MessageTable SubTable(int32_t n) const;
    void Apply();

    int32_t layout_;
    ScreenLayoutPack pack_;
    FileBase* texts_ = nullptr;
    bool started_ = false;
    int32_t headingTable_ = -1, headingId_ = -1;
    int32_t messageTable_ = -1, messageId_ = -1;
    MessageTable shownTable_;
};

// The two tabs of the supporter conference (pack 150): cells on items 124 and 125 of the
// "parts" item 120, moved between with "L_move" and "R_move"; no cancel result (10000).
class ConferenceTabs : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 150;
    using MenuGridScreen::MenuGridScreen;
    ~ConferenceTabs() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
};

// The kind selector of the month-end ranking (pack 147): three rows, each a part of "parts"
// item 9 with text 122 + i of system message table 3 and a number sub-part (item 15, value
// 16 + i), in cells 3 + i with frames 6 + i; the decision is the row; no cancel result (3).
class RankingKindSelector : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 147;
    static constexpr int32_t kRows = 3;
    using MenuGridScreen::MenuGridScreen;
    ~RankingKindSelector() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
    ListPart rows_[kRows];
    bool made_ = false;
};
