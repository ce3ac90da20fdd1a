/*
 * Checks a rendered RGBA picture against a stored PNG and reports how many pixels differ and where
 * the first one is. The check saves the new picture first, then optionally replaces the golden
 * one, and only then reads the golden file back and compares. Because of that order a failed test
 * still leaves its picture behind, and an updating run compares the picture with what it has just
 * stored. The caller needs SOURCE_ROOT and TEST_TMP_ROOT defined by the build.
 */
#pragma once
// Compares a rendered picture with its golden image beside the tests, pixel for pixel. The
// picture is always written to the test scratch folder; with WQ_UPDATE_GOLDEN=1 in the
// environment it also replaces the golden image.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

namespace wqtest {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

inline bool ReadPng(const std::string& path, Picture* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // Asks libpng to convert to 8-bit RGBA whatever the file holds, so the bytes line up with the
    // rendered picture.
    image.format = PNG_FORMAT_RGBA;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgba.assign(PNG_IMAGE_SIZE(image), 0);
    bool ok = png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

inline void ExpectGolden(const std::string& name, const Picture& p) {
    const std::string golden =
        std::string(SOURCE_ROOT) + "/standard/wq/tests/golden/" + name + ".png";
    const std::string outDir = std::string(TEST_TMP_ROOT) + "/pixels";
    std::filesystem::create_directories(outDir);
    std::string error;
    ASSERT_TRUE(
        host::writePng(outDir + "/" + name + ".png", p.rgba.data(), p.width, p.height, &error))
        << error;
    const char* update = std::getenv("WQ_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(host::writePng(golden, p.rgba.data(), p.width, p.height, &error)) << error;
    }
    Picture want;
    ASSERT_TRUE(ReadPng(golden, &want)) << "no golden image " << golden;
    // Equal sizes are a precondition of the loop below, which uses one index for both buffers, so
    // a mismatch has to end the check here.
    ASSERT_EQ(want.width, p.width) << name;
    ASSERT_EQ(want.height, p.height) << name;
    int differing = 0, first = -1;
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        if (std::memcmp(&p.rgba[i], &want.rgba[i], 4) != 0) {
            if (first < 0) {
                // Kept as a pixel number, not a byte offset: pixel 1000 of a picture 480 wide is
                // reported as (40, 2).
                first = static_cast<int>(i / 4);
            }
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << name << ": first at (" << first % p.width << ", "
                            << first / std::max(p.width, 1) << ")";
}

}  // namespace wqtest
