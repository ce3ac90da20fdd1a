// Feeds a loaded versus club image and versus-player records to the checks versus club making
// runs before it installs them, then to what it does with them once accepted: the squad and
// pool lists filled, players exchanged and the squad written back. An accepted image keeps
// only valid player ids and unique shirt numbers 1..99; the pool lists exactly the usable
// records.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/system/VersusClubImageCheck.h"
#include "standard/menu/system/VersusPlayerListScreen.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

// The front of each record the input gives: the member and the master record.
constexpr size_t kRecordBytes = sizeof(SquadMember) + sizeof(EditPlayerRecord);
// The image's bytes up to its face image (the face is only copied).
constexpr size_t kImageBytes = offsetof(VersusSideImage, edit_face);

struct World {
    VersusSideImage image;
    EditPlayerPackage records[kVersusPoolRecords];
};

World& TheWorld() {
    static World* world = [] {
        host::resetPlatform();
        GetMemoryManager().Init();
        sim_state_clear();
        return new World;
    }();
    return *world;
}

void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

std::vector<uint8_t> Seed(int32_t club, const std::vector<int32_t>& squad,
                          const std::vector<int32_t>& pool) {
    std::vector<uint8_t> bytes(kImageBytes + pool.size() * kRecordBytes, 0);
    auto* image = reinterpret_cast<VersusSideImage*>(bytes.data());
    image->squad.club_id = club;
    for (size_t i = 0; i < squad.size(); ++i) {
        image->squad.members[i].player_id = squad[i];
        image->squad.members[i].shirt_number = static_cast<uint8_t>(7 + i % 3);
    }
    for (size_t i = 0; i < pool.size(); ++i) {
        const int32_t id = pool[i];
        std::memcpy(bytes.data() + kImageBytes + i * kRecordBytes, &id, 4);
    }
    return bytes;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {Seed(12, {101, 102, 0xfffe, 55534}, {0xfffd, 101, 55533, 3000}),
            Seed(237, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}), Seed(0, {101}, {0xffff, 14319})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    std::memset(&w.image, 0, sizeof w.image);
    std::memcpy(&w.image, data, size < kImageBytes ? size : kImageBytes);
    // As a loaded versus team is: validated by the save reader first.
    sim_versus_image_validate(w.image);
    const VersusImageFault fault = VersusImageCheck(w.image);
    for (EditPlayerPackage& r : w.records) {
        std::memset(&r.member, 0, kRecordBytes);
    }
    size_t at = kImageBytes;
    for (int32_t i = 0; i < kVersusPoolRecords && at < size; ++i, at += kRecordBytes) {
        const size_t n = size - at < kRecordBytes ? size - at : kRecordBytes;
        std::memcpy(&w.records[i].member, data + at, n);
        // As the versus-player file's reader leaves each record.
        sim_member_validate(w.records[i].member);
        sim_edit_record_validate(w.records[i].record);
    }
    EditPlayerPackage* pointers[kVersusPoolRecords];
    const int32_t usable = VersusPoolPointers(reinterpret_cast<uint8_t*>(w.records), pointers);
    if (fault != kVersusImageGood) {
        Check(VersusImageBadPlace(w.image) >= 0 || w.image.squad.club_id < 1 ||
              w.image.squad.club_id > 237);
        return 0;
    }
    Check(w.image.squad.club_id >= 1 && w.image.squad.club_id <= 237);
    CHeap* heap = MemRootHeap(kHeapInstance);
    HeapScope scope(heap);
    std::unique_ptr<VersusSquadListScreen> squad(new VersusSquadListScreen(nullptr, 1, heap));
    std::unique_ptr<VersusPoolListScreen> pool(new VersusPoolListScreen(nullptr, 2, heap));
    Check(squad != nullptr && pool != nullptr);
    pool->Fill(pointers);
    Check(pool->RowCount() == usable);
    squad->Fill(w.image);
    // Exchanges driven by the input's last bytes, then the rebuild and the write-back.
    for (size_t k = 0; k + 1 < size && k < 16; k += 2) {
        const int32_t s = data[size - 1 - k] % 23;
        const int32_t p = pool->RowCount() > 0 ? data[size - 2 - k] % pool->RowCount() : -1;
        if (p >= 0) {
            squad->SwapWith(s, pool->RowMember(p), pool->RowPackage(p), pool->RowPackageFlag(p),
                            pool->RowOwnSquad(p));
            pool->Rebuild();
        }
    }
    squad->WriteBack(w.image);
    bool taken[100] = {};
    for (const SquadMember& m : w.image.squad.members) {
        Check(m.player_id == 0 || sim_is_valid_player_id(m.player_id));
        if (sim_is_valid_player_id(m.player_id)) {
            Check(m.shirt_number >= 1 && m.shirt_number <= 99 && !taken[m.shirt_number]);
            taken[m.shirt_number] = true;
        }
    }
    for (int32_t i = 0; i < pool->RowCount(); ++i) {
        Check(pool->RowHoldsPlayer(i));
    }
    return 0;
}
