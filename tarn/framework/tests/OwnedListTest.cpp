#include <gtest/gtest.h>

#include <new>

#include "tarn/framework/OwnedList.h"

namespace {

// The list frees what it holds when it ends (the leak check fails the run otherwise).
TEST(OwnedList, KeepsNewestFirstAndDeletesEveryElement) {
    auto* list = new OwnedList;
    OwnedListLink* made[3];
    for (OwnedListLink*& e : made) {
        e = static_cast<OwnedListLink*>(::operator new(64));
        list->Push(e);
    }
    list->Push(nullptr);
    EXPECT_EQ(list->first, made[2]);
    EXPECT_EQ(list->first->next, made[1]);
    EXPECT_EQ(list->first->next->next, made[0]);
    EXPECT_EQ(made[0]->next, nullptr);
    delete list;
}

}  // namespace
