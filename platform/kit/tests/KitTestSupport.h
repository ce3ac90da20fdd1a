/*
 * Each test gets its own host folder behind the kit's disc paths: SetUp points the global options
 * at it and starts the kit, put() fills it, and TearDown finishes the kit before resetting the
 * shared host state.
 */
#pragma once
// A scratch disc folder for the kit's tests, mapped as "disc0:" with fresh kernel, I/O and
// kit state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/AdxFile.h"

class KitMedia : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base_ = std::filesystem::path(TEST_TMP_ROOT) / info->test_suite_name() / info->name();
        // TearDown leaves the folder on disk, so files from an earlier run are cleared here.
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_ / "disc");
        host::HostOptions o;
        o.discDir = (base_ / "disc").string();
        host::setOptions(o);
        host::resetKernel();
        host::resetIo();
        host::setDeviceReady("disc0:", true);
        adxf_Init(8);
        adxf_SetRootDir("disc0:/data");
    }
    void TearDown() override {
        adxf_Finish();
        host::resetKernel();
        host::setOptions(host::HostOptions{});
        host::resetIo();
    }
    // Writes a file below the disc's "data" folder.
    void put(const std::string& rel, const std::vector<uint8_t>& bytes) {
        const auto p = base_ / "disc" / "data" / rel;
        // SetUp creates only "disc": the first put() also makes "data", and a rel of "a/b.bin"
        // adds "a".
        std::filesystem::create_directories(p.parent_path());
        // Opening truncates, so a repeated rel replaces the earlier file.
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path base_;
};
