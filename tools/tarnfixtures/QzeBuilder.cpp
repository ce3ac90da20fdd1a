#include "tools/tarnfixtures/QzeBuilder.h"

#include <algorithm>
#include <cstring>

namespace tarnfix {

namespace {

// The resource server's type of a model container (MLX) file.
constexpr int32_t kRcsvTypeMlxFile = 8;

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
    return buildQze(records, QzeScene{});
}

Bytes buildQze(const std::vector<QzeRecord>& records, const QzeScene& scene) {
    // Offsets below count from the QZEC header (its own data starts 32 bytes in).
    constexpr uint32_t kOwn = kHeaderSize;
    constexpr uint32_t kRoot = 40, kTable = 12, kSceneTable = 20;
    const auto n = static_cast<uint32_t>(records.size());
    const auto nr = static_cast<uint32_t>(scene.resources.size());
    const auto ne = static_cast<uint32_t>(scene.entities.size());
    const auto ns = static_cast<uint32_t>(scene.slots.size());
    // A package without scene tables keeps the plain layout.
    const bool tables = nr || ne || ns || !scene.priority.empty() || !scene.extraPriority.empty();
    const uint32_t resourceTable = kRoot + kTable + 16 * n;
    const uint32_t entityTable = resourceTable + (tables ? kSceneTable : 0);
    const uint32_t resourcesAt = entityTable + (tables ? kTable : 0);
    const uint32_t entitiesAt = resourcesAt + 64 * nr;
    const uint32_t slotsAt = entitiesAt + 64 * ne;
    Bytes own(slotsAt + 4 * ns, 0);
    std::vector<uint32_t> pointers;
    auto put = [&](uint32_t at, uint32_t v) { putU32(own, at, v); };
    auto pointer = [&](uint32_t at, uint32_t target) {
        put(at, kOwn + target);
        pointers.push_back(kOwn + at);
    };
    auto text = [&](uint32_t at, const std::string& s) {
        const auto where = static_cast<uint32_t>(own.size());
        own.insert(own.end(), s.begin(), s.end());
        own.push_back(0);
        pointer(at, where);
    };
    put(0, scene.rootFlags);
    // Root word 1 points to the record table {0, count, items}.
    pointer(4, kRoot);
    put(kRoot + 4, n);
    pointer(kRoot + 8, kRoot + kTable);
    if (nr) {
        // Word 3: {scene-level index + 1, count, records, slot count, slot offsets}.
        pointer(12, resourceTable);
        put(resourceTable, uint32_t(scene.sceneResource + 1));
        put(resourceTable + 4, nr);
        pointer(resourceTable + 8, resourcesAt);
    }
    if (ns) {
        if (!nr)
            pointer(12, resourceTable);
        put(resourceTable + 12, ns);
        pointer(resourceTable + 16, slotsAt);
    }
    if (ne) {
        pointer(8, entityTable);
        put(entityTable + 4, ne);
        pointer(entityTable + 8, entitiesAt);
    }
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
        for (const auto& [offset, s] : records[i].texts)
            text(recordAt[i] + offset, s);
        for (const auto& [offset, target] : records[i].selfPointers)
            pointer(recordAt[i] + offset, recordAt[i] + target);
    }
    for (uint32_t i = 0; i < nr; ++i) {
        const QzeResource& r = scene.resources[i];
        const uint32_t at = resourcesAt + 64 * i;
        put(at, r.flags);
        put(at + 4, uint32_t(r.tableIndex));
        put(at + 8, uint32_t(r.subIndex));
        put(at + 16, uint32_t(r.type));
        put(at + 20, uint32_t(r.subIndex2));
        text(at + 12, r.name);
    }
    for (uint32_t i = 0; i < ne; ++i) {
        const QzeEntity& e = scene.entities[i];
        const uint32_t at = entitiesAt + 64 * i;
        put(at, e.id);
        put(at + 8, uint32_t(e.entries.size()));
        put(at + 16, e.flags);
        put(at + 20, e.nodeIndex);
        put(at + 24, e.parentId);
        put(at + 32, uint32_t(e.nodeKey));
        put(at + 36, uint32_t(e.nodeKey >> 32));
        pad4(own);
        const auto entriesAt = static_cast<uint32_t>(own.size());
        own.resize(own.size() + 16 * e.entries.size(), 0);
        if (!e.entries.empty())
            pointer(at + 12, entriesAt);
        for (size_t k = 0; k < e.entries.size(); ++k) {
            const uint32_t entry = entriesAt + 16 * uint32_t(k);
            put(entry + 4, uint32_t(e.entries[k].records.size()));
            text(entry, e.entries[k].name);
            pad4(own);
            const auto indicesAt = static_cast<uint32_t>(own.size());
            for (uint32_t index : e.entries[k].records) {
                own.resize(own.size() + 4);
                put(uint32_t(own.size()) - 4, index);
            }
            if (!e.entries[k].records.empty())
                pointer(entry + 8, indicesAt);
        }
    }
    for (uint32_t i = 0; i < ns; ++i) {
        const QzeSlot& slot = scene.slots[i];
        const uint32_t at = recordAt[slot.record] + slot.offset;
        put(slotsAt + 4 * i, kOwn + at);
        put(at, uint32_t(slot.resource));
        put(at + 4, slot.resource < 0 ? 0xFFFFFFFFu : 0);
    }
    pad4(own);
    // Priority blocks of 32 bytes: the indices at +0 and +8 (each pair's second word -1).
    auto priorityBlock = [&](int32_t a, int32_t b) {
        const auto at = static_cast<uint32_t>(own.size());
        own.resize(own.size() + 32, 0);
        put(at, uint32_t(a));
        put(at + 4, 0xFFFFFFFFu);
        put(at + 8, uint32_t(b));
        put(at + 12, 0xFFFFFFFFu);
        return at;
    };
    if (!scene.priority.empty()) {
        const auto holder = static_cast<uint32_t>(own.size());
        own.resize(own.size() + 4, 0);
        put(24, uint32_t(scene.priority.size()));
        pointer(28, holder);
        pointer(holder, static_cast<uint32_t>(own.size()));
        for (const auto& pair : scene.priority)
            priorityBlock(pair[0], pair[1]);
    }
    if (scene.extraPriority.size() == 2)
        pointer(36, priorityBlock(scene.extraPriority[0], scene.extraPriority[1]));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t item = kRoot + kTable + 16 * i;
        pointer(item + 4, typeAt[i]);
        pointer(item + 12, recordAt[i]);
    }
    std::sort(pointers.begin(), pointers.end());
    Chunk qzec{"QZEC", own, {pof0Chunk(pointers)}};
    Chunk qzen{"QZEN", {}, {qzec}};
    return build(qzen);
}

QzeRecord staticModelTable(const std::vector<QzePlacement>& placements) {
    QzeRecord r;
    r.type = "KdEntityStatic";
    r.data.assign(8 + 96 * placements.size(), 0);
    putU32(r.data, 0, uint32_t(placements.size()));
    r.selfPointers.push_back({4, 8});
    for (size_t i = 0; i < placements.size(); ++i) {
        const QzePlacement& p = placements[i];
        const auto at = uint32_t(8 + 96 * i);
        auto f = [&](uint32_t o, float v) { std::memcpy(r.data.data() + at + o, &v, 4); };
        putU32(r.data, at, p.quaternion ? 0x80000000u : 0);
        putU32(r.data, at + 8, p.attribute);
        for (int k = 0; k < 3; ++k) {
            f(16 + 4 * k, p.position[k]);
            f(48 + 4 * k, p.scale[k]);
        }
        f(28, 1.0f);
        for (int k = 0; k < 4; ++k)
            f(32 + 4 * k, p.rotation[k]);
    }
    return r;
}

std::vector<QzeSlot> staticModelSlots(uint32_t record,
                                      const std::vector<QzePlacement>& placements) {
    std::vector<QzeSlot> slots;
    for (size_t i = 0; i < placements.size(); ++i) {
        const auto at = uint32_t(8 + 96 * i);
        slots.push_back({record, at + 64, placements[i].model});
        slots.push_back({record, at + 72, placements[i].texture});
    }
    return slots;
}

}  // namespace tarnfix

namespace tarnfix {

std::vector<QzeRecord> missionRecords(int16_t mission, const std::string& eventScript,
                                      bool stronghold, int32_t turnLimit, int32_t turnVictory) {
    using R = QzeRecordBuilder;
    R detailed("BmQzMissionDetailedInfo", 456);
    detailed.i32(16, 0).i32(20, -1).i32(24, 0).f32(44, 90.0f).i32(248, 1).i8(445, 1).i8(447, 0);
    for (int i = 0; i < 5; ++i)
        detailed.i32(180 + 4 * i, -1)
            .i32(200 + 4 * i, -1)
            .i32(252 + 4 * i, -1)
            .i32(352 + 4 * i, -1);
    // The user placement points 1 and 2 of the map are used (placement value 0): point 1 is
    // the fixed point of character slot 0 (character 5), point 2 that of the fixed vehicle 3.
    // No featured member.
    for (int i = 0; i < 10; ++i)
        detailed.i32(124 + 4 * i, i < 2 ? i + 1 : -1).i32(84 + 4 * i, 0);
    detailed.i32(172, -1).i32(176, -1).i32(180, 1).i32(200, 5).i32(220, 2).i32(224, 3);
    detailed.i32(432, -1);
    detailed.i32(252, 0).i32(352, 0);  // defeat every unit of the other side / lose every unit
    if (turnLimit > 0)
        detailed.i32(356, 1).i32(376, turnLimit);  // lose once the turn limit is reached
    if (turnVictory > 0)
        detailed.i32(256, 6).i32(276, turnVictory);  // win by holding out that many turns
    // The mission's event script (its second file): the booter of its battle.
    if (!eventScript.empty())
        detailed.text(240, eventScript);
    R result("BmQzResultInfo", 80);
    result.i16(4, mission).i32(8, 100).i32(12, 500);
    const int32_t limits[4] = {5, 8, 12, 20};
    for (int i = 0; i < 4; ++i)
        result.i32(16 + 4 * i, limits[i]);
    for (int i = 0; i < 9; ++i)
        result.i32(32 + 4 * i, -1);
    // Area 1 with the unit limits the start placement and the deployment checks read: no unit
    // of any type wanted, each type limited by the side's total, six units a side.
    R area("BmQzBattleAreaInfo", 44);
    area.i16(0, 0x02).i8(8, 1).i8(9, 1).i8(40, 6).i8(41, 6);
    for (int t = 0; t < 10; ++t)
        area.i8(30 + t, -1);
    R items("BmQzResultItemTable", 64);
    items.i16(4, mission).i16(6, -1).i16(8, -1).i16(10, 0);
    for (int i = 0; i < 20; ++i)
        items.i16(12 + 2 * i, static_cast<int16_t>(i));
    // The computer side's equipment: NPC slot 0 is the soldier of arms kind 16 and unit type 0
    // (a character, game_info_slg.qze), with no weapon table; the other slots are empty.
    R npc("BmQzPlacementArmsKindTable", 96);
    for (uint32_t s = 0; s < 6; ++s)
        npc.i32(4 * s, -1).i32(24 + 4 * s, -1).i32(48 + 4 * s, -1).i32(72 + 4 * s, -1);
    npc.i32(0, 16).i32(48, 0);
    std::vector<QzeRecord> records = {
        R("BmQzSlgInfo", 90).f32(44, 0.1f).f32(56, 0.2f),
        detailed,
        npc,
        R("BmQzBattlePhaseInfo", 48)
            .i32(4, 0)
            .i32(12, 0)
            .i16(20, mission)
            .i8(22, 0)
            .i8(34, 1)
            .i8(35, 0),
        R("BmQzBattlePhaseInfo", 48)
            .i32(4, 1)
            .i32(12, 1)
            .i16(20, mission)
            .i8(22, 1)
            .i8(34, 0)
            .i8(35, 1),
        area,
        result,
        items,
    };
    if (stronghold) {
        R s("BmQzStrongholdInfo", 140);
        s.i32(0, 0).i32(4, 0);
        for (uint32_t k = 0; k < 4; ++k)
            s.i16(8 + 2 * k, 1);
        for (uint32_t k = 0; k < 8; ++k)
            s.i32(16 + 4 * k, -1).i32(48 + 4 * k, -1).i32(80 + 4 * k, -1);
        s.i32(112, 1).i32(124, -1).i32(128, -1).i32(132, -1).i32(136, -1);
        records.push_back(s);
    }
    return records;
}

Bytes missionPackage(int16_t mission, const std::string& eventScript, bool stronghold,
                     int32_t turnLimit, int32_t turnVictory) {
    return buildQze(missionRecords(mission, eventScript, stronghold, turnLimit, turnVictory));
}

QzeRecord slgCameraRecord() {
    return QzeRecordBuilder("BmQzSlgCameraInfo", 92)
        .f32(0, 10.0f)  // near distance
        .f32(4, 1.0f)   // rotation speed
        .f32(8, 50.0f)
        .f32(12, 50.0f)
        .f32(16, 30.0f)
        .f32(24, 10.0f)  // interpolation after a close-up
        .f32(28, 10.0f)  // default interpolation
        .f32(32, 120.0f)
        .f32(36, 120.0f)
        .f32(40, 150.0f)
        .f32(44, 150.0f)
        .f32(48, 3.0f)  // collision radius
        .f32(52, 200.0f)
        .f32(56, 200.0f)
        .f32(60, 60.0f)  // close-up duration
        .f32(88, 100.0f)
        .build();
}

std::vector<std::pair<std::string, Bytes>> standingGameInfoPackages() {
    using R = QzeRecordBuilder;
    std::vector<std::pair<std::string, Bytes>> out;
    // Countries 0 (the player's) and 1 (the computer's), each with job 2 and its scout, arms
    // kind 16 of character 5.
    std::vector<QzeRecord> info;
    for (int32_t c = 0; c < 2; ++c) {
        info.push_back(R("BmQzCountryInfo", 16).i32(0, c));
        info.push_back(
            R("BmQzJobInfo", 256).i32(0, c).i32(4, 2).i32(224, 1).i16(228, 3).i16(230, 60));
        info.push_back(R("BmQzArmsKindInfo", 144)
                           .i32(0, 16)
                           .i32(12, c)
                           .i32(16, 2)
                           .i32(20, 5)
                           .text(24, "Scout")
                           .f32(36, 1.0f)
                           .i16(56, 40)
                           .i16(58, -1)
                           .i16(60, -1)
                           .i16(62, -1)
                           .i16(64, -1)
                           .f32(52, 100.0f)  // mobility
                           .f32(128, 90.0f)
                           .f32(140, 5.0f));
    }
    for (const QzeRecord& r :
         {R("BmQzClassInfo", 16).i32(0, 5000).build(),
          R("BmQzCountryRelationInfo", 12).i32(0, 0).i32(4, 1).i32(8, 0).build(),
          R("BmQzClothesTypeInfo", 8).i32(0, 1).build(),
          R("BmQzClothesInfo", 44).i16(0, 3).i32(12, 1).i16(16, 20).build()})
        info.push_back(r);
    out.emplace_back("game_info.qze", buildQze(info));
    out.emplace_back("game_info_slg.qze", buildQze({R("BmQzAceInfo", 20)
                                                        .text(0, "Ace")
                                                        .text(4, "Ace")
                                                        .text(8, "Ace")
                                                        .text(12, "Ace")
                                                        .i16(16, 0),
                                                    // Unit type 0 of the placements: characters.
                                                    R("BmQzPlacementUnitTypeInfo", 8),
                                                    // The rifle's aim (pose 0): the camera 40
                                                    // behind a pivot 10 above the chest (over
                                                    // the soldier's head) and 10 to its side,
                                                    // standing and low.
                                                    R("BmQzTargetModeGazeFixedInfo", 52)
                                                        .i32(0, 0)
                                                        .f32(4, 10.0f)
                                                        .f32(8, 10.0f)
                                                        .f32(12, 40.0f)
                                                        .f32(16, 10.0f)
                                                        .f32(20, 5.0f)
                                                        .f32(24, 40.0f),
                                                    slgCameraRecord(),
                                                    // The result's weights: no factor, no
                                                    // item, losses counted up to 99.
                                                    R("BmQzResultCommonInfo", 89).i32(44, 99)}));
    out.emplace_back("game_info_weapon.qze",
                     buildQze({R("BmQzWeaponTypeInfo", 24)
                                   .i32(0, 0)
                                   .text(4, "Rifle")
                                   .i32(16, 2)
                                   .i16(22, 400),  // speed
                               // The rifle: effect type 100 (muzzle flash, tracer, hits), a
                               // shooting range of 200 (proper 100, coefficient 0.8), aim limits
                               // of 30 degrees down and up, and a spread of 1.
                               R("BmQzWeaponInfo", 128)
                                   .i32(16, 0)
                                   .i16(80, 100)
                                   .f32(56, 200.0f)
                                   .f32(60, 100.0f)
                                   .f32(64, 0.8f)
                                   .f32(68, 30.0f)
                                   .f32(72, 30.0f)
                                   .i16(82, 40)
                                   .i16(88, 1)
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
    out.emplace_back("game_info_char.qze", buildQze({R("BmQzCharacterInfo", 64)
                                                         .i32(0, 5)
                                                         .i32(4, -1)
                                                         .text(16, "Recruit")
                                                         .text(28, "Recruit")
                                                         .i32(40, 2)
                                                         .f32(60, 1.0f),
                                                     R("BmQzCharacterCommonInfo", 68)
                                                         .f32(0, 100.0f)  // move range
                                                         .f32(4, 1.0f)    // move per mobility
                                                         .f32(28, 1.0f)
                                                         // overhead heights of body type 0:
                                                         // standing, low, low while moving
                                                         .f32(40, 10.0f)
                                                         .f32(44, 7.0f)
                                                         .f32(48, 4.0f),
                                                     R("BmQzCharGrowthTypeInfo", 8).i16(0, 1),
                                                     R("BmQzFixedCharInfo", 160)
                                                         .i32(0, 0)
                                                         .i32(4, 5)
                                                         .i32(8, 0)
                                                         .i32(12, 1)
                                                         .i32(16, 16)
                                                         .i16(28, 60)    // hit points 60
                                                         .i8(38, 2)}));  // a leader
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
    out.emplace_back(
        "game_info_map_object.qze",
        buildQze({R("BmQzMapObjectInfo", 16).i32(0, 0),  // ground and scenery
                  R("BmQzMapObjectInfo", 16).i32(0, 1), R("BmQzMapObjectInfo", 16).i32(0, 2),
                  R("BmQzMapObjectInfo", 16).i32(0, 4),   // stronghold
                  R("BmQzMapObjectInfo", 16).i32(0, 40),  // user placement point
                  R("BmQzMapObjectInfo", 16).i32(0, 41),  // computer placement point
                  R("BmQzMapObjectCommonInfo", 16)}));
    out.emplace_back("game_info_mission.qze",
                     buildQze({R("BmQzMissionPurchaseInfo", 8), R("BmQzNewspaperInfo", 8),
                               R("BmQzMissionInfo", 72).i16(64, 1)}));  // mission 1, type 0
    // Character 5's record, and vehicle 3's, whose first resource is its model container.
    QzeScene units;
    units.resources = {{kRcsvTypeMlxFile, "tv_03_m.mlx"}};
    units.slots = {{1, 0, 0}};
    out.emplace_back("unit_resource_info.qze",
                     buildQze({R("BmQzUnitResourceInfo", 64).i32(56, 5).i32(60, -1),
                               R("BmQzUnitResourceInfo", 64).i32(56, -1).i32(60, 3)},
                              units));
    return out;
}

}  // namespace tarnfix
