/*
 * Fills the card page with contract terms, two comments and the style grid. StorePage formats the
 * contract texts and copies the master's values, and RefreshPage turns them into message ids and
 * draws. Box numbers follow the order in which BuildPage adds the boxes.
 */
#include "standard/menu/club/ManagerProfilePage.h"

#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kNoYearsWord = 31;
constexpr int32_t kYearsLabelWord = 47;
constexpr int32_t kSalaryLabelWord = 48;
constexpr int32_t kMessageFont = 3;
constexpr int32_t kGradeCommentBase = 100;
// Text boxes after the four common ones.
enum Text : int32_t { kYearsText = 4, kSalaryText = 5 };

}  // namespace

const CardPageItems kManagerProfileItems = {
    {1, 1, 7, 8, 9, 10, 12, 13, 15, 16, 6, 14, 11, 4, 17, 18, 19, 5}};
const int32_t ManagerProfilePage::kCommentBase[9] = {200, 300, 400, 500, 600, 700, 800, 900, 1000};

ManagerProfilePage::~ManagerProfilePage() {
    ManagerProfilePage::ReleaseOwnResources();
}

void ManagerProfilePage::AcquirePageFiles() {
    comments_ = ScreenAcquireFile(owner, kCommentFile, heap);
    AddResourceWait(comments_);
}

void ManagerProfilePage::ReleaseOwnResources() {
    ScreenReleaseResource(owner, comments_);
    comments_ = nullptr;
    table_ = MessageTable();
}

void ManagerProfilePage::BuildPage() {
    table_ = TableOf(comments_);
    control.AddEmptyTextBox(28, 29, 1, kTextUnits);
    control.SetTextBoxFontSize(kYearsText, kFontSize);
    control.AddEmptyTextBox(32, 33, 1, kTextUnits);
    control.SetTextBoxFontSize(kSalaryText, kFontSize);
    // The two labels become text boxes 6 and 7 because they are added after the years and salary
    // boxes, 4 and 5; the font size calls below depend on that order.
    control.AddTextBox(26, 27, SysMsgTable4Text(kYearsLabelWord), 1, kTextUnits);
    control.SetTextBoxFontSize(6, kFontSize);
    control.AddTextBox(30, 31, SysMsgTable4Text(kSalaryLabelWord), 1, kTextUnits);
    control.SetTextBoxFontSize(7, kFontSize);
    control.AddMessageBox(20, kMessageFont);
    control.AddMessageBox(24, kMessageFont);
    AttachModifier(&grid_, 34, 35);
}

void ManagerProfilePage::StorePage(const StaffEntry& entry, const ManagerMaster* master) {
    const int32_t years = entry.contract_years;
    // Zero or negative years show a word from message table 4 instead of a count.
    if (years > 0) {
        FormatPrefixedCount6(years_, sizeof years_ / sizeof years_[0], years);
    } else {
        const char16_t* word = SysMsgTable4Text(kNoYearsWord);
        size_t n = 0;
        // The copy stops at kTextUnits characters, which leaves the last element of years_ for the
        // terminator; a null word gives an empty text.
        for (; word != nullptr && word[n] != 0 && n < kTextUnits; ++n) {
            years_[n] = word[n];
        }
        years_[n] = 0;
    }
    FormatMoneyOrNone(salary_, sizeof salary_ / sizeof salary_[0], entry.salary);
    // A null master resets all three values, so the last manager's marker and style do not linger.
    cell_ = master != nullptr ? master->zone_cell : 0;
    strength_ = master != nullptr ? master->style_class : 0;
    style_ = master != nullptr ? master->tactic_kind : 0;
}

void ManagerProfilePage::RefreshPage() {
    control.SetText(kYearsText, years_);
    control.SetText(kSalaryText, salary_);
    const int32_t value = TraitCategoryValue(1);
    gradeComment_ = Grade() + kGradeCommentBase;
    // Both parts are clamped, the category value to 0..8 and the style to 0..7. Value 2 with style
    // 3 gives 400 + 3 = 403; value 12 with style 9 gives 1000 + 7 = 1007.
    styleComment_ = kCommentBase[value < 0 ? 0 : (value > 8 ? 8 : value)] +
                    (style_ < 0 ? 0 : (style_ > 7 ? 7 : style_));
    control.SetMessageBoxMessage(0, &table_, gradeComment_, 0);
    control.SetMessageBoxMessage(1, &table_, styleComment_, 0);
    grid_.marker.Set(cell_, strength_);
}
