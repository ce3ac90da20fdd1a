#pragma once
// The pages of the month-end and annual reports: the first page with the club's headline
// figures, the income and expense summary by finance group, the six breakdown pages, the club's
// competition results (month and year) and the two report menus. Each page takes its figures
// as one parameter record before its start and lays them out as text boxes on its layouts of
// pack 205 ("top", "syushi" and "clubres"); only the club result pages read a season figure
// themselves (the current month record's attendance).
// Module of the event and report menus; it uses the screen framework, the text formatters, the
// system message tables and the competition master table.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvPartModifiers.h"

// The head of the season date the reports copy (its first three words).
using ReportDate = SeasonDate;
ReportDate ReportDateNow();
// The own club's name.
const char16_t* ReportClubName();

struct ReportTopParams {
    const char16_t* clubName;
    ReportDate date;
    int32_t income;
    int32_t expenses;
    int32_t supporters;
    int32_t supporterChange;
    int32_t attendance;
    int32_t attendanceChange;  // 0: no change to show
    int32_t standing1;         // competition id, 0 none
    int32_t rank1;
    int32_t standing2;
    int32_t rank2;
};

struct SyushiSummaryParams {
    int32_t groups[8];
    int32_t balance;
};

// Categories 0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 17, 16, 18, 19, 20, 21.
struct SyushiDetailParams {
    int32_t amounts[20];
};
// The detail record of a finance breakdown in that order.
SyushiDetailParams SyushiDetailFrom(const FinanceDetail& detail);

struct ClubResultParams {
    ReportDate date;
    MonthFinanceBlock block;
    int32_t leagueKind;
};

struct ClubResultYearEntry {
    int32_t competition;
    uint8_t stage;
    uint8_t extra;
    uint8_t pad[2];
};

struct ClubResultYearParams {
    ReportDate date;
    int32_t leagueKind;
    int32_t counts[3];
    const ClubResultYearEntry* entries;  // 24 entries, zero-filled, filled from the front
};

// The club's season so far from the current history record: the date, its division, the
// division row's counts (bytes 2 + 3, 5, 4) and, into `list` (24 entries, cleared first), every
// competition with a result that is not a stage of a listed parent. Returns the entry count.
int32_t BuildClubResultYear(ClubResultYearParams& p, ClubResultYearEntry* list);

// One text box as laid out: its two parts, alignment, capacity and text.
struct ReportTextBox {
    int32_t partA = -1;
    int32_t partB = -1;
    int32_t align = 0;
    int32_t chars = 0;
    char16_t text[72] = {};
};

// The text boxes a page added, kept for the page's own record.
class ReportTextBoxes {
  public:
    static constexpr int32_t kMax = 48;
    void Clear() { count_ = 0; }
    ReportTextBox* Add(int32_t a, int32_t b, int32_t align, int32_t chars, const char16_t* text);
    int32_t Count() const { return count_; }
    const ReportTextBox* At(int32_t k) const { return k >= 0 && k < count_ ? &boxes_[k] : nullptr; }
    // The box whose first part is `partA`; null when none was added there.
    const ReportTextBox* AtPart(int32_t partA) const;

  private:
    ReportTextBox boxes_[kMax];
    int32_t count_ = 0;
};

class ReportTopScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 205;
    ReportTopScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~ReportTopScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    // 0 month, 1 year; before the start.
    void SetVariant(const int32_t* variant) { variant_ = *variant != 0 ? 1 : 0; }
    void SetParams(const ReportTopParams* params) { params_ = *params; }
    int32_t Variant() const { return variant_; }
    const ReportTextBoxes& Boxes() const { return boxes_; }
    // Entry k of the variant's 24-entry item table.
    static int32_t Item(int32_t variant, int32_t k);

  private:
    void Box(int32_t k, int32_t align, int32_t chars, const char16_t* text);
    ScreenLayoutPack pack_;
    ReportTopParams params_{};
    int32_t variant_ = 0;
    ReportTextBoxes boxes_;
};

class SyushiSummaryScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 205;
    static constexpr int32_t kCells = 8;
    static constexpr int32_t kLeave = 8;
    SyushiSummaryScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~SyushiSummaryScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    // Copies the record and sets the balance colour at once.
    void SetParams(const SyushiSummaryParams* params);
    const ReportTextBoxes& Boxes() const { return boxes_; }
    // The balance colour, red 152, 38, 38 when negative, else black (0..255, alpha 255).
    const float* BalanceColour() const { return colour_; }

  private:
    ScreenLayoutPack pack_;
    SyushiSummaryParams params_{};
    ReportTextBoxes boxes_;
    ListPart cells_[kCells];
    QlvPartColorModifier balance_;
    float colour_[4] = {0, 0, 0, 255};
};

class SyushiDetailScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 205;
    ~SyushiDetailScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    int32_t ConfirmAnswer(int32_t) override { return 1; }

    void SetParams(const SyushiDetailParams* params) { params_ = *params; }
    int32_t RowCount() const { return desc_.rows; }
    int32_t TitleText() const { return desc_.title; }
    // Row label and amount by index; an index beyond the count reads the last row.
    int32_t RowLabel(int32_t i) const;
    int32_t RowAmount(int32_t i) const;
    const ReportTextBoxes& Boxes() const { return boxes_; }

    struct Desc {
        bool longPage;
        int32_t rows;
        int32_t title;
        int32_t labels[5];
        int32_t categories[5];  // finance categories
    };

  protected:
    SyushiDetailScreen(TaskBase* owner, int32_t id, CHeap* heap, const Desc& desc)
        : MenuViewScreen(owner, id, heap), desc_(desc) {}

  private:
    int32_t Clamped(int32_t i) const { return i < 0 ? 0 : i >= desc_.rows ? desc_.rows - 1 : i; }
    Desc desc_;
    ScreenLayoutPack pack_;
    SyushiDetailParams params_{};
    ReportTextBoxes boxes_;
};

#define REPORT_DETAIL_PAGE(Name)                            \
    class Name : public SyushiDetailScreen {                \
      public:                                               \
        static const Desc kDesc;                            \
        Name(TaskBase* owner, int32_t id, CHeap* heap)      \
            : SyushiDetailScreen(owner, id, heap, kDesc) {} \
    }
REPORT_DETAIL_PAGE(SyushiDetailScreen1);
REPORT_DETAIL_PAGE(SyushiDetailScreen2);
REPORT_DETAIL_PAGE(SyushiDetailScreen3);
REPORT_DETAIL_PAGE(SyushiDetailScreen4);
REPORT_DETAIL_PAGE(SyushiDetailScreen5);
REPORT_DETAIL_PAGE(SyushiDetailScreen6);
#undef REPORT_DETAIL_PAGE

// What both club result pages show of one competition.
struct ClubResultRow {
    int32_t competition;
    int32_t kind;
    int32_t stage;
    int32_t extra;
    int32_t count;
};

class ClubResultScreenBase : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 205;
    static constexpr int32_t kRowsShown = 7;
    ~ClubResultScreenBase() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    int32_t RowCount() const { return rowCount_; }
    const ClubResultRow& Row(int32_t i) const { return rows_[i < 0 || i >= 8 ? 0 : i]; }
    const int32_t* Counts() const { return counts_; }
    const ReportTextBoxes& Boxes() const { return boxes_; }

  protected:
    ClubResultScreenBase(TaskBase* owner, int32_t id, CHeap* heap, int32_t childPart, int32_t boxes)
        : MenuViewScreen(owner, id, heap), childPart_(childPart), boxCount_(boxes) {}
    // The count rule of both pages: the divisions show the month record's attendance.
    static int32_t CountOf(int32_t competition);
    static int32_t KindOf(int32_t competition);

    ReportDate date_{};
    int32_t leagueKind_ = 0;
    int32_t counts_[3] = {};
    // Eight rows read (the month page's finance block holds eight entries), seven shown.
    ClubResultRow rows_[8] = {};
    int32_t rowCount_ = 0;

  private:
    int32_t childPart_;
    int32_t boxCount_;
    ScreenLayoutPack pack_;
    ReportTextBoxes boxes_;
};

class ClubResultScreen : public ClubResultScreenBase {
  public:
    ClubResultScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : ClubResultScreenBase(owner, id, heap, 1, 27) {}
    void SetParams(const ClubResultParams* params);
};

class ClubResultYearScreen : public ClubResultScreenBase {
  public:
    ClubResultYearScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : ClubResultScreenBase(owner, id, heap, 2, 26) {}
    void SetParams(const ClubResultYearParams* params);
};

// The report menus: a header and four rows of system message table 3 on the common menu
// layout; a row index beyond 3 reads row 3.
class ReportMenuScreen : public CmnMenuScreen {
  public:
    int32_t RowText(int32_t row) const { return rows_[row < 0 ? 0 : row > 3 ? 3 : row]; }

  protected:
    ReportMenuScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t header,
                     const int32_t (&rows)[4])
        : CmnMenuScreen(owner, id, heap), header_(header), rows_(rows) {}
    int32_t HeaderTextId() override { return header_; }
    int32_t RowCount() override { return 4; }
    int32_t RowTextId(int32_t row) override { return RowText(row); }
    int32_t RowStyle(int32_t) override { return 1; }
    uint32_t ListFlags() override { return 2; }

  private:
    int32_t header_;
    const int32_t (&rows_)[4];
};

class MonthendMenuScreen : public ReportMenuScreen {
  public:
    // Header 117, rows 118, 119, 120 and 122 (121 is not used).
    static constexpr int32_t kRows[4] = {118, 119, 120, 122};
    MonthendMenuScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : ReportMenuScreen(owner, id, heap, 117, kRows) {}
};

class NenkanMenuScreen : public ReportMenuScreen {
  public:
    static constexpr int32_t kRows[4] = {313, 314, 315, 316};
    NenkanMenuScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : ReportMenuScreen(owner, id, heap, 312, kRows) {}
};
