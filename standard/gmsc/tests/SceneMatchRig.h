#pragma once
// A match's scene presentation on files served as the disc would, for the controller tests and
// the benchmarks: the graphic and scene resources with files 84, 86, 87 and the scene archive,
// the scene controller made over them; with people, the match human set of two sample line-ups
// in their two kits from the sample model data; and the sample disc's goal scene staged on the
// sample stadium with its ball, goal net and cast.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "standard/app/DecompressWorker.h"
#include "standard/gmsc/BallModels.h"
#include "standard/gmsc/GmscControl.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/GmscSceneResource.h"
#include "standard/gmsc/StadiumObject.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/tests/SceneFileLoads.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/human3d/tests/SampleLineups.h"
#include "standard/human3d/tests/StadiumArchives.h"
#include "standard/sys/FileArchive.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"
#include "tools/stdfixtures/SceneFixtures.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"

// Decompression that inflates at once and reports done on the next poll.
inline GmscDecompressHooks InflateHooks() {
    static int32_t result = 0;
    GmscDecompressHooks h;
    h.start = [](void* destination, uint32_t capacity, const void* source) {
        result = DecompressInflate(destination, capacity, source);
        return 1;
    };
    h.isDone = [](int32_t) { return true; };
    h.cancel = [](int32_t) {};
    h.result = [](int32_t) { return result; };
    h.release = [](int32_t) {};
    return h;
}

// The set-up steps return false on a failure, which `failure_` names.
class SceneMatchRig : public SceneFiles {
  public:
    using Bytes = stdfix::Bytes;

    // Two sides of 16 members (ids 5 x side + p), the first eleven in play.
    SceneMatchRig() {
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t p = 0; p < 18; ++p) {
                teams_[side].members[p] = p < 16 ? 5 * side + p : -1;
            }
            for (int32_t k = 0; k < 11; ++k) {
                teams_[side].lineup[k] = 5 * side + k;
            }
        }
    }

    // The resources with file 86 and the archive in; file 84 is handed over with `table`; the
    // controller made over them.
    bool Make(bool table = true) {
        g_ = new GmscGraphicResource(heap_, heap_, heap_, heap_);
        g_->RequestSet(nullptr, description_);
        g_->Start();
        g_->StartStages();
        auto* archive = new FileBase;
        archive->InitById(448, heap_, 0);
        gFileManager->AddFile(nullptr, archive);
        g_->SetSceneFile(archive);
        g_->Step();
        if (Deliver(86, files_.textures) != 1 || Deliver(448, scenes_.file) != 1) {
            return Fail("files 86 and 448 were not each loaded once");
        }
        g_->Step();
        if (g_->AreTexturesLoaded() != 1) {
            return Fail("the textures did not load");
        }
        s_ = new GmscSceneResource(heap_, heap_);
        s_->Start(archive);
        if (table && Deliver(84, table_) != 1) {
            return Fail("file 84 was not loaded once");
        }
        if (c_.Create(PrepareController()) != 1) {
            return Fail("the controller was not made");
        }
        made_ = true;
        return true;
    }
    // The controller reset with every match heap the rig's; its creation words: the rig's
    // resources and teams.
    GmscCreateParams PrepareController() {
        gmsc_main_init(&c_);
        CHeap* heaps[5] = {heap_, heap_, heap_, heap_, heap_};
        c_.SetHeaps(heaps);
        GmscCreateParams p;
        p.graphicResource = g_;
        p.sceneResource = s_;
        p.teams[0] = &teams_[0];
        p.teams[1] = &teams_[1];
        return p;
    }
    // Made, the scene system up and the graphics taken as in: the controller is ready.
    bool MakeReady() {
        if (!Make()) {
            return false;
        }
        c_.Update();
        if (c_.state != 2) {
            return Fail("the scene system did not come up");
        }
        c_.state = 3;
        return true;
    }
    // The controller destroyed when made; the resources deleted.
    void Unmake() {
        if (made_) {
            c_.Destroy();
            made_ = false;
        }
        delete s_;
        delete g_;
        s_ = nullptr;
        g_ = nullptr;
    }

    // Serves each queued member load of file `id` its own member, except `withheld`.
    int DeliverMembers(int32_t id, const Bytes& file, const Bytes& dir, int32_t withheld = -1) {
        const std::string path = PathOf(id);
        const auto count = static_cast<int32_t>(stdfix::getU32(dir, 0));
        int n = 0;
        for (FileBase* f = gFileManager->QueueHead(); f != nullptr;) {
            FileBase* next =
                f->queueLink.next != nullptr ? f->queueLink.next->Get<FileBase>() : nullptr;
            auto* member = dynamic_cast<FileFromArchive*>(f);
            if (member != nullptr && f->state != FileBase::kLoaded && path == f->GetPath()) {
                for (int32_t m = 0; m < count; ++m) {
                    const uint32_t from = stdfix::getU32(dir, 16 + 4 * m);
                    if (from != member->memberOffset || m == withheld) {
                        continue;
                    }
                    const uint32_t to = m + 1 < count ? stdfix::getU32(dir, 20 + 4 * m)
                                                      : static_cast<uint32_t>(file.size());
                    f->queueLink.Unlink();
                    void* into = f->GetData();
                    if (into == nullptr) {
                        into = MemAllocAligned(to - from + 16, 16);
                        blocks_.push_back(into);
                    }
                    std::memcpy(into, file.data() + from, to - from);
                    f->SetData(into, static_cast<int32_t>(to - from));
                    ++n;
                    break;
                }
            }
            f = next;
        }
        return n;
    }

    // One frame as the match engine runs it: loads served (scene member `withheld` kept back),
    // the start of a loaded request, then the engine's frame of the controller (its step, the
    // playing scene's step, its events into `codes`, the actors and camera). The event count.
    int32_t EngineFrame(int32_t codes[4], int32_t withheld = -1) {
        DeliverMembers(448, scenes_.file, scenes_.directory, withheld);
        DeliverMembers(87, files_.images, files_.imageDirectory);
        if (gmsc_is_playing(&c_) == 0 && gmsc_is_scene_loaded(&c_) != 0) {
            gmsc_start_scene(&c_);
        }
        return gmsc_engine_frame(&c_, codes);
    }

    // A request of situation scenes with the given ids over placement 0 of file 84.
    // `mirror`: the horizontal and vertical mirror flags each placement is taken with.
    bool Request(const std::vector<int32_t>& ids, std::array<int32_t, 2> mirror = {0, 0}) {
        int32_t a[gmsc_main::kBlockAWords];
        int32_t b[gmsc_main::kBlockBWords];
        gmsc_clear_request(a, b);
        a[0] = b[0] = static_cast<int32_t>(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            int32_t* e = a + 1 + 86 * i;
            e[0] = 1;
            e[2] = ids[i];  // row 0, the id's offset in it
            e[7] = ids[i];  // the placement record number
            // The id's own placement record when the table has one, else record 0.
            GmscPlacement placement;
            if (gmsc_placement_get(ids[i], &placement) == 0 &&
                gmsc_placement_get(0, &placement) != 1) {
                return Fail("file 84 has no placement record 0");
            }
            GmscPlacement mirrored;
            gmsc_placement_mirror(&placement, &mirrored, mirror[0], mirror[1]);
            std::memcpy(e + 8, mirrored.words, sizeof mirrored.words);
            b[1 + 36 * i] = 1;
        }
        if (gmsc_submit_scene_request(&c_, nullptr, a, b) != 1) {
            return Fail("the scene request was refused");
        }
        return true;
    }

    // The match human set's files (the sample player models, numbers, emblems and appearance
    // archives) and the two sample line-ups in their kits as the graphic description.
    void UsePeople() {
        humanFiles_[58].file = stdfix::playerModelData();
        const stdfix::ImageArchive numbers = stdfix::numberArchive();
        humanFiles_[59].file = numbers.file;
        humanFiles_[59].offsets = numbers.offsets;
        const stdfix::ImageArchive emblems = stdfix::imageArchive(64, 64, 238);
        humanFiles_[18].file = emblems.file;
        humanFiles_[18].offsets = emblems.offsets;
        for (int32_t id : {39, 44, 45, 52, 53, 54, 56}) {
            humanFiles_[id] = stdfix::appearanceArchive(id);
        }
        sample_.Make();
        people_.lineup[0] = &sample_.lineups[0];
        people_.lineup[1] = &sample_.lineups[1];
        people_.appearance[0] = &sample_.kits[0];
        people_.appearance[1] = &sample_.kits[1];
        people_.refereeKind = 9;
        description_ = &people_;
    }
    void FreePeople() { sample_.Free(); }
    // Serves the queued loads of the human files: whole files or archive members.
    void DeliverHumanFiles() {
        for (FileBase* f = gFileManager->QueueHead(); f != nullptr;) {
            FileBase* next =
                f->queueLink.next != nullptr ? f->queueLink.next->Get<FileBase>() : nullptr;
            for (const auto& [id, a] : humanFiles_) {
                if (f->state == FileBase::kLoaded || PathOf(id) != f->GetPath()) {
                    continue;
                }
                uint32_t from = 0;
                auto to = static_cast<uint32_t>(a.file.size());
                if (auto* member = dynamic_cast<FileFromArchive*>(f)) {
                    const auto at =
                        std::find(a.offsets.begin(), a.offsets.end(), member->memberOffset);
                    if (at == a.offsets.end()) {
                        break;
                    }
                    from = *at;
                    if (at + 1 != a.offsets.end()) {
                        to = *(at + 1);
                    }
                }
                f->queueLink.Unlink();
                void* into = f->GetData();
                if (into == nullptr) {
                    into = MemAllocAligned(to - from + 16, 16);
                    blocks_.push_back(into);
                }
                std::memcpy(into, a.file.data() + from, to - from);
                f->SetData(into, static_cast<int32_t>(to - from));
                break;
            }
            f = next;
        }
    }
    // Ready with the people bound: the human set's loads served and its heads given memory
    // until the controller binds the models.
    bool MakeReadyWithPeople() {
        if (!MakeReady()) {
            return false;
        }
        for (int32_t f = 0; f < 400 && c_.headsBound == 0; ++f) {
            DeliverHumanFiles();
            g_->RequestHeads(heap_);
            c_.Update();
        }
        return c_.headsBound == 1 || Fail("the players' heads were not bound");
    }

    // The sample stadium model loaded over the stadium services (started by the caller); null
    // if it does not load.
    StadiumModel* LoadStadium() {
        auto* model = new StadiumModel(heap_);
        StadiumDescription d;
        d.record = &stadiumRecord_;
        model->Setup(&d);
        if (!LoadStadiumModel(model, StadiumArchives(), &blocks_)) {
            model->Release();
            delete model;
            return nullptr;
        }
        return model;
    }
    static void ReleaseStadium(StadiumModel* model) {
        if (model != nullptr) {
            model->Release();
            delete model;
        }
    }

    // The sample disc's goal scene ready to be requested, with people (UsePeople first): the
    // sample scene archive, graphic files and scene table, the ball models from file 85, the
    // stadium bound from `model` and the goal net built from its goal model.
    bool StageGoalScene(StadiumModel* model) {
        scenes_ = stdfix::sampleSceneArchive();
        files_ = stdfix::sampleSceneGraphicFiles();
        table_ = stdfix::sceneTableFile(stdfix::kSampleSceneFrames);
        if (model == nullptr) {
            return Fail("no stadium model");
        }
        if (!MakeReadyWithPeople()) {
            return false;
        }
        if (Deliver(85, stdfix::sceneBallModelSet()) != 1) {
            return Fail("file 85 was not loaded once");
        }
        c_.Update();
        if (c_.stadium->Bind(model) != 1) {
            return Fail("the stadium was not bound");
        }
        uint32_t goalSize = 0;
        void* goal = model->GoalModel(&goalSize);
        if (goal == nullptr) {
            return Fail("the stadium has no goal model");
        }
        s_->SetGoalModel(goal, goalSize);
        s_->Step();
        return s_->Net().IsBuilt() || Fail("the goal net was not built");
    }
    // Requests the goal scene: team 0 acts with its forwards and midfielders (positions 9, 10,
    // 7, 8, 6), team 1 with its back 4 and keeper.
    bool RequestGoalScene() {
        if (!Request({0})) {
            return false;
        }
        int32_t* b = c_.requestB + 1;
        b[2] = 0;
        b[3] = 1;
        auto* bytes = reinterpret_cast<uint8_t*>(b);
        const uint8_t acting[5] = {9, 10, 7, 8, 6};
        for (int32_t k = 0; k < 5; ++k) {
            bytes[16 + k] = acting[k];
        }
        bytes[24] = 4;
        bytes[25] = 0;
        return true;
    }

    stdfix::SceneArchive scenes_;
    stdfix::SceneGraphicFiles files_;
    Bytes table_ = stdfix::sceneTableFile();
    GmscTeamIds teams_[2];
    const GmscGraphicDescription* description_ = nullptr;
    GmscGraphicResource* g_ = nullptr;
    GmscSceneResource* s_ = nullptr;
    GmscControl c_;
    bool made_ = false;
    StadiumRecord stadiumRecord_{};
    std::map<int32_t, stdfix::AppearanceArchive> humanFiles_;
    SampleLineups sample_;
    GmscGraphicDescription people_;
    std::string failure_;

  private:
    bool Fail(const char* what) {
        failure_ = what;
        return false;
    }
};
