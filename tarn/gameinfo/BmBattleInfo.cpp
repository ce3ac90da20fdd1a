#include "tarn/gameinfo/BmBattleInfo.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfo.h"

const char* BmGetFileName(const char* path) {
    if (!path)
        return nullptr;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

BmBattleInfo* BmGetBattleInfo() {
    return g_pBmGameInfo ? &g_pBmGameInfo->slg.battleInfo : nullptr;
}

void BmBattleInfo::Reset() {
    detailedInfo = nullptr;
    missionEntry = nullptr;
    std::memset(testInfo, 0, sizeof(testInfo));
    missionPackage = 0;
    defaultHeading = 0;
    suppressMask = 0;
    sideRelation = 1;
    mapVariant = 0;
    for (const uint8_t*& a : areas)
        a = nullptr;
    if (g_pBmGameInfo)
        g_pBmGameInfo->slg.ruleSuppress = 0;
}

void BmBattleInfo::Clear() {
    detailedInfo = nullptr;
    missionEntry = nullptr;
}

void BmBattleInfo::BindDetailedInfo(const uint8_t* r) {
    if (detailedInfo)
        ErrorDialogPrintf(10022, "%s", "");
    Reset();
    detailedInfo = r;
    BmGameInfo* gi = g_pBmGameInfo;
    missionEntry = gi ? gi->GetMissionEntry(-1) : nullptr;
    suppressMask = r[444];
    if (gi)
        gi->slg.ruleSuppress = suppressMask;
    sideRelation = BmRd32(r, 248);
    defaultHeading = static_cast<int32_t>(BmRdF(r, 44) * 182.04445f);
    const char* path = BmRecordText(static_cast<uint32_t>(BmRd32(r, 232)));
    if (path && *path)
        missionPackage = RcsvCreateResource(12, RcsvGetRootName(BmRd32(r, 228) == 0 ? 0 : 1),
                                            BmGetFileName(path));
    for (int i = 0; i < 5; ++i)
        characterSlots[i] = BmRd32(r, 200 + 4 * static_cast<uint32_t>(i));
    const int8_t b = BmRd8(r, 447);
    if (b >= 0 && b <= 4 && gi)
        gi->slg.detailedInfoByte = b;
}

void BmBattleInfo::UnbindDetailedInfo() {
    if (!detailedInfo)
        return;
    if (missionPackage) {
        if (ResourceServer* rs = ResourceServer::GetInstance()) {
            rs->DisableResource(missionPackage);
            rs->DestroyResource(missionPackage);
        }
        missionPackage = 0;
    }
    Clear();
}

int BmBattleInfo::ChangeCharId(int32_t slotId, int32_t charId) {
    if (!detailedInfo)
        return 0;
    for (int i = 0; i < 5; ++i)
        if (BmRd32(detailedInfo, 180 + 4 * static_cast<uint32_t>(i)) == slotId) {
            characterSlots[i] = charId;
            return 1;
        }
    return 0;
}

const char* BmBattleInfo::GetMissionFileName() const {
    if (!detailedInfo)
        return nullptr;
    const char* path = BmRecordText(static_cast<uint32_t>(BmRd32(detailedInfo, 240)));
    return path && *path ? BmGetFileName(path) : nullptr;
}

int BmBattleInfo::IsParticipant(int32_t charId) const {
    if (!detailedInfo)
        return 0;
    for (int32_t c : characterSlots)
        if (c == charId)
            return 1;
    return 0;
}

int32_t BmBattleInfo::conditionValue(uint32_t base, int32_t index, int32_t row) const {
    if (!detailedInfo || index < 0 || index > 4 || row < 0 || row > 2)
        return 0;
    return BmRd32(detailedInfo,
                  base + 20 * static_cast<uint32_t>(row) + 4 * static_cast<uint32_t>(index));
}

int32_t BmBattleInfo::GetVictoryConditionValue(int32_t index, int32_t row) const {
    return conditionValue(272, index, row);
}

int32_t BmBattleInfo::GetDefeatConditionValue(int32_t index, int32_t row) const {
    return conditionValue(372, index, row);
}

int32_t BmBattleInfo::GetVictoryCondition(int32_t index) const {
    return detailedInfo && index >= 0 && index <= 4
               ? BmRd32(detailedInfo, 252 + 4 * static_cast<uint32_t>(index))
               : -1;
}

int32_t BmBattleInfo::GetDefeatCondition(int32_t index) const {
    return detailedInfo && index >= 0 && index <= 4
               ? BmRd32(detailedInfo, 352 + 4 * static_cast<uint32_t>(index))
               : -1;
}

BmSlgGameInfo* BmGetSlgGameInfo() {
    return g_pBmGameInfo ? &g_pBmGameInfo->slg : nullptr;
}

int32_t BmGetMissionId() {
    const BmSlgGameInfo* s = BmGetSlgGameInfo();
    return s && s->GetSave() ? BmRd16(s->GetSave(), 20) : -1;
}

int32_t BmGetActiveBattlePhase() {
    const BmSlgGameInfo* s = BmGetSlgGameInfo();
    return s && s->GetSave() ? BmRd8(s->GetSave(), 12) : -1;
}

int32_t BmGetPlayerInfluence() {
    const BmSlgGameInfo* s = BmGetSlgGameInfo();
    return s && s->GetSave() ? BmRd8(s->GetSave(), 32) : -1;
}
