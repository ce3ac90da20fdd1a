#include "tools/tarnfixtures/QzeBuilder.h"

#include <algorithm>
#include <cstring>

namespace tarnfix {

namespace {

void pad4(Bytes& b) {
    while (b.size() % 4)
        b.push_back(0);
}

}  // namespace

QzeRecordBuilder& QzeRecordBuilder::i32(uint32_t offset, int32_t v) {
    std::memcpy(rec_.data.data() + offset, &v, 4);
    return *this;
}
QzeRecordBuilder& QzeRecordBuilder::i16(uint32_t offset, int16_t v) {
    std::memcpy(rec_.data.data() + offset, &v, 2);
    return *this;
}
QzeRecordBuilder& QzeRecordBuilder::i8(uint32_t offset, int8_t v) {
    rec_.data[offset] = static_cast<uint8_t>(v);
    return *this;
}
QzeRecordBuilder& QzeRecordBuilder::f32(uint32_t offset, float v) {
    std::memcpy(rec_.data.data() + offset, &v, 4);
    return *this;
}
QzeRecordBuilder& QzeRecordBuilder::text(uint32_t offset, std::string s) {
    rec_.texts.emplace_back(offset, std::move(s));
    return *this;
}

Bytes buildQze(const std::vector<QzeRecord>& records) {
    // Offsets below count from the QZEC header (its own data starts 32 bytes in).
    constexpr uint32_t kOwn = kHeaderSize;
    constexpr uint32_t kRoot = 40, kTable = 12;
    const auto n = static_cast<uint32_t>(records.size());
    Bytes own(kRoot + kTable + 16 * n, 0);
    std::vector<uint32_t> pointers;
    auto put = [&](uint32_t at, uint32_t v) { putU32(own, at, v); };
    // Root word 1 points to the record table {0, count, items}.
    put(4, kOwn + kRoot);
    pointers.push_back(kOwn + 4);
    put(kRoot + 4, n);
    put(kRoot + 8, kOwn + kRoot + kTable);
    pointers.push_back(kOwn + kRoot + 8);
    std::vector<uint32_t> typeAt(n), recordAt(n);
    for (uint32_t i = 0; i < n; ++i) {
        pad4(own);
        recordAt[i] = static_cast<uint32_t>(own.size());
        own.insert(own.end(), records[i].data.begin(), records[i].data.end());
    }
    for (uint32_t i = 0; i < n; ++i) {
        typeAt[i] = static_cast<uint32_t>(own.size());
        own.insert(own.end(), records[i].type.begin(), records[i].type.end());
        own.push_back(0);
        for (const auto& [offset, s] : records[i].texts) {
            const auto at = static_cast<uint32_t>(own.size());
            own.insert(own.end(), s.begin(), s.end());
            own.push_back(0);
            put(recordAt[i] + offset, kOwn + at);
            pointers.push_back(kOwn + recordAt[i] + offset);
        }
    }
    pad4(own);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t item = kRoot + kTable + 16 * i;
        put(item + 4, kOwn + typeAt[i]);
        put(item + 12, kOwn + recordAt[i]);
        pointers.push_back(kOwn + item + 4);
        pointers.push_back(kOwn + item + 12);
    }
    std::sort(pointers.begin(), pointers.end());
    Chunk qzec{"QZEC", own, {pof0Chunk(pointers)}};
    Chunk qzen{"QZEN", {}, {qzec}};
    return build(qzen);
}

}  // namespace tarnfix

namespace tarnfix {

std::vector<std::pair<std::string, Bytes>> standingGameInfoPackages() {
    using R = QzeRecordBuilder;
    std::vector<std::pair<std::string, Bytes>> out;
    out.emplace_back(
        "game_info.qze",
        buildQze({R("BmQzCountryInfo", 16).i32(0, 0), R("BmQzClassInfo", 16).i32(0, 5000),
                  R("BmQzJobInfo", 256).i32(0, 0).i32(4, 2).i32(224, 1).i16(228, 3).i16(230, 60),
                  R("BmQzArmsKindInfo", 144)
                      .i32(0, 16)
                      .i32(12, 0)
                      .i32(16, 2)
                      .i32(20, 5)
                      .text(24, "Scout")
                      .f32(36, 1.0f)
                      .i16(56, 40)
                      .i16(58, -1)
                      .i16(60, -1)
                      .i16(62, -1)
                      .i16(64, -1)
                      .f32(128, 90.0f)
                      .f32(140, 5.0f),
                  R("BmQzCountryRelationInfo", 12).i32(0, 0).i32(4, 1).i32(8, 0),
                  R("BmQzClothesTypeInfo", 8).i32(0, 1),
                  R("BmQzClothesInfo", 44).i16(0, 3).i32(12, 1).i16(16, 20)}));
    out.emplace_back("game_info_slg.qze", buildQze({R("BmQzAceInfo", 20)
                                                        .text(0, "Ace")
                                                        .text(4, "Ace")
                                                        .text(8, "Ace")
                                                        .text(12, "Ace")
                                                        .i16(16, 0)}));
    out.emplace_back("game_info_weapon.qze",
                     buildQze({R("BmQzWeaponTypeInfo", 24).i32(0, 2).text(4, "Rifle").i32(16, 2),
                               R("BmQzWeaponInfo", 128)
                                   .i32(16, 2)
                                   .i16(82, 40)
                                   .i16(88, 8)
                                   .i16(90, 40)
                                   .i8(103, 5)
                                   .i8(110, 3)
                                   .i8(111, 3)
                                   .i8(120, 3)
                                   .i8(121, 8)
                                   .i8(124, 0x04),
                               R("BmQzWeaponCommonInfo", 28).f32(4, 1.0f)}));
    out.emplace_back("game_info_potential.qze",
                     buildQze({R("BmQzPotentialDefineInfo", 68),
                               R("BmQzPotentialInfo", 44).i32(0, 5).f32(24, 0.35f),
                               R("BmQzOrderInfo", 32).i32(0, 0).i8(22, 2)}));
    out.emplace_back(
        "game_info_char.qze",
        buildQze(
            {R("BmQzCharacterInfo", 64)
                 .i32(0, 5)
                 .i32(4, -1)
                 .text(16, "Recruit")
                 .text(28, "Recruit")
                 .i32(40, 2)
                 .f32(60, 1.0f),
             R("BmQzCharacterCommonInfo", 68).f32(28, 1.0f),
             R("BmQzCharGrowthTypeInfo", 8).i16(0, 1),
             R("BmQzFixedCharInfo", 160).i32(0, 0).i32(4, 5).i32(8, 0).i32(12, 1).i32(16, 16)}));
    out.emplace_back(
        "game_info_vehicle.qze",
        buildQze({R("BmQzVehicleCommonInfo", 16).f32(4, 1.0f),
                  R("BmQzVehicleInfo", 124)
                      .i32(0, 3)
                      .text(16, "Light Tank")
                      .text(20, "Light Tank")
                      .f32(44, 1.0f)
                      .i16(84, -1)
                      .i16(86, -1)
                      .i16(88, -1)
                      .i16(90, -1)
                      .i16(92, -1)
                      .i16(104, 300),
                  R("BmQzFixedVehicleInfo", 106).i32(0, 1).i32(4, 3).i32(8, 0).i32(12, 1)}));
    out.emplace_back("game_info_map_object.qze", buildQze({R("BmQzMapObjectInfo", 16).i32(0, 2),
                                                           R("BmQzMapObjectCommonInfo", 16)}));
    out.emplace_back("game_info_mission.qze",
                     buildQze({R("BmQzMissionPurchaseInfo", 8), R("BmQzNewspaperInfo", 8)}));
    out.emplace_back("unit_resource_info.qze",
                     buildQze({R("BmQzUnitResourceInfo", 64).i32(56, 5).i32(60, -1)}));
    return out;
}

}  // namespace tarnfix
