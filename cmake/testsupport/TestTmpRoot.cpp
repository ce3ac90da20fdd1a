#include "cmake/testsupport/TestTmpRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace testsupport {
namespace {

struct Roots {
    std::mutex lock;
    std::map<std::string, std::string> byCase;  // node-stable: handed-out pointers stay valid
    std::string processRoot;

    ~Roots() {
        // A process's folders go with it; a crashed case leaves its files for a look.
        std::error_code ec;
        if (!processRoot.empty()) {
            std::filesystem::remove_all(processRoot, ec);
        }
    }
};

Roots& roots() {
    static Roots r;
    return r;
}

}  // namespace

const char* testTmpRoot() {
    Roots& r = roots();
    std::lock_guard<std::mutex> hold(r.lock);
    if (r.processRoot.empty()) {
        r.processRoot = std::string(kTestTmpBase) + "/" + std::to_string(::getpid());
        std::error_code ec;
        std::filesystem::remove_all(r.processRoot, ec);  // an earlier process with this pid
    }
    std::string name = "_process";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(info->test_suite_name()) + "." + info->name();
    }
    auto it = r.byCase.find(name);
    if (it == r.byCase.end()) {
        std::string leaf = name;
        for (char& c : leaf) {
            if (c == '/') {
                c = '_';  // parameterised cases: "Suite/Param.Case/0"
            }
        }
        std::string path = r.processRoot + "/" + leaf;
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        it = r.byCase.emplace(name, std::move(path)).first;
    }
    return it->second.c_str();
}

}  // namespace testsupport
