#pragma once
// A disc whose 440 installed data files hold a pattern of their own, the first one crossing an
// 8 MiB chunk, recorded in the installed-file table so that copies made from them pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/sys/InstallFileTable.h"
#include "tools/stdfixtures/StdFixtures.h"

inline stdfix::Bytes InstallFixtureData(int32_t index) {
    const size_t size = index == 0 ? 8388608 + 4096 + 17 : 100 + static_cast<size_t>(index);
    stdfix::Bytes data(size);
    for (size_t k = 0; k < size; ++k) {
        data[k] = static_cast<uint8_t>((k * 7 + static_cast<size_t>(index) * 13) ^ (k >> 12));
    }
    return data;
}

// Writes the disc files; false (with a test failure) when one cannot be written.
inline bool WriteInstallFixtureDisc(const std::string& disc) {
    for (int32_t i = 0; i < kInstallFileCount; ++i) {
        const InstallFileRecord* rec = InstallTableRecord(i);
        if (rec == nullptr) {
            ADD_FAILURE() << "no installed-file record " << i;
            return false;
        }
        const stdfix::Bytes data = InstallFixtureData(i);
        if (!stdfix::writeDiscFileById(disc, rec->fileId, data) ||
            !InstallTableSetFromData(rec->fileId, data.data(), static_cast<uint32_t>(data.size()),
                                     static_cast<int32_t>(data.size()))) {
            ADD_FAILURE() << "fixture file " << i << " not written";
            return false;
        }
    }
    return true;
}
