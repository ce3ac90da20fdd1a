/*
 * Checks the book that spends a budget on chosen entries and judges whether enough are chosen.
 * Entries are added with an id and a cost, then toggled by index, not by id.
 */
#include "standard/menu/system/StartContractBook.h"

#include <gtest/gtest.h>

namespace {

using Book = StartContractBook;

TEST(StartContractBook, ChoosingPaysReleasingRefundsAndTooDearIsRefused) {
    Book book(15000);
    ASSERT_TRUE(book.Add(101, 9000));
    ASSERT_TRUE(book.Add(102, 6000));
    ASSERT_TRUE(book.Add(103, 1));
    EXPECT_EQ(book.Find(102), 1);
    EXPECT_EQ(book.Find(999), -1);
    EXPECT_EQ(book.Toggle(0), Book::kChosen);
    EXPECT_EQ(book.Budget(), 6000);
    // A cost equal to the budget is taken and leaves 0.
    EXPECT_EQ(book.Toggle(1), Book::kChosen);
    EXPECT_EQ(book.Budget(), 0);
    EXPECT_EQ(book.Toggle(2), Book::kTooDear);
    EXPECT_FALSE(book.IsChosen(2));
    EXPECT_EQ(book.Budget(), 0);
    // The full cost comes back: 0 + 9000.
    EXPECT_EQ(book.Toggle(0), Book::kReleased);
    EXPECT_EQ(book.Budget(), 9000);
    EXPECT_EQ(book.Toggle(3), Book::kNoEntry);
}

TEST(StartContractBook, TheStepEndsOnlyWithEightToTwentyThreePlayers) {
    const struct {
        int32_t chosen;
        int32_t notice;
    } cases[] = {{0, 10100}, {7, 10100}, {8, 0}, {23, 0}, {24, 10110}, {30, 10110}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Thirty entries at 10 cost 300 in all, so no choice here can fail for lack of budget.
        Book book(1000000);
        for (int32_t i = 0; i < 30; ++i) {
            ASSERT_TRUE(book.Add(1 + i, 10));
        }
        // Id 99 is not in the book yet, so it is refused because 30 entries fill it, not as a
        // duplicate.
        EXPECT_FALSE(book.Add(99, 10));
        for (int32_t i = 0; i < c.chosen; ++i) {
            EXPECT_EQ(book.Toggle(i), Book::kChosen);
        }
        EXPECT_EQ(book.CountChosen(), c.chosen);
        EXPECT_EQ(book.FinishNotice(), c.notice);
    }
}

}  // namespace
