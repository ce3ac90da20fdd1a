/*
 * Keeps each row's text, style and default state in one constant table, which the static lookups
 * and the hook after building both read.
 */
#include "standard/menu/club/TrainingMenus.h"

namespace {

struct Row {
    int32_t text;
    int32_t style;
    bool enabled;
};
constexpr Row kRows[TrainingTopMenu::kRows] = {{86, 1, true}, {82, 0, true}, {81, 0, true},
                                               {83, 0, true}, {84, 0, true}, {85, 1, false}};

const Row& RowOf(int32_t row) {
    // An index outside the table takes the nearest end: -1 reads row 0 and 9 reads row 5.
    return kRows[row < 0 ? 0 : (row >= TrainingTopMenu::kRows ? TrainingTopMenu::kRows - 1 : row)];
}

}  // namespace

int32_t TrainingTopMenu::RowText(int32_t row) {
    return RowOf(row).text;
}

int32_t TrainingTopMenu::RowStyleOf(int32_t row) {
    return RowOf(row).style;
}

bool TrainingTopMenu::EnabledByDefault(int32_t row) {
    return RowOf(row).enabled;
}

void TrainingTopMenu::SetRows(const bool enabled[kRows]) {
    for (int32_t r = 0; r < kRows; ++r) {
        SetRowValue(r, enabled[r] ? 0 : 1);
    }
}

// With this table just row 5 is written; SetRows writes all six.
void TrainingTopMenu::AfterBuild() {
    for (int32_t r = 0; r < kRows; ++r) {
        if (!EnabledByDefault(r)) {
            SetRowValue(r, 1);
        }
    }
}
