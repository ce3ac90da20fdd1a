/*
 * Opens the C library behind a name that does not load, calls a function found in it, and checks
 * the messages left by failed opens and lookups.
 */
#include "platform/base/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndFindsItsSymbols) {
    host::SharedLibrary lib;
    std::string why;
    ASSERT_TRUE(lib.open({"libnot-a-library.so.0", "libc.so.6"}, why)) << why;
    EXPECT_TRUE(lib.isOpen());
    using Strlen = size_t (*)(const char*);
    // Kept apart from `why`, which already holds the reason for the first name.
    std::string none;
    auto* length = reinterpret_cast<Strlen>(lib.symbol("strlen", none));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(lib.symbol("no_such_function_here", none), nullptr);
    EXPECT_NE(none.find("no_such_function_here"), std::string::npos);
}

TEST(SharedLibrary, SaysWhyWhenNothingLoads) {
    host::SharedLibrary lib;
    std::string why;
    EXPECT_FALSE(lib.open({"libnot-a-library.so.0", "libneither.so.1"}, why));
    EXPECT_FALSE(lib.isOpen());
    EXPECT_NE(why.find("libnot-a-library.so.0"), std::string::npos);
    EXPECT_NE(why.find("libneither.so.1"), std::string::npos);
    // With no handle the lookup returns null before it reaches dlsym.
    EXPECT_EQ(lib.symbol("strlen", why), nullptr);
}

}  // namespace
