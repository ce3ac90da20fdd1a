#pragma once
// PkbResourceManager: the one object that owns the memory of a match: nine match heaps, one per
// memory type, taken from the top of "MODE"; the load groups of a match (the common pack, the
// squad files, the layouts, the scene object, the scene set, the squad models, the effects)
// with their polls; the fifteen match layouts; the message pack and colour data; the squads,
// the set-up record, the option value and the team records of the match teams; the squad
// images the match engine reads; and the shared work block.
// The groups' loads belong to the 3D presentation and the layout packs; until their owner
// installs a loader, a group has nothing to load and is loaded once begun.
#include <cstdint>

#include "standard/app/MatchLinks.h"
#include "standard/core/CHeap.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/matchui/MatchLayoutRecord.h"
#include "standard/matchui/MatchTeamRecord.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/ImageSetTexture.h"

class FileBase;
class GmscSceneResource;

class PkbResourceManager : public MatchResourceLink {
  public:
    static constexpr int32_t kHeapTypes = 9;
    enum MemoryType : int32_t {
        MT_2D = 0,
        MT_HUMAN,
        MT_HUMAN_HEAD,
        MT_STADIUM,
        MT_MOT_TAC,
        MT_CLASS,
        MT_3D,
        MT_SCENE,
        MT_MACRO
    };
    // The loads of a match: the four groups of MatchResourceLink, then these.
    enum : int32_t { kGroupCommonPack = 4, kGroupTeamFiles, kGroups };
    static constexpr int32_t kCommonPack = 173;

    // Reports whether a begun group has loaded; answers stick once true.
    using GroupLoader = bool (*)(int32_t group);
    static void SetGroupLoader(GroupLoader loader);
    // Lets the "said once" notes be said again (a fresh run in the same process).
    static void ResetSaidOnce();

    // The stadium pack of a venue: by its stadium index, pack 181 for a venue without one.
    static int32_t StadiumPackOfVenue(int32_t venue);
    // The side gauge levels of the match layouts from six counts: two "ahead" flags and two
    // levels 0-4.
    static void ComputeSideLevels(const int32_t counts[6], int32_t out[4]);

    static PkbResourceManager& Get();
    static const char* HeapName(int32_t type);
    static uint32_t HeapSize(int32_t type);

    void Reset() override;
    void ReleaseAll() override;
    void CreateHeap(int32_t type) override;
    void CreateAllHeaps() override;
    void DestroyHeap(int32_t type);
    void DestroyAllHeaps() override;
    // The heap record of a type, created or not; null outside 0..8.
    CHeap* GetHeap(int32_t type);
    CHeap* CreatedHeap(int32_t type) override;
    bool HasHeap(int32_t type) const;
    // The scene heap with the flag set, else the 2D heap.
    CHeap* GetLayoutHeap(bool flag) { return GetHeap(flag ? MT_SCENE : MT_2D); }

    // The three match layout packs: 0 the match pack 167, 1 the option pack 173 (the
    // "game_option_layout" and "game_option_parts" layouts), 2 the match-type pack of a venue
    // (StadiumPackOfVenue). Opening queues the packs not open yet on the "MT_2D" heap (nothing,
    // said once, while that heap does not exist); released by ReleaseLayoutPacks and
    // ReleaseAll, before the heaps go.
    static constexpr int32_t kLayoutPacks = 3;
    static constexpr int32_t kMatchPack = 167;
    static constexpr int32_t kOptionPack = kCommonPack;
    static int32_t LayoutPackId(int32_t index, int32_t venue);
    void OpenLayoutPacks(int32_t venue);
    void ReleaseLayoutPacks();
    // Null outside 0..2 and while the pack is not open.
    FileBase* GetLayoutPack(int32_t index) const;

    void LoadCommonPack() override;
    bool IsCommonPackLoaded() override;
    void LoadTeamFiles(int32_t competition, const SquadRecord* side0,
                       const SquadRecord* side1) override;
    bool AreTeamFilesLoaded() override;
    void LoadMatchLayouts(const MatchDayHeader* setup) override;
    bool AreLayoutsLoaded() const override { return layoutsLoaded_; }
    void CreateMatchScene(const MatchDayHeader* setup, const SquadRecord* squads) override;
    void CreateEffects() override;
    void BindTeams(int32_t club0, int32_t club1, const MatchDayHeader* setup) override;
    void LoadSceneSet() override;
    bool PrepareScene() override;
    void SetMatchTeams(const SquadRecord* side0, const SquadRecord* side1,
                       const MatchDayHeader* setup, int32_t option) override;
    int32_t GetMatchOption() const override { return option_; }
    bool IsGroupLoaded(int32_t group) override;
    void FinishGroup(int32_t group) override;
    void ReleaseEffects() override { ReleaseGroup(kGroupEffects); }
    void ReleaseScene() override { ReleaseGroup(kGroupScene); }
    void ReleaseSceneSet() override { ReleaseGroup(kGroupSceneSet); }
    void ReleaseModels() override { ReleaseGroup(kGroupModels); }
    void ReleaseTextures() override;

    bool IsGroupBegun(int32_t group) const;
    bool IsGroupFinished(int32_t group) const;
    const MatchDayHeader* GetSetup() const { return setup_; }
    const SquadRecord* GetSquad(int32_t side) const;
    int32_t GetCompetition() const { return competition_; }
    int32_t GetClub(int32_t side) const;

    // The squad image of side 0 or 1 for the match engine's scenes (null for another side, and
    // while none is set).
    const void* GetSquadImage(int32_t side) const;
    void SetSquadImage(int32_t side, const void* image);
    // The shared work block of 17292 bytes, held by one owner key (nonzero) at a time: null
    // while another key holds it; released by its owner, cleared. Key 1 is the match core's
    // copy of the user's squad for the tactics screens, key 2 the match commands' scratch.
    static constexpr uint32_t kSharedWorkSize = 17292;
    void* AcquireSharedWork(int32_t owner);
    void* GetSharedWork(int32_t owner);
    void ReleaseSharedWork(int32_t owner);

    // The fifteen match layouts, in this order.
    enum Layout : int32_t {
        kLayoutGame = 0,
        kLayoutGame2,
        kLayoutGamePlayer,
        kLayoutGameSkill,
        kLayoutGameEff,
        kLayoutGameOptionParts,
        kLayoutGameOptionLayout,
        kLayoutOptionMenuParts,
        kLayoutOptionMenuLayout,
        kLayoutTimeGaugeParts,
        kLayoutTimeGaugeLayout,
        kLayoutWipe,
        kLayoutCutin,
        kLayoutGameCircleParts,
        kLayoutGameCircleLayout,
        kLayouts
    };
    static const char* LayoutName(int32_t layout);
    // The record of a layout whose resource and first instance exist; null otherwise and
    // outside 0..14.
    const MatchLayoutRecord* GetLayout(int32_t layout) const;
    // The message pack's table 0..8 (tables 6 and 7 are its entries 7 and 6); a null table
    // outside and while the pack is not loaded or is damaged.
    static constexpr int32_t kMessageTables = 9;
    MessageTable GetMessageTable(int32_t table) const;

    // The team record of side 0 or 1 (built by SetMatchTeams); null for another side.
    const MatchTeamRecord* GetTeamRecord(int32_t side) const;
    // Stores the club ids in both team records and points the scene block at them.
    void SetSceneTeams(int32_t club0, int32_t club1, const MatchDayHeader* setup);
    const SceneTeamBlock& GetSceneTeamBlock() const { return sceneTeams_; }
    // The texture id of side 0 or 1's medium emblem; -1 for another side and without one.
    int32_t GetEmblemTextureId(int32_t side) const;

    // The resource steps of a match (resource_manager.cpp): each request once, each poll every
    // frame until it answers 1, each release at the end. A set is venue, first club, second
    // club.
    static constexpr int32_t kInterfaceFiles[2] = {424, 63};
    static constexpr int32_t kSceneFile = 448;
    void Request2D(const int32_t set[3]);
    void RequestPack173();
    // The common pack's group has settled: pack 173 loaded, failed (dropped, said once) or never
    // requested.
    bool IsCommonPackSettled();
    static void SayCommonPackOnce(const char* why);
    int32_t IsPack173Loaded() const;
    int32_t Is2DLoaded();
    // None of the interface files and packs still loading, and one missing or in its error
    // state (logged once).
    bool Is2DFailed() const;
    // The ids of the 2D step's files for a venue: files 424 and 63, packs 167, 173 and the
    // venue's.
    static constexpr int32_t k2DFiles = 2 + kLayoutPacks;
    static void TwoDFileIds(int32_t venue, int32_t ids[k2DFiles]);
    void Release2D();
    // The scene scripts' line-ups, appearances and stadium record for RequestGraphics (kept by
    // pointer; null: the set's clubs only).
    void SetGraphicDescription(const GmscGraphicDescription* d) { graphicDescription_ = d; }
    void RequestGraphics(const int32_t set[3]);
    int32_t IsGraphicsReady();
    void ReleaseGraphics();
    void RequestSceneFile();
    int32_t IsSceneFileReady();
    void ReleaseSceneFile();
    static void BuildCutInRequest(int32_t a, int32_t b, const int32_t* record,
                                  GmscCutInRequest* out);
    void RequestCutIn(int32_t a, int32_t b, const int32_t* record);
    int32_t IsCutInReady();
    // The head-request block: the match task sets its first word when the heads may load.
    void SetHeadRequest(int32_t word) { headBlock_[0] = word; }
    int32_t RequestHeads();
    void ReleaseHeadGraphics();
    void RequestSceneResource();
    int32_t IsSceneResourceReady();
    void ReleaseSceneResource();
    GmscGraphicResource* GetGraphicResource() { return graphic_; }
    GmscSceneResource* GetSceneResource() { return scene_; }
    FileBase* GetSceneFile() const { return sceneFile_; }
    // Data file 0 (file 424, the message pack) or 1 (file 63, the colour data); null outside.
    FileBase* GetDataFile(int32_t i) const {
        return i == 0 || i == 1 ? interfaceFiles_[i] : nullptr;
    }
    // The medium emblem of club 0/1 of the set, on the 2D heap while the 2D step holds it.
    TeamEmblemTextureM* GetEmblem(int32_t side) const { return emblems_[side & 1]; }
    const int32_t* GetMatchSet() const { return matchSet_; }

  private:
    void DestroyGraphics();
    struct GroupState {
        bool begun = false;
        bool loaded = false;
        bool finished = false;
    };
    void BeginGroup(int32_t group);
    void ReleaseGroup(int32_t group);

    void* blocks_[kHeapTypes] = {};
    FileBase* layoutPacks_[kLayoutPacks] = {};
    CHeap heaps_[kHeapTypes];
    GroupState groups_[kGroups];
    bool layoutsLoaded_ = false;
    const MatchDayHeader* setup_ = nullptr;
    const SquadRecord* squads_[2] = {nullptr, nullptr};
    int32_t clubs_[2] = {0, 0};
    int32_t competition_ = 0;
    int32_t option_ = 0;
    const void* squadImages_[2] = {nullptr, nullptr};
    // The block is a squad's size: the match core keeps the user's squad in it.
    SquadRecord sharedWork_{};
    int32_t sharedOwner_ = 0;
    MatchLayoutRecord layouts_[kLayouts];
    MatchTeamRecord teams_[2];
    SceneTeamBlock sceneTeams_;

    FileBase* interfaceFiles_[2] = {nullptr, nullptr};
    TeamEmblemTextureM* emblems_[2] = {nullptr, nullptr};
    int32_t emblemLoading_[2] = {0, 0};
    int32_t matchSet_[3] = {0, 0, 0};
    int32_t graphicSet_[3] = {0, 0, 0};
    const GmscGraphicDescription* graphicDescription_ = nullptr;
    GmscGraphicResource* graphic_ = nullptr;
    GmscSceneResource* scene_ = nullptr;
    FileBase* sceneFile_ = nullptr;
    bool graphicReady_ = false;
    bool sceneFileReady_ = false;
    bool sceneReady_ = false;
    int32_t headBlock_[8] = {};
    GmscCutInRequest cutIn_;
};
