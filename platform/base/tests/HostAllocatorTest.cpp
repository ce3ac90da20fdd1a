#include "platform/base/HostAllocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

TEST(HostFunctionTest, BehavesAsAFunctionObjectForEveryKindOfTarget) {
    // Stateful lambda: copies keep their own state, a move empties the source.
    host::HostFunction<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    // The copy starts from n = 1, so it and counter each return 2 next. The move then carries n =
    // 2 along, and moved returns 3.
    host::HostFunction<int()> copy = counter;
    EXPECT_EQ(copy(), 2);
    EXPECT_EQ(counter(), 2);
    host::HostFunction<int()> moved = std::move(counter);
    EXPECT_FALSE(counter);
    EXPECT_EQ(moved(), 3);
    copy = moved;  // assignment replaces the target
    EXPECT_EQ(copy(), 4);

    // Function pointers, std::function, and results dropped for a void signature.
    host::HostFunction<int(int)> fromPointer = +[](int x) { return x * 3; };
    EXPECT_EQ(fromPointer(5), 15);
    std::function<int(int)> standard = [](int x) { return x - 1; };
    host::HostFunction<int(int)> fromStd = standard;
    EXPECT_EQ(fromStd(5), 4);
    int hits = 0;
    host::HostFunction<void()> dropsResult = [&hits] { return ++hits; };
    dropsResult();
    EXPECT_EQ(hits, 1);

    // Empty targets of every form give an empty function that throws when called.
    int (*nullPointer)(int) = nullptr;
    // An empty std::function or null pointer must be recognised when wrapped; stored as an
    // ordinary target, it would make the wrapper test as non-empty.
    for (const host::HostFunction<int(int)>& empty :
         {host::HostFunction<int(int)>(), host::HostFunction<int(int)>(nullptr),
          host::HostFunction<int(int)>(std::function<int(int)>()),
          host::HostFunction<int(int)>(nullPointer)}) {
        EXPECT_FALSE(empty);
        EXPECT_TRUE(empty == nullptr);
        EXPECT_THROW(empty(1), std::bad_function_call);
    }
    copy = nullptr;
    EXPECT_FALSE(copy);
}

TEST(HostFunctionTest, DestroysItsTargetExactlyOnce) {
    auto token = std::make_shared<int>(0);
    {
        host::HostFunction<long()> f = [token] { return token.use_count(); };
        host::HostFunction<long()> g = f;
        // One count for token itself and one for the capture in each of f and g.
        EXPECT_EQ(token.use_count(), 3);
        // Assignment must destroy the capture g held and take over the one from f, leaving token
        // and one capture.
        g = std::move(f);
        EXPECT_EQ(token.use_count(), 2);
    }
    // A leaked target would leave the count above 1.
    EXPECT_EQ(token.use_count(), 1);
}

TEST(HostStringTest, MixesWithStdString) {
    const std::string plain = "a name longer than any small string buffer";
    host::HostString kept = plain;
    EXPECT_TRUE(kept == plain);
    EXPECT_TRUE(kept == plain.c_str());
    const std::string back = kept;
    EXPECT_EQ(back, plain);
    EXPECT_TRUE(host::HostString("a") < host::HostString("b"));
    EXPECT_TRUE(kept > std::string("a"));

    host::HostUnorderedMap<host::HostString, int> byName;
    byName[kept] = 7;
    // The key is a separately built string, so the lookup works only if hash and equality go by
    // content, not address.
    EXPECT_EQ(byName.at(host::HostString(plain)), 7);
    // "b" is inserted first, yet "a" must come out first because the map orders by key.
    host::HostMap<host::HostString, int, std::less<>> ordered{{"b", 2}, {"a", 1}};
    EXPECT_EQ(ordered.begin()->second, 1);
}

struct Base1 {
    virtual ~Base1() = default;
    int a = 1;
};
struct Base2 {
    virtual ~Base2() = default;
    int b = 2;
};
// Base2 is the second polymorphic base, so its part of the object does not start at the address of
// the whole. Deleting through it must still release the block that was allocated.
struct Both : Base1, Base2 {
    explicit Both(int* d) : dtors(d) {}
    ~Both() override { ++*dtors; }
    int* dtors;
};

TEST(HostUniqueTest, DeletesThroughAnyBaseOfTheObject) {
    int dtors = 0;
    {
        host::HostUnique<Base2> second = host::makeHostUnique<Both>(&dtors);
        EXPECT_EQ(second->b, 2);
    }
    EXPECT_EQ(dtors, 1);  // under the sanitizer a wrong block address would be a bad free
    auto shared = host::makeHostShared<std::string>(3, 'x');
    EXPECT_EQ(*shared, "xxx");
}

}  // namespace
