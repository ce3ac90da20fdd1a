#include "tarn/framework/BmGameInfo.h"

#include <cstring>

#include "tarn/framework/BmPlayRecords.h"

BmGameInfo* g_pBmGameInfo = nullptr;

BmGameInfo::BmGameInfo() {
    std::memset(save_, 0, sizeof(save_));
    records_ = new BmPlayRecords;
    if (records_) {
        BmPlayRecordsBind(records_, save_ + kBmGameInfoPlayRecords);
        g_pBmPlayRecords = records_;
    }
}

BmGameInfo::~BmGameInfo() {
    delete records_;
}

int32_t BmGameInfo::GetWord(uint32_t offset) const {
    int32_t v;
    std::memcpy(&v, save_ + offset, 4);
    return v;
}

void BmGameInfo::SetWord(uint32_t offset, int32_t value) {
    std::memcpy(save_ + offset, &value, 4);
}

uint64_t BmGameInfo::GetPlayTime() const {
    uint64_t v;
    std::memcpy(&v, save_ + kBmGameInfoPlayTime, 8);
    return v;
}

void BmGameInfo::SetPlayTime(uint64_t value) {
    std::memcpy(save_ + kBmGameInfoPlayTime, &value, 8);
}

int BmGameInfoInit() {
    if (g_pBmGameInfo)
        return 1;
    g_pBmGameInfo = new BmGameInfo;
    return g_pBmGameInfo ? 1 : 0;
}

void BmGameInfoTerm() {
    delete g_pBmGameInfo;
    g_pBmGameInfo = nullptr;
}
