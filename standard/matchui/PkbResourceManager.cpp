/*
 * Holds the memory and load state of one match. Heaps are carved from the mode heap first, because
 * the layout packs and layouts are placed on the 2D heap. Each load call marks its group as begun,
 * and the IsGroupLoaded poll then latches the answer; LoadMatchLayouts waits on the team files'
 * group before it makes the layouts. Missing files or heaps are noted once on stderr and the polls
 * go on without them. ReleaseAll undoes it in reverse: resources, groups, heaps, then the plain
 * state.
 */
#include "standard/matchui/PkbResourceManager.h"

#include <cstdio>
#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/StadiumIndex.h"
#include "standard/ui/QlvManager.h"

namespace {

struct HeapSpec {
    const char* name;
    uint32_t size;
};

// Rows stand in the order of MemoryType, which indexes them: MT_3D is 6 and takes the seventh row,
// 0xf2100 or 991488 bytes. A row out of place would give a heap another type's name and size.
const HeapSpec kHeapSpecs[PkbResourceManager::kHeapTypes] = {
    {"MT_2D", 0x288100},      {"MT_HUMAN", 0x17e500},   {"MT_HUMAN_HEAD", 0x1c2100},
    {"MT_STADIUM", 0x13b100}, {"MT_MOT_TAC", 0x3b0100}, {"MT_CLASS", 0x13100},
    {"MT_3D", 0xf2100},       {"MT_SCENE", 0x38100},    {"MT_MACRO", 0x28100},
};

constexpr uint32_t kHeapAlignment = 16;

PkbResourceManager::GroupLoader gGroupLoader = nullptr;

// The notes said once per run.
bool gNoPackHeapSaid = false;
bool gNo2DFilesSaid = false;
bool gLayoutsMissingSaid = false;
bool gCommonPackSaid = false;

bool IsType(int32_t type) {
    return type >= 0 && type < PkbResourceManager::kHeapTypes;
}

bool IsGroup(int32_t group) {
    return group >= 0 && group < PkbResourceManager::kGroups;
}

}  // namespace

// The loader is shared by the whole process and outlives Reset; passing null brings the built-in
// polls back.
void PkbResourceManager::SetGroupLoader(GroupLoader loader) {
    gGroupLoader = loader;
}

void PkbResourceManager::ResetSaidOnce() {
    gNoPackHeapSaid = false;
    gNo2DFilesSaid = false;
    gLayoutsMissingSaid = false;
    gCommonPackSaid = false;
}

int32_t PkbResourceManager::StadiumPackOfVenue(int32_t venue) {
    static constexpr int32_t kPacks[18] = {183, 183, 182, 185, 184, 178, 190, 189, 179,
                                           187, 180, 186, 176, 177, 188, 191, 192, 193};
    // Stadium index 5 gives pack 178, and indexes 0 and 1 share pack 183. The range test guards
    // the table as well as choosing the fallback.
    const int32_t index = StadiumIndexOfVenue(venue);
    return index >= 0 && index < 18 ? kPacks[index] : 181;
}

// Splits the first count about 70/30 between two sums and caps the first sum at g, moving the
// excess to the second, so q0 + q1 stays the sum of the first five counts. Counts 8, 4, 1, 2, 0, 5
// give e 5, f 6, l 1, total 15 and g 10. Since 11 exceeds 10, q0 is 10 and extra 1, so h is 4 and
// q1 is 5. The flags are 0 (5 against 6) and 1 (4 against 1), and the levels 4 and 3.
void PkbResourceManager::ComputeSideLevels(const int32_t n[6], int32_t out[4]) {
    const auto e = static_cast<int32_t>(0.7f * static_cast<float>(n[0]));
    const int32_t f = n[1] + n[3];
    const int32_t l = n[2] + n[4];
    int32_t total = n[0] + n[1] + n[2] + n[3] + n[4];
    total = total < 0 ? 0 : total;
    const int32_t g = (n[5] + total) / 2;
    int32_t q0 = f + e;
    int32_t extra = 0;
    if (g < f + e) {
        q0 = g;
        extra = f + e - g;
    }
    const int32_t h = extra + (n[0] - e);
    const int32_t q1 = l + h;
    out[0] = e >= f ? 1 : 0;
    out[1] = h >= l ? 1 : 0;
    const float whole = static_cast<float>(g);
    // The bounds are strict, so a value exactly on one takes the higher level: 5 of 10 is level 3.
    // When v and whole are both 0 no test holds and the level is 4.
    auto level = [whole](int32_t v) {
        const float x = static_cast<float>(v);
        if (x < 0.1f * whole) {
            return 0;
        }
        if (x < 0.3f * whole) {
            return 1;
        }
        if (x < 0.5f * whole) {
            return 2;
        }
        return x < 0.7f * whole ? 3 : 4;
    };
    out[2] = level(q0);
    out[3] = level(q1);
}

PkbResourceManager& PkbResourceManager::Get() {
    static PkbResourceManager manager;
    return manager;
}

const char* PkbResourceManager::HeapName(int32_t type) {
    return IsType(type) ? kHeapSpecs[type].name : nullptr;
}

uint32_t PkbResourceManager::HeapSize(int32_t type) {
    return IsType(type) ? kHeapSpecs[type].size : 0;
}

// Forgets state without freeing anything: heap blocks, open packs and the resource pointers are
// left as they are. That is why ReleaseAll calls it last, after the releases that still need the
// state.
void PkbResourceManager::Reset() {
    for (GroupState& g : groups_) {
        g = GroupState{};
    }
    layoutsLoaded_ = false;
    std::memset(static_cast<void*>(&sharedWork_), 0, sizeof sharedWork_);
    sharedOwner_ = 0;
    for (int32_t side = 0; side < 2; ++side) {
        teams_[side].Build(nullptr);
    }
    sceneTeams_ = SceneTeamBlock{};
    setup_ = nullptr;
    squads_[0] = squads_[1] = nullptr;
    clubs_[0] = clubs_[1] = 0;
    competition_ = 0;
    option_ = 0;
    squadImages_[0] = squadImages_[1] = nullptr;
    graphicReady_ = sceneFileReady_ = sceneReady_ = false;
    for (int32_t& w : headBlock_) {
        w = 0;
    }
    for (int32_t i = 0; i < 3; ++i) {
        matchSet_[i] = graphicSet_[i] = 0;
    }
    emblemLoading_[0] = emblemLoading_[1] = 0;
    cutIn_ = GmscCutInRequest{};
}

int32_t PkbResourceManager::LayoutPackId(int32_t index, int32_t venue) {
    switch (index) {
        case 0:
            return kMatchPack;
        case 1:
            return kOptionPack;
        case 2:
            return StadiumPackOfVenue(venue);
        default:
            return -1;
    }
}

void PkbResourceManager::OpenLayoutPacks(int32_t venue) {
    if (!HasHeap(MT_2D)) {
        if (!gNoPackHeapSaid) {
            gNoPackHeapSaid = true;
            std::fprintf(stderr, "match layout packs: no MT_2D heap to open them on\n");
        }
        return;
    }
    CHeap* heap = &heaps_[MT_2D];
    for (int32_t i = 0; i < kLayoutPacks; ++i) {
        // Only empty slots are filled, so a second call with another venue keeps the venue pack
        // already open until ReleaseLayoutPacks empties the slot.
        if (layoutPacks_[i] == nullptr) {
            layoutPacks_[i] = QlvManager::LoadPack(nullptr, LayoutPackId(i, venue), heap, 0);
        }
    }
}

void PkbResourceManager::ReleaseLayoutPacks() {
    for (FileBase*& pack : layoutPacks_) {
        if (pack != nullptr) {
            FileRelease(pack);
            pack = nullptr;
        }
    }
}

FileBase* PkbResourceManager::GetLayoutPack(int32_t index) const {
    return index >= 0 && index < kLayoutPacks ? layoutPacks_[index] : nullptr;
}

// What lives on the heaps must go before DestroyAllHeaps. That call repeats four of these
// releases, so they have to cope with running twice in a row.
void PkbResourceManager::ReleaseAll() {
    ReleaseSceneResource();
    ReleaseHeadGraphics();
    ReleaseSceneFile();
    ReleaseGraphics();
    Release2D();
    for (int32_t group = 0; group < kGroups; ++group) {
        ReleaseGroup(group);
    }
    ReleaseTextures();
    DestroyAllHeaps();
    Reset();
}

void PkbResourceManager::CreateHeap(int32_t type) {
    // A non-null block is the mark of a created heap, here and in HasHeap, so creating a type
    // twice keeps the first heap and its contents.
    if (!IsType(type) || blocks_[type] != nullptr) {
        return;
    }
    CHeap* mode = MemRootHeap(kHeapMode);
    void* block = nullptr;
    {
        HeapScope scope(mode);
        block = MemAllocTopAligned(kHeapSpecs[type].size, kHeapAlignment, "PkbResourceManager", 0);
    }
    if (block == nullptr) {
        return;  // the allocator has said why
    }
    // Stored only after the allocation succeeded; a type that failed stays uncreated, and a later
    // call tries it again.
    blocks_[type] = block;
    heaps_[type].Init(mode, kHeapSpecs[type].name, 0, block, kHeapSpecs[type].size, kHeapAlignment);
}

void PkbResourceManager::CreateAllHeaps() {
    for (int32_t type = 0; type < kHeapTypes; ++type) {
        CreateHeap(type);
    }
}

void PkbResourceManager::DestroyHeap(int32_t type) {
    if (!IsType(type) || blocks_[type] == nullptr) {
        return;
    }
    // The heap is ended while its block still exists, since the block is the memory it manages.
    // Clearing the pointer afterwards makes a second destroy do nothing and lets CreateHeap build
    // the type again.
    heaps_[type].Term();
    MemFree(blocks_[type]);
    blocks_[type] = nullptr;
}

void PkbResourceManager::DestroyAllHeaps() {
    // The scene resources and their files live in the heaps: let go first, never held over.
    ReleaseSceneResource();
    ReleaseHeadGraphics();
    ReleaseSceneFile();
    ReleaseGraphics();
    for (int32_t type = 0; type < kHeapTypes; ++type) {
        DestroyHeap(type);
    }
}

CHeap* PkbResourceManager::GetHeap(int32_t type) {
    return IsType(type) ? &heaps_[type] : nullptr;
}

CHeap* PkbResourceManager::CreatedHeap(int32_t type) {
    return HasHeap(type) ? &heaps_[type] : nullptr;
}

bool PkbResourceManager::HasHeap(int32_t type) const {
    return IsType(type) && blocks_[type] != nullptr;
}

void PkbResourceManager::BeginGroup(int32_t group) {
    // Beginning a group that is already begun changes nothing, so its loaded and finished marks
    // survive repeated calls. ReleaseGroup has to run before the group can start afresh.
    if (IsGroup(group) && !groups_[group].begun) {
        groups_[group] = GroupState{true, false, false};
    }
}

void PkbResourceManager::ReleaseGroup(int32_t group) {
    if (IsGroup(group)) {
        groups_[group] = GroupState{};
    }
}

bool PkbResourceManager::IsGroupLoaded(int32_t group) {
    if (!IsGroup(group) || !groups_[group].begun) {
        return false;
    }
    GroupState& g = groups_[group];
    if (!g.loaded) {
        // The team files are the 2D files of the match; a file that failed leaves its layouts
        // unshown. A test's group loader stands in for the loads.
        g.loaded = gGroupLoader != nullptr     ? gGroupLoader(group)
                   : group == kGroupTeamFiles  ? Is2DLoaded() != 0 || Is2DFailed()
                   : group == kGroupCommonPack ? IsCommonPackSettled()
                                               : true;
    }
    return g.loaded;
}

void PkbResourceManager::FinishGroup(int32_t group) {
    // This polls as well as tests, so it may be the call that latches the loaded mark. A group
    // still loading is left unfinished, and the caller has to ask again.
    if (IsGroupLoaded(group)) {
        groups_[group].finished = true;
    }
}

bool PkbResourceManager::IsGroupBegun(int32_t group) const {
    return IsGroup(group) && groups_[group].begun;
}

bool PkbResourceManager::IsGroupFinished(int32_t group) const {
    return IsGroup(group) && groups_[group].finished;
}

void PkbResourceManager::LoadCommonPack() {
    // The group begins before the early returns below. With no pack requested the slot stays null,
    // which IsCommonPackSettled takes as settled, so callers waiting on the group are not held up.
    BeginGroup(kGroupCommonPack);
    if (gGroupLoader != nullptr) {
        return;  // a test's loader stands in for the pack
    }
    // Pack 173 on the 2D heap; a file not on the disc would hold the file queue.
    if (FileSizeById(kOptionPack) < 0) {
        SayCommonPackOnce("is not on the disc");
        return;
    }
    if (!HasHeap(MT_2D)) {
        SayCommonPackOnce("has no MT_2D heap to open on");
        return;
    }
    RequestPack173();
}

void PkbResourceManager::SayCommonPackOnce(const char* why) {
    if (!gCommonPackSaid) {
        gCommonPackSaid = true;
        std::fprintf(stderr, "match option pack: file %d %s; the option panels are not shown\n",
                     kOptionPack, why);
    }
}

bool PkbResourceManager::IsCommonPackSettled() {
    // A reference to the slot rather than a copy of the pointer, so setting it to null below also
    // empties it for GetLayoutPack and LoadMatchLayouts.
    FileBase*& pack = layoutPacks_[1];
    if (pack == nullptr || pack->IsLoaded()) {
        return true;  // loaded, or nothing to wait for (said when asked)
    }
    if (pack->GetState() == FileBase::kError || pack->GetState() == FileBase::kErrorWait) {
        // A pack that failed is dropped, so the screens see no pack rather than wait on it.
        SayCommonPackOnce("did not load");
        FileRelease(pack);
        pack = nullptr;
        return true;
    }
    return false;
}

bool PkbResourceManager::IsCommonPackLoaded() {
    return IsGroupLoaded(kGroupCommonPack);
}

void PkbResourceManager::LoadTeamFiles(int32_t competition, const SquadRecord* side0,
                                       const SquadRecord* side1) {
    // The competition and squads are stored before the disc check, so GetCompetition and GetSquad
    // answer even when the 2D files are never requested.
    competition_ = competition;
    squads_[0] = side0;
    squads_[1] = side1;
    BeginGroup(kGroupTeamFiles);
    // The 2D files, when the disc holds them all (a missing one would hold the file queue);
    // the competition picks the venue's wipe pack.
    int32_t ids[k2DFiles];
    TwoDFileIds(competition, ids);
    // Every id is checked before Request2D is called, so one missing file cancels the whole
    // request instead of leaving part of it queued.
    for (int32_t id : ids) {
        if (FileSizeById(id) < 0) {
            if (!gNo2DFilesSaid) {
                gNo2DFilesSaid = true;
                std::fprintf(stderr,
                             "match 2D files: file %d is not on the disc; the match "
                             "overlays are not shown\n",
                             id);
            }
            return;
        }
    }
    // The competition takes the venue's place in the set, and an absent side counts as club 0.
    const int32_t set[3] = {competition, side0 != nullptr ? side0->club_id : 0,
                            side1 != nullptr ? side1->club_id : 0};
    Request2D(set);
}

bool PkbResourceManager::AreTeamFilesLoaded() {
    return IsGroupLoaded(kGroupTeamFiles);
}

void PkbResourceManager::LoadMatchLayouts(const MatchDayHeader* setup) {
    // The layouts are made once, after the packs of the team files.
    if (layoutsLoaded_ || !AreTeamFilesLoaded()) {
        return;
    }
    setup_ = setup;
    if (HasHeap(MT_2D)) {
        // Pack 173 holds the four option layouts, the venue's pack the wipe, 167 the rest.
        for (int32_t i = 0; i < kLayouts; ++i) {
            // Layouts 5 to 8 come from pack slot 1, layout 11 from slot 2 and the other ten from
            // slot 0. The range test relies on the four option layouts staying together in the
            // enum.
            const int32_t pack = i >= kLayoutGameOptionParts && i <= kLayoutOptionMenuLayout ? 1
                                 : i == kLayoutWipe                                          ? 2
                                                                                             : 0;
            layouts_[i].Find(layoutPacks_[pack], LayoutName(i), i == kLayoutGamePlayer);
            layouts_[i].Instantiate(&heaps_[MT_2D]);
        }
    }
    // Setting the flag also ends the loop, so only the first missing layout is named.
    for (int32_t i = 0; i < kLayouts && !gLayoutsMissingSaid; ++i) {
        if (!layouts_[i].IsReady()) {
            gLayoutsMissingSaid = true;
            std::fprintf(stderr, "match layouts: %s and any others missing are not shown\n",
                         LayoutName(i));
        }
    }
    // Set even when layouts are missing or there is no 2D heap, so a caller polling
    // AreLayoutsLoaded can move on; GetLayout then gives null for each one that is not ready.
    layoutsLoaded_ = true;
}

void PkbResourceManager::CreateMatchScene(const MatchDayHeader* setup, const SquadRecord* squads) {
    setup_ = setup;
    // A non-null pointer must lead to two records in a row, side 0 first. Null keeps the squads
    // stored earlier.
    if (squads != nullptr) {
        squads_[0] = &squads[0];
        squads_[1] = &squads[1];
    }
    BeginGroup(kGroupScene);
}

void PkbResourceManager::CreateEffects() {
    BeginGroup(kGroupEffects);
}

void PkbResourceManager::BindTeams(int32_t club0, int32_t club1, const MatchDayHeader* setup) {
    clubs_[0] = club0;
    clubs_[1] = club1;
    setup_ = setup;
    // The clubs' models load once they are bound to the scene.
    BeginGroup(kGroupModels);
}

void PkbResourceManager::LoadSceneSet() {
    BeginGroup(kGroupSceneSet);
}

bool PkbResourceManager::PrepareScene() {
    // Starts nothing itself; it reports whether CreateMatchScene has begun the scene group and it
    // has not been released since.
    return IsGroupBegun(kGroupScene);
}

void PkbResourceManager::SetMatchTeams(const SquadRecord* side0, const SquadRecord* side1,
                                       const MatchDayHeader* setup, int32_t option) {
    squads_[0] = side0;
    squads_[1] = side1;
    setup_ = setup;
    option_ = option;
    teams_[0].Build(side0);
    teams_[1].Build(side1);
    // Must follow both Build calls, which clear the records and set their clubs. The same club ids
    // are written back while the scene block is pointed at the records. GetClub does not follow
    // this call, as it reads the ids given to BindTeams.
    SetSceneTeams(teams_[0].club, teams_[1].club, setup);
}

void PkbResourceManager::ReleaseTextures() {
    // Only the pointers are dropped; the images are not freed here.
    squadImages_[0] = squadImages_[1] = nullptr;
}

const SquadRecord* PkbResourceManager::GetSquad(int32_t side) const {
    return (side == 0 || side == 1) ? squads_[side] : nullptr;
}

int32_t PkbResourceManager::GetClub(int32_t side) const {
    return (side == 0 || side == 1) ? clubs_[side] : 0;
}

const void* PkbResourceManager::GetSquadImage(int32_t side) const {
    return (side == 0 || side == 1) ? squadImages_[side] : nullptr;
}

// The size is a plain number in the header, so a change to SquadRecord stops the build here until
// that number is changed with it.
static_assert(sizeof(SquadRecord) == PkbResourceManager::kSharedWorkSize);

void* PkbResourceManager::AcquireSharedWork(int32_t owner) {
    // Key 0 stands for a free block and is refused as an owner. The holder may ask again and gets
    // the block with its contents untouched; while key 1 holds it, key 2 gets null. Acquires are
    // not counted, so one release ends the hold.
    if (owner == 0 || (sharedOwner_ != 0 && sharedOwner_ != owner)) {
        return nullptr;
    }
    sharedOwner_ = owner;
    return &sharedWork_;
}

void* PkbResourceManager::GetSharedWork(int32_t owner) {
    return (owner != 0 && owner == sharedOwner_) ? &sharedWork_ : nullptr;
}

void PkbResourceManager::ReleaseSharedWork(int32_t owner) {
    if (owner == 0 || owner != sharedOwner_) {
        return;
    }
    // Cleared before the key is given up, so the next owner starts from zeros.
    std::memset(static_cast<void*>(&sharedWork_), 0, sizeof sharedWork_);
    sharedOwner_ = 0;
}

const char* PkbResourceManager::LayoutName(int32_t layout) {
    // The order must follow the Layout enum, which indexes it, and the strings are the names
    // looked up in the packs.
    static constexpr const char* kNames[kLayouts] = {
        "game",
        "game2",
        "game_player",
        "game_skill",
        "game_eff",
        "game_option_parts",
        "game_option_layout",
        "option_menu_parts",
        "option_menu_layout",
        "time_gauge_parts",
        "time_gauge_layout",
        "wipe",
        "cutin",
        "game_circle_parts",
        "game_circle_layout",
    };
    return layout >= 0 && layout < kLayouts ? kNames[layout] : nullptr;
}

const MatchLayoutRecord* PkbResourceManager::GetLayout(int32_t layout) const {
    return layout >= 0 && layout < kLayouts && layouts_[layout].IsReady() ? &layouts_[layout]
                                                                          : nullptr;
}

MessageTable PkbResourceManager::GetMessageTable(int32_t table) const {
    const FileBase* pack = interfaceFiles_[0];
    // The order matters: the pack must be loaded and its size positive before the size is made
    // unsigned and the data is checked.
    if (table < 0 || table >= kMessageTables || !FileBase::IsLoaded(pack) || pack->GetSize() <= 0 ||
        !DataPack::Check(pack->GetData(), static_cast<uint32_t>(pack->GetSize()))) {
        return MessageTable();
    }
    const uint16_t entry = table == 6 ? 7 : table == 7 ? 6 : static_cast<uint16_t>(table);
    // A valid pack may still hold fewer entries than there are tables.
    if (entry >= DataPack::GetCount(pack->GetData())) {
        return MessageTable();
    }
    const int32_t size = DataPack::GetEntrySize(pack->GetData(), entry);
    // A size of zero or less is passed as 0, so a negative one cannot turn into a huge unsigned
    // length.
    return MessageTable(DataPack::GetEntry(pack->GetData(), entry),
                        size > 0 ? static_cast<uint32_t>(size) : 0);
}

const MatchTeamRecord* PkbResourceManager::GetTeamRecord(int32_t side) const {
    return side == 0 || side == 1 ? &teams_[side] : nullptr;
}

void PkbResourceManager::SetSceneTeams(int32_t club0, int32_t club1, const MatchDayHeader* setup) {
    teams_[0].club = club0;
    teams_[1].club = club1;
    // The block points into teams_, so a later Build shows through it without another call, though
    // it also replaces the club stored above.
    sceneTeams_.teams[0] = &teams_[0];
    sceneTeams_.teams[1] = &teams_[1];
    sceneTeams_.setup = setup;
}

int32_t PkbResourceManager::GetEmblemTextureId(int32_t side) const {
    // Any other side is turned away before it can index emblems_, unlike GetEmblem, which folds
    // the side to 0 or 1.
    if ((side != 0 && side != 1) || emblems_[side] == nullptr) {
        return -1;
    }
    return emblems_[side]->GetTextureId();
}

void PkbResourceManager::SetSquadImage(int32_t side, const void* image) {
    if (side == 0 || side == 1) {
        // Only the pointer is kept, so the image must stay alive until it is replaced or dropped
        // by ReleaseTextures or Reset.
        squadImages_[side] = image;
    }
}
