/*
 * Builds two views of the supporter report: a panel of four numbers and four messages, and a panel
 * that shows one rating as a pattern. The first acquires a message file besides the base screen's
 * resources, and its OnStart joins that file with the numbers SetReport stored. The rating screen
 * only turns its value into a pattern and hands a modifier to two parts of its panel.
 */
#include "standard/menu/match/GameAfterSupporterScreen.h"

#include "standard/sim/sim_match_money.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

void GameAfterSupporterScreen::AcquireResources() {
    // A pack already held means the work is done. Without this return the file would be acquired
    // again over file_, and ReleaseResources could give back only the last one.
    if (pack_ != nullptr) {
        return;
    }
    GameAfterViewScreen::AcquireResources();
    HeapScope scope(heap);
    file_ = ScreenAcquireFile(owner, kCommentFile, heap);
    if (file_ != nullptr) {
        AddResourceWait(file_);
    }
}

void GameAfterSupporterScreen::ReleaseResources() {
    GameAfterViewScreen::ReleaseResources();
    // The table was built on the file's data, so it is dropped before the file is given back.
    table_ = MessageTable();
    if (file_ != nullptr) {
        ScreenReleaseResource(owner, file_);
        file_ = nullptr;
    }
}

void GameAfterSupporterScreen::SetReport(const SupporterReport& report) {
    attendance_ = sim_attendance_total(report.crowd);
    public_ = report.crowd.public_count;
    change_ = report.evaluation.change;
    supporters_ = report.supporters;
    for (int32_t i = 0; i < 4; ++i) {
        comments_[i] = report.comments[i];
    }
}

void GameAfterSupporterScreen::OnStart() {
    if (!OpenLayouts()) {
        return;
    }
    HeapScope scope(heap);
    if (file_ != nullptr && FileBase::IsLoaded(file_)) {
        table_ = MessageTable(file_->GetData(), static_cast<uint32_t>(file_->GetSize()));
    }
    control.Create(parts_.Item(25), parts_.Set(), Input(), 0, 4, heap);
    control.CreatePartsInstance(main_.Item(2), main_.Set(), 3);
    control.AllocAttachSlots(9);
    control.AllocTextBoxes(4);
    // The order decides the parts: box i uses 36 + 2i and 37 + 2i, so the attendance takes 36 and
    // 37 and the supporter count 42 and 43.
    const int32_t values[4] = {attendance_, public_, change_, supporters_};
    for (int32_t i = 0; i < 4; ++i) {
        char16_t text[16];
        FormatInt(text, 16, values[i]);
        control.AddTextBox(36 + 2 * i, 37 + 2 * i, text, 2, 18);
    }
    control.AllocMessageBoxes(4);
    for (int32_t i = 0; i < 4; ++i) {
        // If the file is absent or not loaded the table is null, and the boxes are added with no
        // table.
        control.AddMessageBoxWithMessage(28 + 2 * i, table_.IsNull() ? nullptr : &table_,
                                         comments_[i], 0, 0);
    }
    control.AllocAttachedObjects(1);
}

int32_t GameAfterRatingScreen::PatternOf(int32_t value) {
    static constexpr int32_t kPatterns[7] = {5, 5, 4, 3, 2, 1, 0};
    return value >= 0 && value <= 6 ? kPatterns[value] : 0;
}

void GameAfterRatingScreen::SetRating(const Rating& rating) {
    kind_ = rating.kind;
    // Only the upper end is limited here: 9 is kept as 6 and gives pattern 0. A negative value is
    // kept, and PatternOf answers 0 for it.
    value_ = rating.value > 6 ? 6 : rating.value;
    pattern_.SetPattern(PatternOf(value_));
}

void GameAfterRatingScreen::OnStart() {
    if (!OpenLayouts()) {
        return;
    }
    HeapScope scope(heap);
    static constexpr int32_t kChildParts[5] = {5, 6, 7, 8, 4};
    // A kind outside 0 to 4 is drawn as kind 0, while Kind() still returns the stored number.
    const int32_t k = kind_ >= 0 && kind_ <= 4 ? kind_ : 0;
    DrawObjectQlvBase* main =
        control.Create(parts_.Item(k == 4 ? 91 : 89), parts_.Set(), Input(), 0, 4, heap);
    control.CreatePartsInstance(main_.Item(2), main_.Set(), kChildParts[k]);
    pattern_.SetPattern(PatternOf(value_));
    if (main != nullptr) {
        // Both parts receive a pointer to the same member, so the modifier has to outlive their
        // use of it. Kind 4 has its own panel item and therefore its own part ids.
        main->SetPartModifierById(k == 4 ? 363 : 361, &pattern_);
        main->SetPartModifierById(k == 4 ? 364 : 362, &pattern_);
    }
}
