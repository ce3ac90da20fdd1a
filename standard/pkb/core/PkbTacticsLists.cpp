/*
 * Serves a constant table of effect codes by row number; rows 1 to 10 hold one code each, the
 * others none.
 */
#include "standard/pkb/core/PkbTacticsLists.h"

namespace {

// Rows 1..5 follow tactic setting 2, rows 6..10 setting 1.
constexpr PkbTacticsEffectRow kEffectRows[PkbTacticsLists::kRows] = {
    {0, 0, {-1, -1, -1}},  {1, 1, {160, -1, -1}}, {2, 1, {161, -1, -1}},  {3, 1, {162, -1, -1}},
    {4, 1, {163, -1, -1}}, {5, 1, {164, -1, -1}}, {6, 1, {165, -1, -1}},  {7, 1, {166, -1, -1}},
    {8, 1, {167, -1, -1}}, {9, 1, {168, -1, -1}}, {10, 1, {169, -1, -1}}, {11, 0, {-1, -1, -1}},
    {12, 0, {-1, -1, -1}}, {13, 0, {-1, -1, -1}},
};

}  // namespace

const PkbTacticsEffectRow* PkbTacticsLists::GetRow(int32_t r) {
    // Only the low byte counts, read as signed: 258 gives row 2, while 255 becomes -1 and gives
    // null.
    const int32_t row = static_cast<int8_t>(r);
    return (row >= 0 && row < kRows) ? &kEffectRows[row] : nullptr;
}
