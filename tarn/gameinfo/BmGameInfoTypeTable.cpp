/*
 * Connects records in loaded scene packages to the slots of the global game data and takes them
 * out again. Three tables pair a type name with a bind function and an optional unbind function,
 * and three getters hand the tables out. A typical bind fetches the raw record, reads its key at a
 * fixed byte offset, checks the range and stores a pointer in the slot, so the scene's memory must
 * stay loaded while the slot is in use. Some binds copy bytes or derived values instead. A typical
 * unbind reads the key again and clears the slot, in some cases after checking that it still holds
 * the same record.
 */
#include "tarn/gameinfo/BmGameInfoTypeTable.h"

#include <cmath>
#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMapSceneInfo.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/yq/YqLog.h"

namespace {

using Item = QzPackageItem;

// May be null. rec() tests it first, and the code after BM_RECORD relies on that test when it
// dereferences gi() without checking. A function that skips BM_RECORD has to make its own check.
BmGameInfo* gi() {
    return g_pBmGameInfo;
}

// The item's record with `size` readable bytes, or null (also without the singleton).
const uint8_t* rec(KdScene* scene, Item* item, uint32_t size) {
    // With the test here, a missing singleton and a record that is too short leave a bind by the
    // same quiet exit, with no message logged.
    if (!gi())
        return nullptr;
    return static_cast<const uint8_t*>(scene->GetRecord(item, size));
}

// Declares r in the calling function and returns from that function when there is no record. It
// therefore fits void functions whose parameters are named scene and item, and can be used once
// per scope. The last return has no semicolon because the one written after BM_RECORD(n) completes
// it. The size must cover the furthest byte read later: a 32-bit read at offset 60 needs at least
// 64.
#define BM_RECORD(size)                          \
    const uint8_t* r = rec(scene, item, (size)); \
    if (!r)                                      \
    return

// The result goes to a %s in the error dialogs, which needs a real string, so a null name becomes
// an empty one.
const char* name3(const BmCharacterEntry& c) {
    const char* n = c.GetName(3);
    return n ? n : "";
}

// Records hold these limits in degrees, while the entries keep the converted integer angle.
// Converting once at bind time spares later readers the float work.
int32_t turnLimit(float degrees) {
    return BmDegreesToAngle(degrees);
}

// ---- Map parameter types ----
void bindNothing(KdScene*, Item*) {}
void bindTextureMerge(KdScene* scene, Item* item) {
    // Calls the scene directly instead of rec(), so map parameters also work while no game info
    // singleton exists.
    const uint8_t* r = static_cast<const uint8_t*>(scene->GetRecord(item, 16));
    // One non-zero word is enough: 0 and 1 enable merging, while 0 and 0 leave the scene's setting
    // as it was. Nothing here turns merging off again.
    if (r && (BmRd32(r, 8) || BmRd32(r, 12)))
        scene->EnableTextureMerge();
}
void bindMergeFile(KdScene* scene, Item* item) {
    const uint8_t* r = static_cast<const uint8_t*>(scene->GetRecord(item, 16));
    if (r && (BmRd32(r, 8) || BmRd32(r, 12)))
        scene->EnableMergeFile();
}
void bindPvs(KdScene* scene, Item* item) {
    const uint8_t* r = static_cast<const uint8_t*>(scene->GetRecord(item, 8));
    // Two zero words mean there is nothing to set. Otherwise the scene is handed the record
    // itself, not the two values.
    if (r && (BmRd32(r, 0) || BmRd32(r, 4)))
        scene->SetVisibility(r);
}

// ---- Countries, jobs, arms kinds, clothes ----
void bindCountry(KdScene* scene, Item* item) {
    BM_RECORD(4);
    const int32_t id = BmRd32(r, 0);
    // An id of -1 is logged as an unset field. Other ids outside 0..2, such as 3, are dropped
    // below without a message.
    if (id == -1) {
        YqPrintError("[ERROR][GameInfo] CountryInfo: Invalid country_id.\n");
        return;
    }
    if (id >= 0 && id <= 2)
        gi()->countries[id].record = r;
}
void unbindCountry(KdScene* scene, Item* item) {
    BM_RECORD(4);
    const int32_t id = BmRd32(r, 0);
    // The id comes from package data and indexes the array directly, so the range test has to be
    // repeated here: a record refused by the bind can still reach the unbind.
    if (id >= 0 && id <= 2)
        gi()->countries[id].record = nullptr;
}
void bindJob(KdScene* scene, Item* item) {
    BM_RECORD(254);
    const int32_t country = BmRd32(r, 0), job = BmRd32(r, 4);
    // Only -1 is reported in either field. Other pairs that do not exist are left to BmGetJob,
    // whose null result ends the bind quietly.
    if (job == -1) {
        YqPrintError("[ERROR][GameInfo] JobInfo: Invalid job_id.\n");
        return;
    }
    if (country == -1) {
        YqPrintError("[ERROR][GameInfo] JobInfo: Invalid country_id.\n");
        return;
    }
    BmJobEntry* e = BmGetJob(country, job);
    if (!e)
        return;
    // A second record for the same country and job is reported but still replaces the first, so
    // the last one bound wins. Most duplicate checks below work the same way.
    if (e->record)
        ErrorDialogPrintf(10004, "%d %d", static_cast<int>(country), static_cast<int>(job));
    e->record = r;
}
void unbindJob(KdScene* scene, Item* item) {
    BM_RECORD(254);
    if (BmJobEntry* e = BmGetJob(BmRd32(r, 0), BmRd32(r, 4)))
        e->record = nullptr;
}
void bindArmsKind(KdScene* scene, Item* item) {
    BM_RECORD(144);
    // The key is split: the kind is at offset 0 and the country at 12, and the lookup takes the
    // country first. The unbind must read the same two offsets in the same order.
    const int32_t kind = BmRd32(r, 0), country = BmRd32(r, 12);
    if (kind < 0 || kind > 35) {
        YqPrintError("[ERROR][GameInfo] ArmsKindInfo: Invalid arms_kind_id.\n");
        return;
    }
    if (country == -1) {
        YqPrintError("[ERROR][GameInfo] ArmsKindInfo: Invalid country_id.\n");
        return;
    }
    BmArmsKindEntry* e = BmGetArmsKind(country, kind);
    if (!e)
        return;
    if (e->record)
        ErrorDialogPrintf(10025, "%d %d", static_cast<int>(country), static_cast<int>(kind));
    e->record = r;
    // The limits are computed from the record just stored, so a replacing record also replaces
    // them. The second float sits at 140, which is why the record must be 144 bytes long.
    e->turnLimitA = turnLimit(BmRdF(r, 128));
    e->turnLimitB = turnLimit(BmRdF(r, 140));
}
void unbindArmsKind(KdScene* scene, Item* item) {
    BM_RECORD(144);
    // Clears the record alone. The two converted limits keep their last values, so readers should
    // test the record before using them.
    if (BmArmsKindEntry* e = BmGetArmsKind(BmRd32(r, 12), BmRd32(r, 0)))
        e->record = nullptr;
}
void bindCountryRelation(KdScene* scene, Item* item) {
    BM_RECORD(12);
    // Rows and columns outside 0..2 are refused by the setter.
    BmSetSideRelation(BmRd32(r, 0), BmRd32(r, 4), BmRd32(r, 8));
}
void bindClothesType(KdScene* scene, Item* item) {
    BM_RECORD(4);
    const int32_t type = BmRd32(r, 0);
    if (type == -1) {
        ErrorDialogPrintf(10523, "%d", static_cast<int>(type));
        return;
    }
    // A type without a slot is ignored quietly, whereas -1 above raises a dialog.
    BmRecordSlot* s = BmGetClothesTypeSlot(type);
    if (!s)
        return;
    if (s->record)
        ErrorDialogPrintf(10035, "%d", static_cast<int>(type));
    s->record = r;
}
void unbindClothesType(KdScene* scene, Item* item) {
    BM_RECORD(4);
    if (BmRecordSlot* s = BmGetClothesTypeSlot(BmRd32(r, 0)))
        s->record = nullptr;
}
void bindClothes(KdScene* scene, Item* item) {
    BM_RECORD(41);
    const int16_t id = BmRd16(r, 0);
    BmClothesEntry* c = BmGetClothes(id);
    // The message carries two more fields of the record, at 8 and 12, beside the id, which helps
    // to find the faulty entry in the data.
    if (!c) {
        ErrorDialogPrintf(10505, "%d %d %d", static_cast<int>(BmRd32(r, 8)),
                          static_cast<int>(BmRd32(r, 12)), static_cast<int>(id));
        return;
    }
    // The last number printed is read from the record already in place, so this must run before
    // the store below.
    if (c->record)
        ErrorDialogPrintf(10005, "%d %d %d %d", static_cast<int>(BmRd32(r, 8)),
                          static_cast<int>(BmRd32(r, 12)), static_cast<int>(id),
                          static_cast<int>(BmRd16(c->record, 0)));
    c->record = r;
    // Links to the type's slot, not to the type's record. The clothes can thus be bound before
    // their type: once the type record arrives, it is visible through this link. The link is null
    // when offset 12 names no slot.
    c->type = BmGetClothesTypeSlot(BmRd32(r, 12));
}
void unbindClothes(KdScene* scene, Item* item) {
    BM_RECORD(41);
    if (BmClothesEntry* c = BmGetClothes(BmRd16(r, 0))) {
        c->record = nullptr;
        c->type = nullptr;
    }
}

// ---- Army class ----
void bindClass(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->army.SetClassRecord(r);
}
void unbindClass(KdScene* scene, Item* item) {
    BM_RECORD(4);
    // The army holds one class record. Comparing first means that if A is bound, then B, unbinding
    // A leaves B in place.
    if (gi()->army.GetClassRecord() == r)
        gi()->army.SetClassRecord(nullptr);
}

// ---- Characters ----
void bindCharacter(KdScene* scene, Item* item) {
    BM_RECORD(64);
    const int32_t id = BmRd32(r, 0);
    // Character ids run from 1 to 247, so 0 is refused as well. The id indexes the array directly,
    // and this test is what keeps it in bounds.
    if (id < 1 || id > 247) {
        YqPrintError("[ERROR][GameInfo] CharacterInfo: Invalid char_id.\n");
        return;
    }
    BmCharacterEntry& c = gi()->characters[id];
    // The name is fetched before the new record is stored, so the dialog describes the entry as it
    // stood.
    if (c.record)
        ErrorDialogPrintf(10006, "%d %s", static_cast<int>(id), name3(c));
    c.record = r;
}
void unbindCharacter(KdScene* scene, Item* item) {
    BM_RECORD(64);
    const int32_t id = BmRd32(r, 0);
    if (id >= 1 && id <= 247)
        gi()->characters[id].record = nullptr;
}
void bindUnitResource(KdScene* scene, Item* item) {
    BM_RECORD(64);
    // One record type serves characters and vehicles. The character id is tried first, so a record
    // with character 5 and vehicle 10 goes to character 5 and the vehicle gets nothing. With both
    // ids out of range the record is logged and dropped.
    const int32_t character = BmRd32(r, 56), vehicle = BmRd32(r, 60);
    if (character >= 1 && character <= 247) {
        BmCharacterEntry& c = gi()->characters[character];
        // Here the first record wins: a second one is reported and not stored, the reverse of
        // bindCharacter.
        if (c.resource) {
            ErrorDialogPrintf(10019, "%d %d %s", static_cast<int>(character), 0, name3(c));
            return;
        }
        c.resource = r;
    } else if (vehicle >= 1 && vehicle <= 77) {
        // A second resource for a vehicle is also refused, but without a dialog.
        if (!gi()->vehicles[vehicle].resource)
            gi()->vehicles[vehicle].resource = r;
    } else {
        YqPrintError("[ERROR][GameInfo] UnitResourceInfo: Target is not selected.\n");
    }
}
// Battle outcomes read the byte at 64.
void bindCharacterCommon(KdScene* scene, Item* item) {
    BM_RECORD(65);
    BmCharacterCommon& h = gi()->characterCommon;
    h.record = r;
    // Unpacks three floats at offsets 28, 32 and 36. The fourth component is not in the record and
    // is set to 1 below, so the vector is complete after each bind.
    for (int i = 0; i < 3; ++i)
        h.vector[i] = BmRdF(r, 28 + 4 * i);
    h.vector[3] = 1.0f;
}
void unbindCharacterCommon(KdScene* scene, Item* item) {
    BM_RECORD(64);
    gi()->characterCommon.record = nullptr;
}
// The member parameters read the growth bytes 2..6.
void bindCharGrowthType(KdScene* scene, Item* item) {
    BM_RECORD(7);
    // The slots are not indexed by id: a record takes the first free one, so position says nothing
    // about the type. When no slot is free the record is dropped without a message.
    for (BmRecordSlot& g : gi()->charGrowthTypes)
        if (!g.record) {
            g.record = r;
            return;
        }
}
void unbindCharGrowthType(KdScene* scene, Item* item) {
    BM_RECORD(2);
    // Finds the slot by the 16-bit id at offset 0, since the bind order is not kept anywhere.
    // Clearing leaves a gap that the next bind fills. The first match ends the search, so of two
    // records with the same id one stays.
    for (BmRecordSlot& g : gi()->charGrowthTypes)
        if (g.record && BmRd16(g.record, 0) == BmRd16(r, 0)) {
            g.record = nullptr;
            return;
        }
}
void bindFixedChar(KdScene* scene, Item* item) {
    BM_RECORD(160);
    const int32_t id = BmRd32(r, 0);
    if (id < 0) {
        ErrorDialogPrintf(672, "%d", static_cast<int>(id));
        return;
    }
    // Ids of 0 and above are passed on, and a null result, meaning no entry to use, ends the bind
    // quietly.
    BmFixedCharEntry* f = gi()->FindFreeFixedChar(id);
    if (!f)
        return;
    // The entry must hold its record before it is given to the member list, because AddFixedChar
    // receives nothing but the entry. The member it returns then goes to the squads.
    f->SetRecord(r);
    BmArmyAddToSquads(gi()->army.GetMemberList().AddFixedChar(f));
}
void unbindFixedChar(KdScene* scene, Item* item) {
    BM_RECORD(160);
    // The entry is found by id, but it is cleared only if it still points at this very record. An
    // entry for the same id that points at other data is left alone.
    if (BmFixedCharEntry* f = gi()->FindFixedChar(BmRd32(r, 0)))
        if (f->fixed == r)
            f->fixed = nullptr;
}
// Taken only for a character that takes part in the current battle; with all eight custom
// copies in use the record is ignored.
void bindBattleOnlyFixedChar(KdScene* scene, Item* item) {
    BM_RECORD(160);
    const int32_t id = BmRd32(r, 0);
    if (id < 0) {
        ErrorDialogPrintf(672, "%d", static_cast<int>(id));
        return;
    }
    // Both tests run before an entry is looked up, so a record that is not wanted takes neither an
    // entry nor a copy.
    if (!gi()->slg.battleInfo.IsParticipant(id) || gi()->customCharCount >= 8)
        return;
    BmFixedCharEntry* f = gi()->FindFreeFixedChar(id);
    if (!f)
        return;
    // The copy is made after an entry has been found, so a failed lookup does not use up one of
    // the copies.
    uint8_t* copy = gi()->AllocCustomChar(r);
    if (!copy)
        return;
    // The entry works from the copy, not from the scene's record, so it does not depend on the
    // scene staying loaded. No member is added to the army here, unlike in bindFixedChar.
    f->SetRecord(copy);
    f->custom = copy;
}
void bindAffinity(KdScene* scene, Item* item) {
    BM_RECORD(8);
    const int32_t a = BmRd32(r, 0), b = BmRd32(r, 4);
    if (a == -1 || b == -1) {
        YqPrintError("[ERROR][GameInfo] CharacterAffinityInfo: Invalid char_id.\n");
        return;
    }
    // Sets the bond between the two characters to 1. Only -1 is caught above; other ids go to
    // SetCharacterBond as they are.
    gi()->SetCharacterBond(a, b, 1);
}

// ---- Missions ----
void bindMission(KdScene* scene, Item* item) {
    BM_RECORD(71);
    // The mission id is a 16-bit field at 64, not at the start of the record, and bind and unbind
    // must agree on that. Ids 0 to 288 are valid, so 0 is a real mission here.
    const int16_t id = BmRd16(r, 64);
    if (id < 0 || id > 288) {
        YqPrintError("[ERROR][GameInfo] MissionInfo: Invalid mission_id.\n");
        return;
    }
    BmMissionEntry& m = gi()->missions[id];
    if (m.record)
        ErrorDialogPrintf(10021, "%d", static_cast<int>(id));
    m.record = r;
}
void unbindMission(KdScene* scene, Item* item) {
    BM_RECORD(71);
    const int16_t id = BmRd16(r, 64);
    if (id < 0 || id > 288) {
        YqPrintError("[ERROR][GameInfo] MissionInfo: Invalid mission_id.\n");
        return;
    }
    gi()->missions[id].record = nullptr;
}

// ---- Battle set-up ----
// Per-mission records: a test record only in test-mission mode, another only for the current
// mission (its id at `idOffset`).
bool forThisMission(const uint8_t* r, uint32_t idOffset) {
    // The word at 0 marks a test record, and its mission id is then not looked at. For an ordinary
    // record both conditions must hold: with id 12 it is taken when mission 12 is current and test
    // mode is off, and refused for mission 13 or in test mode.
    const BmSlgGameInfo& slg = gi()->slg;
    if (BmRd32(r, 0) != 0)
        return slg.IsTestMission();
    return !slg.IsTestMission() && BmRd16(r, idOffset) == slg.GetMissionId();
}
void bindBattlePhase(KdScene* scene, Item* item) {
    BM_RECORD(48);
    const int8_t influence = BmRd8(r, 22);
    // Checked before the mission filter, so a bad value is logged even when the record belongs to
    // another mission. The valid values are 0 and 1.
    if (influence < 0 || influence > 1) {
        YqPrintError("[ERROR][GameInfo] BattlePhaseInfo: Invalid battle phase.\n");
        return;
    }
    // The id offset depends on the record layout: 20 here, and 4 for the two result records
    // further down.
    if (!forThisMission(r, 20))
        return;
    if (BmInfluenceInfo* info = BmGetInfluenceInfo(influence))
        info->Bind(r);
}
void bindBattleArea(KdScene* scene, Item* item) {
    BM_RECORD(20);
    // The battle info object does its own filing. This function and several below only vouch for
    // the record's length, so the size given here must match what the called method reads.
    gi()->slg.battleInfo.BindArea(r);
}
void unbindBattleArea(KdScene* scene, Item* item) {
    BM_RECORD(20);
    gi()->slg.battleInfo.UnbindArea(r);
}
void bindPlacementUnitType(KdScene* scene, Item* item) {
    BM_RECORD(8);
    const int32_t type = BmRd32(r, 0);
    // Ten types, 0 to 9. Other values are ignored without a message, and a second record for a
    // type silently replaces the first.
    if (type >= 0 && type <= 9)
        gi()->slg.placementUnitTypes[type] = r;
}
void unbindPlacementUnitType(KdScene* scene, Item* item) {
    BM_RECORD(8);
    const int32_t type = BmRd32(r, 0);
    if (type >= 0 && type <= 9 && gi()->slg.placementUnitTypes[type])
        gi()->slg.placementUnitTypes[type] = nullptr;
}
void bindPlacementArmsKindTable(KdScene* scene, Item* item) {
    BM_RECORD(96);
    gi()->slg.battleInfo.npcTable.BindArmsKindTable(r);
}
void bindNpcWeaponTable(KdScene* scene, Item* item) {
    BM_RECORD(908);
    gi()->slg.battleInfo.npcTable.BindWeaponTable(r);
}
void bindNpcClothesTable(KdScene* scene, Item* item) {
    BM_RECORD(108);
    gi()->slg.battleInfo.npcTable.BindClothesTable(r);
}
void bindResultCommon(KdScene* scene, Item* item) {
    BM_RECORD(89);
    // A repeated record is only logged. The new one is stored all the same.
    if (gi()->slg.resultCommon)
        YqPrintError("ResultCommonInfo is already validated");
    gi()->slg.resultCommon = r;
}
void unbindResultCommon(KdScene* scene, Item* item) {
    BM_RECORD(89);
    gi()->slg.resultCommon = nullptr;
}
void bindResultInfo(KdScene* scene, Item* item) {
    BM_RECORD(80);
    // The mission filter runs at bind time, so a record bound while another mission is current is
    // lost until it is bound again.
    if (forThisMission(r, 4))
        gi()->slg.battleInfo.result.BindResultInfo(r);
}
void bindResultItemTable(KdScene* scene, Item* item) {
    BM_RECORD(64);
    if (forThisMission(r, 4))
        gi()->slg.battleInfo.result.BindItemTable(r);
}
void bindSlgInfo(KdScene* scene, Item* item) {
    BM_RECORD(90);
    if (gi()->slg.slgRecord)
        ErrorDialogPrintf(10022, "%s", "");
    gi()->slg.slgRecord = r;
}
void unbindSlgInfo(KdScene* scene, Item* item) {
    BM_RECORD(90);
    // With two records bound in turn, the slot holds the second. Unbinding the first then fails
    // this comparison and leaves the second in use.
    if (gi()->slg.slgRecord == r)
        gi()->slg.slgRecord = nullptr;
}
void bindDetailedInfo(KdScene* scene, Item* item) {
    BM_RECORD(448);
    gi()->slg.battleInfo.BindDetailedInfo(r);
}
void unbindDetailedInfo(KdScene* scene, Item* item) {
    BM_RECORD(448);
    // Tests the public field before calling the battle info, so the unbind of a replaced record
    // does not drop the current one.
    if (gi()->slg.battleInfo.detailedInfo == r)
        gi()->slg.battleInfo.UnbindDetailedInfo();
}
void bindAreaConnection(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->slg.battleInfo.BindAreaConnection(r);
}
void unbindAreaConnection(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->slg.battleInfo.UnbindAreaConnection(r);
}
void bindStronghold(KdScene* scene, Item* item) {
    BM_RECORD(116);
    gi()->slg.battleInfo.BindStronghold(r);
}
void unbindStronghold(KdScene* scene, Item* item) {
    BM_RECORD(116);
    gi()->slg.battleInfo.UnbindStronghold(r);
}
void bindReinforcement(KdScene* scene, Item* item) {
    BM_RECORD(116);
    gi()->slg.battleInfo.BindReinforcement(r);
}
void unbindReinforcement(KdScene* scene, Item* item) {
    BM_RECORD(116);
    gi()->slg.battleInfo.UnbindReinforcement(r);
}

// ---- Battle parameters ----
// A holder of one record: set on bind, cleared on unbind when it holds that record.
template <const uint8_t* BmSlgGameInfo::*Holder>
void bindHolder(KdScene* scene, Item* item) {
    // Holder is a pointer to a member fixed at compile time, so each field gets its own plain
    // function that a table row can point to. A new single-record field needs a row, not a new
    // function. No byte of the record is read here; the 4 is just a minimum length.
    BM_RECORD(4);
    gi()->slg.*Holder = r;
}
template <const uint8_t* BmSlgGameInfo::*Holder>
void unbindHolder(KdScene* scene, Item* item) {
    BM_RECORD(4);
    if (gi()->slg.*Holder)
        gi()->slg.*Holder = nullptr;
}
void bindCamera(KdScene* scene, Item* item) {
    BM_RECORD(92);
    gi()->slg.camera.Bind(r);
}
void unbindCamera(KdScene* scene, Item* item) {
    BM_RECORD(92);
    gi()->slg.camera.Unbind(r);
}
void bindLandform(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->slg.BindLandform(r);
}
void unbindLandform(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->slg.UnbindLandform(r);
}
void bindGaze(KdScene* scene, Item* item) {
    BM_RECORD(52);
    gi()->slg.SetGazeEntry(r);
}
void bindBuddyEffect(KdScene* scene, Item* item) {
    BM_RECORD(12);
    gi()->slg.SetBuddyEffect(r);
}
void bindMapAreaParam(KdScene* scene, Item* item) {
    BM_RECORD(24);
    // Hands the record to the map scene code and does not use gi(), yet BM_RECORD still makes the
    // singleton a condition.
    BmMapSceneBindAreaParam(r);
}
void bindMapCommonResource(KdScene* scene, Item* item) {
    BM_RECORD(8);
    BmMapSceneBindCommonResource(r);
}

void bindMissionTestInfo(KdScene* scene, Item* item) {
    // Copies the bytes, so no unbind is needed. The 64 must match the size asked for above, and
    // testInfo must have room for it. Records for other missions leave the previous contents in
    // place.
    BM_RECORD(64);
    if (BmRd16(r, 0) == gi()->slg.GetMissionId())
        std::memcpy(gi()->slg.battleInfo.testInfo, r, 64);
}

// ---- Vehicles ----
void bindVehicle(KdScene* scene, Item* item) {
    BM_RECORD(124);
    const int32_t id = BmRd32(r, 0);
    // Vehicle ids run from 1 to 77, with 0 refused, as with characters.
    if (id < 1 || id > 77) {
        YqPrintError("[ERROR][GameInfo] VehicleInfo: Invalid vehicle_id.\n");
        return;
    }
    BmVehicleEntry& v = gi()->vehicles[id];
    if (v.record)
        ErrorDialogPrintf(10017, "%d", static_cast<int>(id));
    v.record = r;
    // Derived from the floats at 48 and 60 when the record is stored. unbindVehicle clears the
    // record but not these two values.
    v.turnLimitA = turnLimit(BmRdF(r, 48));
    v.turnLimitB = turnLimit(BmRdF(r, 60));
}
void unbindVehicle(KdScene* scene, Item* item) {
    // Asks for 4 bytes where the bind asked for 124, because only the id is read here.
    BM_RECORD(4);
    const int32_t id = BmRd32(r, 0);
    if (id >= 1 && id <= 77 && gi()->vehicles[id].record == r)
        gi()->vehicles[id].record = nullptr;
}
void bindVehicleCommon(KdScene* scene, Item* item) {
    BM_RECORD(8);
    gi()->vehicleCommon.record = r;
}
void unbindVehicleCommon(KdScene* scene, Item* item) {
    BM_RECORD(8);
    if (gi()->vehicleCommon.record == r)
        gi()->vehicleCommon.record = nullptr;
}
void bindUnitCommon(KdScene* scene, Item* item) {
    BM_RECORD(12);
    gi()->slg.unitCommon = r;
}
void unbindUnitCommon(KdScene* scene, Item* item) {
    BM_RECORD(12);
    if (gi()->slg.unitCommon == r)
        gi()->slg.unitCommon = nullptr;
}
void bindVehicleGrowthType(KdScene* scene, Item* item) {
    BM_RECORD(8);
    // First free slot, as for the character growth types; a record that finds none is dropped
    // quietly.
    for (BmRecordSlot& g : gi()->vehicleGrowthTypes)
        if (!g.record) {
            g.record = r;
            return;
        }
}
void unbindVehicleGrowthType(KdScene* scene, Item* item) {
    BM_RECORD(8);
    if (BmRecordSlot* g = gi()->FindVehicleGrowthType(BmRd16(r, 0)))
        g->record = nullptr;
}
void nameSquadBuilds(const BmFixedVehicleEntry* f) {
    // Picks the name in three steps: the vehicle's own custom name, then the name of its model,
    // whose id is at offset 4 of the fixed record, and finally an empty string. An empty custom
    // name counts as missing. f->fixed must be set before the call, because the second step reads
    // it.
    const char* name = BmFixedVehicleGetCustomName(f, 2);
    if (!name || !*name)
        name = BmGetVehicleName(BmGetVehicle(BmRd32(f->fixed, 4)), 2);
    // The same name goes to the build of each of the 16 squads that exists; a null squad is
    // skipped.
    for (int32_t n = 0; n < 16; ++n)
        if (BmSquad* s = BmGetSquad(n))
            s->build.SetName(name ? name : "");
}
void bindFixedVehicle(KdScene* scene, Item* item) {
    BM_RECORD(106);
    const int32_t id = BmRd32(r, 0);
    if (id < 0) {
        ErrorDialogPrintf(673, "%d", static_cast<int>(id));
        return;
    }
    BmFixedVehicleEntry* f = gi()->FindFreeFixedVehicle(id);
    if (!f)
        return;
    // Set before the two calls that use the entry: AddFixedVehicle receives it below, and
    // nameSquadBuilds reads the model id through it.
    f->fixed = r;
    BmMember* m = gi()->army.GetMemberList().AddFixedVehicle(f);
    // Only a member of category 0 in state 1 or 2 joins the squads and gives its name to their
    // builds. Any other member is still in the list, and the null test covers a failed add.
    if (m && m->GetCategory() == 0 && (m->GetState() == 1 || m->GetState() == 2)) {
        BmArmyAddToSquads(m);
        nameSquadBuilds(f);
    }
}
void unbindFixedVehicle(KdScene* scene, Item* item) {
    BM_RECORD(4);
    if (BmFixedVehicleEntry* f = gi()->FindFixedVehicle(BmRd32(r, 0)))
        if (f->fixed == r)
            f->fixed = nullptr;
}
// Taken only for the battle's placed units; a record past the eight custom copies is ignored
// (there is no copy to make an entry from).
void bindBattleOnlyFixedVehicle(KdScene* scene, Item* item) {
    BM_RECORD(112);
    const int32_t id = BmRd32(r, 0);
    if (id < 0) {
        ErrorDialogPrintf(673, "%d", static_cast<int>(id));
        return;
    }
    // Placement is tested first, so vehicles that are not on the field use neither an entry nor a
    // copy.
    if (!gi()->slg.IsPlacedUnit(id))
        return;
    if (gi()->customVehicleCount >= 8)
        return;
    BmFixedVehicleEntry* f = gi()->FindFreeFixedVehicle(id);
    if (!f)
        return;
    uint8_t* copy = gi()->AllocCustomVehicle(r);
    if (!copy)
        return;
    // Both fields point at the same copy: fixed is what readers use, and custom also keeps it as
    // the entry's own copy. The entry is not added to the member list here, unlike in
    // bindFixedVehicle.
    f->fixed = copy;
    f->custom = copy;
}

// ---- Vehicle parts ----
void bindPartsType(KdScene* scene, Item* item) {
    BM_RECORD(4);
    const int32_t id = BmRd32(r, 0);
    if (id == -1) {
        ErrorDialogPrintf(10522, "%d", static_cast<int>(id));
        return;
    }
    BmRecordSlot* t = BmGetVehiclePartsType(id);
    if (!t)
        return;
    // The message comes before the store, and the new record replaces the old one.
    if (t->record)
        ErrorDialogPrintf(10034, "%d", static_cast<int>(id));
    t->record = r;
}
void unbindPartsType(KdScene* scene, Item* item) {
    BM_RECORD(4);
    if (BmRecordSlot* t = BmGetVehiclePartsType(BmRd32(r, 0)); t && t->record == r)
        t->record = nullptr;
}
// Minimum record length by part type. The index is the number that the small wrappers below pass
// in, so the order must stay body, turret, shoulder, armor, backpack, coloring. A turret, type 1,
// needs 140 bytes. Even the shortest, 24, covers the flag byte at 8 that bindParts reads for each
// type.
constexpr uint32_t kPartsRecordSize[6] = {72, 140, 32, 24, 32, 40};
void bindParts(KdScene* scene, Item* item, int32_t type) {
    BM_RECORD(kPartsRecordSize[type]);
    const int16_t number = BmRd16(r, 4);
    // Part numbers 0 to 390 are shared by the six types, so a body and a turret with the same
    // number would compete for one entry.
    if (number < 0 || number > 390) {
        ErrorDialogPrintf(10516, "%d", static_cast<int>(number));
        return;
    }
    BmVehicleParts& p = gi()->vehicleParts[number];
    if (p.record)
        ErrorDialogPrintf(10016, "%d", static_cast<int>(number));
    // Points at the type's slot, so a type record bound later is seen through this link without
    // binding the part again.
    p.type = &gi()->vehiclePartsTypes[type];
    p.record = r;
    p.typed = r;
    // Bit 2 of byte 8 makes this the part fitted to the squads' builds. A value of 6 (binary 110)
    // has the bit set, while 3 (binary 011) has not. If several parts of one type carry it,
    // SetPart runs for each, in bind order.
    if (r[8] & 4) {
        // Uses the id from the type's record when that is bound and falls back to the slot index
        // when it is not. The two can differ, so binding the types before the parts gives the id
        // from the data.
        const int32_t typeId = p.type->record ? BmRd32(p.type->record, 0) : type;
        for (int32_t n = 0; n < 16; ++n)
            if (BmSquad* s = BmGetSquad(n))
                s->build.SetPart(typeId, number);
    }
}
void unbindParts(KdScene* scene, Item* item) {
    BM_RECORD(8);
    // Serves the six part types, so it asks for 8 bytes, enough for the number at 4. The type link
    // is left as it was; the two record pointers are cleared together because they were set
    // together.
    const int16_t number = BmRd16(r, 4);
    if (number >= 0 && number <= 390) {
        gi()->vehicleParts[number].record = nullptr;
        gi()->vehicleParts[number].typed = nullptr;
    }
}
void bindPartsBody(KdScene* s, Item* i) {
    bindParts(s, i, 0);
}
void bindPartsTurret(KdScene* s, Item* i) {
    bindParts(s, i, 1);
}
void bindPartsShoulder(KdScene* s, Item* i) {
    bindParts(s, i, 2);
}
void bindPartsArmor(KdScene* s, Item* i) {
    bindParts(s, i, 3);
}
void bindPartsBackpack(KdScene* s, Item* i) {
    bindParts(s, i, 4);
}
void bindPartsColoring(KdScene* s, Item* i) {
    bindParts(s, i, 5);
}

// ---- Weapons ----
void bindWeaponType(KdScene* scene, Item* item) {
    BM_RECORD(24);
    const int32_t id = BmRd32(r, 0);
    BmWeaponTypeEntry* t = BmGetWeaponType(id);
    if (!t)
        return;
    if (t->record) {
        // The old name is not stored in the entry. Offset 4 of the old record holds a 32-bit
        // reference that BmRecordText turns into text, and the cast keeps the top bit from being
        // read as a sign. A null text becomes an empty string for %s.
        const char* old = BmRecordText(static_cast<uint32_t>(BmRd32(t->record, 4)));
        ErrorDialogPrintf(10028, "%s %d", old ? old : "", static_cast<int>(id));
    }
    t->record = r;
}
void unbindWeaponType(KdScene* scene, Item* item) {
    BM_RECORD(24);
    if (BmWeaponTypeEntry* t = BmGetWeaponType(BmRd32(r, 0)))
        t->record = nullptr;
}
void bindWeapon(KdScene* scene, Item* item) {
    BM_RECORD(127);
    const int16_t number = BmRd16(r, 82);
    // The weapon number is at 82 and runs from 0 to 376. A number out of range is dropped without
    // a message here, unlike a part number.
    if (number < 0 || number > 376)
        return;
    BmWeaponEntry& w = gi()->weapons[number];
    if (w.record) {
        // Looked up while w still holds the old record, so the dialog names the type of the weapon
        // being replaced.
        const char* type = BmGetWeaponTypeName(&w);
        ErrorDialogPrintf(10001, "%s %d", type ? type : "", static_cast<int>(number));
    }
    w.record = r;
}
void unbindWeapon(KdScene* scene, Item* item) {
    BM_RECORD(127);
    const int16_t number = BmRd16(r, 82);
    if (number >= 0 && number <= 376)
        gi()->weapons[number].record = nullptr;
}
void bindWeaponCommon(KdScene* scene, Item* item) {
    BM_RECORD(28);
    gi()->weaponCommon.record = r;
}
void unbindWeaponCommon(KdScene* scene, Item* item) {
    BM_RECORD(28);
    gi()->weaponCommon.record = nullptr;
}
void bindBringOn(KdScene* scene, Item* item) {
    BM_RECORD(48);
    gi()->weaponBringOn.record = r;
}
void unbindBringOn(KdScene* scene, Item* item) {
    BM_RECORD(48);
    gi()->weaponBringOn.record = nullptr;
}

// ---- Development ----
template <class Entry>
void storeDuplicate(Entry* e, const uint8_t* r, int32_t code, int32_t key) {
    // Works with any entry that has a record field. The key is used just for the message; the
    // caller has already found the entry and must not pass null. After the report the new record
    // replaces the old one.
    if (e->record)
        ErrorDialogPrintf(code, "%d", static_cast<int>(key));
    e->record = r;
}
void bindBlueprint(KdScene* scene, Item* item) {
    BM_RECORD(12);
    const int16_t index = BmRd16(r, 4);
    BmSavedSlot* b = BmGetBlueprint(index);
    if (!b) {
        ErrorDialogPrintf(10519, "%d", static_cast<int>(index));
        return;
    }
    const int16_t weapon = BmRd16(r, 6), clothes = BmRd16(r, 8), parts = BmRd16(r, 10);
    // A blueprint must name exactly one product, so the three range tests are added up as 0 or 1
    // each. Weapon 12 with clothes -1 and parts -1 gives 1 and is accepted; weapon 12 with clothes
    // 3 gives 2, and three times -1 gives 0, both refused. As 0 is a valid number in each range,
    // an unused field has to hold something out of range such as -1.
    const int valid = (weapon >= 0 && weapon <= 376) + (clothes >= 0 && clothes <= 11) +
                      (parts >= 0 && parts <= 390);
    if (valid != 1) {
        ErrorDialogPrintf(10520, "%d", static_cast<int>(index));
        return;
    }
    storeDuplicate(b, r, 10032, index);
}
void unbindBlueprint(KdScene* scene, Item* item) {
    BM_RECORD(12);
    if (BmSavedSlot* b = BmGetBlueprint(BmRd16(r, 4)))
        b->record = nullptr;
}
void bindDevMaterial(KdScene* scene, Item* item) {
    BM_RECORD(12);
    const int16_t index = BmRd16(r, 8);
    BmCountEntry* m = BmGetDevMaterial(index);
    // Three faults share one error code: an unknown index, -1 at offset 4, and a value above 4 in
    // the last byte. The null test stands first but nothing depends on it, since the other two
    // read the record, not m.
    if (!m || BmRd32(r, 4) == -1 || r[11] > 4) {
        ErrorDialogPrintf(10529, "%d", static_cast<int>(index));
        return;
    }
    storeDuplicate(m, r, 10042, index);
}
void unbindDevMaterial(KdScene* scene, Item* item) {
    BM_RECORD(12);
    if (BmCountEntry* m = BmGetDevMaterial(BmRd16(r, 8)))
        m->record = nullptr;
}
void bindDevTicket(KdScene* scene, Item* item) {
    BM_RECORD(4);
    // An unknown ticket id is ignored quietly, where blueprints and materials raise a dialog.
    if (BmCountEntry* t = BmGetDevTicket(BmRd32(r, 0)))
        storeDuplicate(t, r, 10045, BmRd32(r, 0));
}
void unbindDevTicket(KdScene* scene, Item* item) {
    BM_RECORD(4);
    if (BmCountEntry* t = BmGetDevTicket(BmRd32(r, 0)))
        t->record = nullptr;
}
void bindWeaponDevParts(KdScene* scene, Item* item) {
    BM_RECORD(10);
    if (BmCountEntry* p = BmGetWeaponDevParts(BmRd16(r, 8)))
        storeDuplicate(p, r, 10043, BmRd16(r, 8));
}
void unbindWeaponDevParts(KdScene* scene, Item* item) {
    BM_RECORD(10);
    if (BmCountEntry* p = BmGetWeaponDevParts(BmRd16(r, 8)))
        p->record = nullptr;
}
void bindWeaponDev(KdScene* scene, Item* item) {
    BM_RECORD(197);
    // Code 10001 is also used by bindWeapon. The message here has just the number, while that one
    // puts the type name before it.
    if (BmWeaponDevEntry* d = BmGetWeaponDev(BmRd16(r, 48)))
        storeDuplicate(d, r, 10001, BmRd16(r, 48));
}
void unbindWeaponDev(KdScene* scene, Item* item) {
    BM_RECORD(197);
    if (BmWeaponDevEntry* d = BmGetWeaponDev(BmRd16(r, 48)))
        d->record = nullptr;
}
void bindClothesDev(KdScene* scene, Item* item) {
    BM_RECORD(185);
    BmClothesDevEntry* d = BmGetClothesDev(BmRd16(r, 0));
    if (!d) {
        // Shares its error code with bindClothes, which prints three numbers where this prints
        // one. The duplicate code below is shared in the same way.
        ErrorDialogPrintf(10505, "%d", static_cast<int>(BmRd16(r, 0)));
        return;
    }
    storeDuplicate(d, r, 10005, BmRd16(r, 0));
}
void unbindClothesDev(KdScene* scene, Item* item) {
    BM_RECORD(185);
    if (BmClothesDevEntry* d = BmGetClothesDev(BmRd16(r, 0)))
        d->record = nullptr;
}
BmVehiclePartsDevEntry* partsDev(const uint8_t* r) {
    // Returns null for an id outside 0..390, so the callers can use the result as their range
    // check. It uses gi() directly and must be called after BM_RECORD.
    const int16_t id = BmRd16(r, 20);
    return id >= 0 && id <= 390 ? &gi()->vehiclePartsDevs[id] : nullptr;
}
void bindPartsDev(KdScene* scene, Item* item, bool second) {
    BM_RECORD(22);
    BmVehiclePartsDevEntry* d = partsDev(r);
    if (!d) {
        ErrorDialogPrintf(10516, "%d", static_cast<int>(BmRd16(r, 20)));
        return;
    }
    // A reference to the pointer itself, so the check and the store below act on the chosen half
    // of the entry. The two record types fill separate halves and can arrive in either order; a
    // duplicate is reported only within one half.
    const uint8_t*& slot = second ? d->second : d->first;
    if (slot)
        ErrorDialogPrintf(10016, "%d", static_cast<int>(BmRd16(r, 20)));
    slot = r;
}
void bindPartsDev1(KdScene* scene, Item* item) {
    bindPartsDev(scene, item, false);
}
void bindPartsDev2(KdScene* scene, Item* item) {
    bindPartsDev(scene, item, true);
}
void unbindPartsDev(KdScene* scene, Item* item) {
    BM_RECORD(22);
    if (BmVehiclePartsDevEntry* d = partsDev(r)) {
        // Both record types share this function, so unbinding either one clears both halves of the
        // entry.
        d->first = nullptr;
        d->second = nullptr;
    }
}
void bindLaboLevel(KdScene* scene, Item* item) {
    BM_RECORD(20);
    BmRecordSlot* l = BmGetLaboLevel(BmRd32(r, 0));
    if (!l) {
        ErrorDialogPrintf(10521, "%d", static_cast<int>(BmRd32(r, 0)));
        return;
    }
    storeDuplicate(l, r, 10033, BmRd32(r, 0));
}
void unbindLaboLevel(KdScene* scene, Item* item) {
    BM_RECORD(20);
    if (BmRecordSlot* l = BmGetLaboLevel(BmRd32(r, 0)))
        l->record = nullptr;
}
void bindConsumeItem(KdScene* scene, Item* item) {
    BM_RECORD(4);
    // A single slot with no key, so any second record counts as a duplicate. It is reported and
    // then takes the slot.
    if (gi()->consumeItems.record)
        ErrorDialogPrintf(10046, "consume item");
    gi()->consumeItems.record = r;
}
void unbindConsumeItem(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->consumeItems.record = nullptr;
}
void bindOsmera(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->osmera.record = r;
}

// ---- Map objects, AI ----
void bindMapObject(KdScene* scene, Item* item) {
    BM_RECORD(4);
    const int32_t id = BmRd32(r, 0);
    // As with countries, -1 is logged while other ids outside 0..55 are skipped quietly.
    if (id == -1) {
        YqPrintError("[ERROR][GameInfo] MapObjectInfo: Invalid map_object_id.\n");
        return;
    }
    if (id < 0 || id > 55)
        return;
    if (gi()->mapObjects[id].record)
        ErrorDialogPrintf(10012, "%d", static_cast<int>(id));
    gi()->mapObjects[id].record = r;
}
void bindMapObjectCommon(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->mapObjectCommon.record = r;
}
void bindAICommon(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->aiLists.common = r;
}
void bindUnitAIType(KdScene* scene, Item* item) {
    BM_RECORD(12);
    // The AI lists collect records one after another, so no key is read here. Binding the same
    // record again calls the add again.
    gi()->aiLists.AddUnitAIType(r);
}
void bindUnitAIEval(KdScene* scene, Item* item) {
    BM_RECORD(4);
    gi()->aiLists.AddEvalParam(r);
}

// ---- Potentials and orders (copied; no unbind) ----
void bindPotential(KdScene* scene, Item* item) {
    BM_RECORD(44);
    // Fill takes the values out of the record, and the upper bound is exclusive: 333 is the last
    // valid index.
    const int32_t index = BmRd32(r, 0);
    if (index >= 0 && index < 334)
        gi()->potentials[index].Fill(r);
}
void bindSpecialPotential(KdScene* scene, Item* item) {
    BM_RECORD(16);
    const int32_t index = BmRd32(r, 0);
    if (index >= 0 && index < 55)
        gi()->specialPotentials[index].Fill(r);
}
void bindPotentialDefine(KdScene* scene, Item* item) {
    BM_RECORD(68);
    gi()->potentialDefine.Fill(r);
}
void bindFixedPotentialEquip(KdScene* scene, Item* item) {
    BM_RECORD(96);
    const int32_t id = BmRd32(r, 0);
    BmFixedPotentialEquip* e = gi()->GetFixedPotentialEquipEntry(id);
    if (!e) {
        ErrorDialogPrintf(10036, "Potential : %d", static_cast<int>(id));
        return;
    }
    e->Fill(r);
    // The two links depend on the define record, whose values are compared at this moment. It must
    // be bound first: if it arrives later, entries already bound are not compared again and the
    // link is not made. The tests are separate, not if and else, so one entry may serve both.
    if (id == gi()->potentialDefine.values[0])
        gi()->potentialPetrok.link = e;
    if (id == gi()->potentialDefine.values[3])
        gi()->potentialIlvane.link = e;
}
void bindPotentialIlvane(KdScene* scene, Item* item) {
    BM_RECORD(10);
    gi()->potentialIlvane.Fill(r);
}
void bindPotentialPetrok(KdScene* scene, Item* item) {
    BM_RECORD(64);
    gi()->potentialPetrok.Fill(r);
}
void bindOrder(KdScene* scene, Item* item) {
    BM_RECORD(32);
    // Orders are built from two record types with the same id at offset 0. Fill and FillLearn each
    // take their share into the same entry, and an unknown id is skipped.
    if (BmOrderEntry* o = gi()->GetOrder(BmRd32(r, 0)))
        o->Fill(r);
}
void bindOrderLearn(KdScene* scene, Item* item) {
    BM_RECORD(13);
    if (BmOrderEntry* o = gi()->GetOrder(BmRd32(r, 0)))
        o->FillLearn(r);
}
void bindMissionPurchase(KdScene* scene, Item* item) {
    BM_RECORD(1);
    // The key is one unsigned byte, which is why a single readable byte is enough. The slot
    // receives a pointer to the record, not a copy as with the potentials above.
    if (BmRecordSlot* s = gi()->GetMissionPurchase(r[0]))
        s->record = r;
}
void bindNewspaper(KdScene* scene, Item* item) {
    BM_RECORD(4);
    if (BmRecordSlot* s = gi()->GetNewspaper(BmRd32(r, 0)))
        s->record = r;
}

// ---- Aces and explosives ----
void bindAce(KdScene* scene, Item* item) {
    BM_RECORD(18);
    const int16_t index = BmRd16(r, 16);
    BmAceEntry* a = BmGetAceEntry(index);
    if (!a)
        return;
    // The index sits at 16, the last two of the 18 bytes asked for. A repeated index is reported
    // and the newer record is kept.
    if (a->record)
        ErrorDialogPrintf(10047, "%d", static_cast<int>(index));
    a->record = r;
}
void unbindAce(KdScene* scene, Item* item) {
    BM_RECORD(18);
    if (BmAceEntry* a = BmGetAceEntry(BmRd16(r, 16)))
        a->record = nullptr;
}
void bindExplosive(KdScene* scene, Item* item) {
    BM_RECORD(4);
    const int32_t type = BmRd32(r, 0);
    if (type == -1) {
        YqPrintError("[ERROR][GameInfo] ExplosiveInfo: Invalid type.\n");
        return;
    }
    BmRecordSlot* e = BmGetExplosive(type);
    // Logs -1 and an index beyond the slots as separate messages. A repeated type is not reported:
    // the newer record just takes the slot.
    if (!e) {
        YqPrintError("[ERROR][GameInfo] ExplosiveInfo: Over Explosive max.\n");
        return;
    }
    e->record = r;
}
void unbindExplosive(KdScene* scene, Item* item) {
    BM_RECORD(4);
    if (BmRecordSlot* e = BmGetExplosive(BmRd32(r, 0)))
        e->record = nullptr;
}

#undef BM_RECORD

// Each constant has a single bit set, and each row carries one of them, except the closing row,
// which has 0.
constexpr uint32_t kF40 = 0x40000000u, kF02 = 0x02000000u, kF008 = 0x00800000u, kF004 = 0x00400000u,
                   kF001 = 0x00100000u, kF400 = 0x00000400u, kF20 = 0x00000020u, kF01 = 0x00000001u;

// The names here include an id after the colon, which is part of the string and must stay exact.
// Types bound to bindNothing are listed but have no effect. The row of nulls must stay last: the
// getter returns a bare pointer without a count, so it is what marks the end.
const KdSceneTypeRow kMapParameterTypes[] = {
    {kF40, "UfColor:A2E5C338-1A8B-4157-9DA2-60344DEE32F4", &bindNothing, nullptr},
    {kF40, "QzParameterLight:3C99B6C4-DD3F-4de6-BAAB-AEAA02CD9682", &bindNothing, nullptr},
    {kF40, "QzParameterStaticLight:838C0603-7157-457a-B2C5-CC8E9A941296", &bindNothing, nullptr},
    {kF40, "QzParameterTextureMerge:3FD22DC9-663B-49e5-BE86-59E8F47F3E04", &bindTextureMerge,
     nullptr},
    {kF40, "QzParameterMergeFile:40337FBD-A246-4e9d-BF73-2C4CCCCA51D3", &bindMergeFile, nullptr},
    {kF40, "QzParameterPvs:399BEE84-C4A6-4ee4-91BF-342D73856BA8", &bindPvs, nullptr},
    {0, nullptr, nullptr, nullptr},
};

// Holds just the two merge rows of the table above, for a pass that needs the merge settings
// without lights or visibility. A change to one of these rows belongs in both tables.
const KdSceneTypeRow kMergeTypes[] = {
    {kF40, "QzParameterTextureMerge:3FD22DC9-663B-49e5-BE86-59E8F47F3E04", &bindTextureMerge,
     nullptr},
    {kF40, "QzParameterMergeFile:40337FBD-A246-4e9d-BF73-2C4CCCCA51D3", &bindMergeFile, nullptr},
    {0, nullptr, nullptr, nullptr},
};

// Rows without a bind belong to tables this program does not hold yet; their items are
// left alone.
const KdSceneTypeRow kGameInfoTypes[] = {
    {kF40, "BmQzCountryInfo", &bindCountry, &unbindCountry},
    {kF40, "BmQzClassInfo", &bindClass, &unbindClass},
    {kF02, "BmQzWeaponTypeInfo", &bindWeaponType, &unbindWeaponType},
    {kF02, "BmQzVehiclePartsTypeInfo", &bindPartsType, &unbindPartsType},
    {kF02, "BmQzSlgInfo", &bindSlgInfo, &unbindSlgInfo},
    {kF02, "BmQzMissionInfo", &bindMission, &unbindMission},
    {kF008, "BmQzMissionDetailedInfo", &bindDetailedInfo, &unbindDetailedInfo},
    {kF008, "BmQzPotentialDefineInfo", &bindPotentialDefine, nullptr},
    {kF004, "BmQzPotentialInfo", &bindPotential, nullptr},
    {kF004, "BmQzSpecialPotentialInfo", &bindSpecialPotential, nullptr},
    {kF004, "BmQzFixedPotentialEquipInfo", &bindFixedPotentialEquip, nullptr},
    {kF004, "BmQzFixedPotentialEquipInfoForIlvane", &bindPotentialIlvane, nullptr},
    {kF004, "BmQzFixedPotentialEquipInfoForPetrok", &bindPotentialPetrok, nullptr},
    {kF004, "BmQzOrderInfo", &bindOrder, nullptr},
    {kF004, "BmQzOrderLearnInfo", &bindOrderLearn, nullptr},
    {kF001, "BmQzParameterConvertTable", &bindHolder<&BmSlgGameInfo::parameterConvert>,
     &unbindHolder<&BmSlgGameInfo::parameterConvert>},
    {kF001, "BmQzPlacementArmsKindTable", &bindPlacementArmsKindTable, nullptr},
    {kF001, "BmQzSlgLandformInfo", &bindLandform, &unbindLandform},
    {kF001, "BmQzSlgCameraInfo", &bindCamera, &unbindCamera},
    {kF001, "BmQzCountryRelationInfo", &bindCountryRelation, nullptr},
    {kF001, "BmQzCharacterCommonInfo", &bindCharacterCommon, &unbindCharacterCommon},
    {kF001, "BmQzCharacterAffinityInfo", &bindAffinity, nullptr},
    {kF001, "BmQzVehicleCommonInfo", &bindVehicleCommon, &unbindVehicleCommon},
    {kF001, "BmQzMissionTestInfo", &bindMissionTestInfo, nullptr},
    {kF001, "BmQzWeaponInfo", &bindWeapon, &unbindWeapon},
    {kF001, "BmQzWeaponDevInfo", &bindWeaponDev, &unbindWeaponDev},
    {kF001, "BmQzWeaponCommonInfo", &bindWeaponCommon, &unbindWeaponCommon},
    {kF001, "BmQzWeaponBringOnUnwholesomeInfo", &bindBringOn, &unbindBringOn},
    {kF001, "BmQzClothesTypeInfo", &bindClothesType, &unbindClothesType},
    {kF001, "BmQzClothesInfo", &bindClothes, &unbindClothes},
    {kF001, "BmQzClothesDevInfo", &bindClothesDev, &unbindClothesDev},
    {kF001, "BmQzVehiclePartsBodyInfo", &bindPartsBody, &unbindParts},
    {kF001, "BmQzVehiclePartsTurretInfo", &bindPartsTurret, &unbindParts},
    {kF001, "BmQzVehiclePartsShoulderInfo", &bindPartsShoulder, &unbindParts},
    {kF001, "BmQzVehiclePartsArmorInfo", &bindPartsArmor, &unbindParts},
    {kF001, "BmQzVehiclePartsBackpackInfo", &bindPartsBackpack, &unbindParts},
    {kF001, "BmQzVehiclePartsColoringInfo", &bindPartsColoring, &unbindParts},
    {kF001, "BmQzVehiclePartsDevInfo1", &bindPartsDev1, &unbindPartsDev},
    {kF001, "BmQzVehiclePartsDevInfo2", &bindPartsDev2, &unbindPartsDev},
    {kF001, "BmQzBlueprintInfo", &bindBlueprint, &unbindBlueprint},
    {kF001, "BmQzLaboDevLevelInfo", &bindLaboLevel, &unbindLaboLevel},
    {kF001, "BmQzConsumeItemInfo", &bindConsumeItem, &unbindConsumeItem},
    {kF001, "BmQzOsmeraInfo", &bindOsmera, nullptr},
    {kF001, "BmQzDevMaterialInfo", &bindDevMaterial, &unbindDevMaterial},
    {kF001, "BmQzDevMaterialTicket", &bindDevTicket, &unbindDevTicket},
    {kF001, "BmQzWeaponDevPartsInfo", &bindWeaponDevParts, &unbindWeaponDevParts},
    {kF001, "BmQzMapObjectInfo", &bindMapObject, nullptr},
    {kF001, "BmQzMapObjectCommonInfo", &bindMapObjectCommon, nullptr},
    {kF001, "BmQzUnitCommonInfo", &bindUnitCommon, &unbindUnitCommon},
    {kF001, "BmQzSlgStrongholdCommonInfo", &bindHolder<&BmSlgGameInfo::strongholdCommon>,
     &unbindHolder<&BmSlgGameInfo::strongholdCommon>},
    {kF001, "BmQzStrongholdInfo", &bindStronghold, &unbindStronghold},
    {kF001, "BmQzStrategicReinforceInfo", &bindReinforcement, &unbindReinforcement},
    {kF001, "BmQzExplosiveInfo", &bindExplosive, &unbindExplosive},
    {kF001, "BmQzCharGrowthTypeInfo", &bindCharGrowthType, &unbindCharGrowthType},
    {kF001, "BmQzVehicleGrowthTypeInfo", &bindVehicleGrowthType, &unbindVehicleGrowthType},
    {kF001, "BmQzTargetModeGazeFixedInfo", &bindGaze, nullptr},
    {kF001, "BmQzMapAreaParam", &bindMapAreaParam, nullptr},
    {kF001, "BmQzAICommonInfo", &bindAICommon, nullptr},
    {kF001, "BmQzUnitAITypeInfo", &bindUnitAIType, nullptr},
    {kF001, "BmQzUnitAIEvalParam", &bindUnitAIEval, nullptr},
    {kF001, "BmQzMapCommonHmdResourceParam", &bindMapCommonResource, nullptr},
    {kF001, "BmQzMapCommonHtxResourceParam", &bindMapCommonResource, nullptr},
    {kF001, "BmQzMapCommonHclResourceParam", &bindMapCommonResource, nullptr},
    {kF001, "BmQzMapCommonHcsResourceParam", &bindMapCommonResource, nullptr},
    {kF001, "BmQzMapCommonHmtResourceParam", &bindMapCommonResource, nullptr},
    {kF001, "BmQzMapCommonHmoResourceParam", &bindMapCommonResource, nullptr},
    {kF001, "BmQzMapCommonMclResourceParam", &bindMapCommonResource, nullptr},
    {kF001, "BmQzMapCommonOtherResourceParam", &bindMapCommonResource, nullptr},
    {kF400, "BmQzJobInfo", &bindJob, &unbindJob},
    {kF400, "BmQzArmsKindInfo", &bindArmsKind, &unbindArmsKind},
    {kF400, "BmQzResultCommonInfo", &bindResultCommon, &unbindResultCommon},
    {kF400, "BmQzResultInfo", &bindResultInfo, nullptr},
    {kF400, "BmQzBattlePhaseInfo", &bindBattlePhase, nullptr},
    {kF400, "BmQzBattleAreaInfo", &bindBattleArea, &unbindBattleArea},
    {kF400, "BmQzBattleAreaConnectionInfo", &bindAreaConnection, &unbindAreaConnection},
    {kF400, "BmQzPlacementUnitTypeInfo", &bindPlacementUnitType, &unbindPlacementUnitType},
    {kF20, "BmQzCharacterInfo", &bindCharacter, &unbindCharacter},
    {kF20, "BmQzVehicleInfo", &bindVehicle, &unbindVehicle},
    {kF20, "BmQzAceInfo", &bindAce, &unbindAce},
    {kF20, "BmQzResultItemTable", &bindResultItemTable, nullptr},
    {kF01, "BmQzFixedCharInfo", &bindFixedChar, &unbindFixedChar},
    {kF01, "SlgQzBattleOnlyFixedCharInfo", &bindBattleOnlyFixedChar, nullptr},
    {kF01, "BmQzFixedVehicleInfo", &bindFixedVehicle, &unbindFixedVehicle},
    {kF01, "SlgQzBattleOnlyFixedVehicleInfo", &bindBattleOnlyFixedVehicle, nullptr},
    {kF01, "BmQzUnitResourceInfo", &bindUnitResource, nullptr},
    {kF01, "BmQzNpcWeaponTable", &bindNpcWeaponTable, nullptr},
    {kF01, "BmQzNpcClothesTable", &bindNpcClothesTable, nullptr},
    {kF008, "BmQzMissionPurchaseInfo", &bindMissionPurchase, nullptr},
    {kF001, "BmQzNewspaperInfo", &bindNewspaper, nullptr},
    {kF001, "BmQzSlgBuddyEffectParam", &bindBuddyEffect, nullptr},
    {0, nullptr, nullptr, nullptr},
};
// Counts the closing row too: 90 types plus one. Adding or removing a type means changing this
// number, which guards against a row lost by accident.
static_assert(sizeof(kGameInfoTypes) / sizeof(kGameInfoTypes[0]) == 91);

}  // namespace

// Returns a constant table that lives as long as the program, so the caller must not free it and
// can keep the pointer.
const KdSceneTypeRow* BmGetMapParameterTypeTable() {
    return kMapParameterTypes;
}

const KdSceneTypeRow* BmGetMergeTypeTable() {
    return kMergeTypes;
}

// The rows are not sorted by name, and the last three stand apart from the others with the same
// flag, so a search has to go through to the closing row.
const KdSceneTypeRow* BmGetGameInfoTypeTable() {
    return kGameInfoTypes;
}
