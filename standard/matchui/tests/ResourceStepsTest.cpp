#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "standard/app/tests/AppRun.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/GmscSceneResource.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "tools/stdfixtures/MatchPackFixtures.h"

namespace {

void WriteSampleDisc() {
    ASSERT_GT(stdfix::writeSampleDiscFiles((AppRoot() / "disc").string()), 0);
}

// A fresh program on the sample disc with the match heaps created.
template <typename Body>
void WithMatchHeaps(Body body) {
    FreshPlatform("4");
    WriteSampleDisc();
    RunInApp([&](AppSystem& app) {
        PkbResourceManager& m = PkbResourceManager::Get();
        m.ReleaseAll();
        m.CreateAllHeaps();
        body(app, m);
    });
}

std::string PathOf(int32_t id) {
    char path[kFileIdPathSize];
    FilePathById(path, id);
    return path;
}

// A fresh program with or without the sample disc, its notes unsaid and stderr captured; the
// body runs in the program with the real loads (no group loader) and a released manager.
std::string RunWithRealLoads(bool onDisc,
                             const std::function<void(AppSystem&, PkbResourceManager&)>& body) {
    FreshPlatform("4");
    PkbResourceManager::ResetSaidOnce();
    if (onDisc) {
        WriteSampleDisc();
    }
    testing::internal::CaptureStderr();
    RunInApp([&](AppSystem& app) {
        PkbResourceManager& m = PkbResourceManager::Get();
        PkbResourceManager::SetGroupLoader(nullptr);
        m.ReleaseAll();
        body(app, m);
    });
    return testing::internal::GetCapturedStderr();
}

}  // namespace

// The 2D step: the interface files 424 and 63, packs 167 and 173 and the venue's pack (176 for
// stadium index 12, 181 for a venue without one) on the 2D heap, each made once; the release
// drops them all and forgets the set.
TEST(ResourceSteps, TwoDimensionalFilesPacksAndEmblems) {
    FreshPlatform("4");
    RunInApp([&](AppSystem&) {
        PkbResourceManager& m = PkbResourceManager::Get();
        m.ReleaseAll();
        m.CreateAllHeaps();
        struct Case {
            int32_t venue;
            int32_t pack;
        };
        for (const Case& k : {Case{12, 176}, Case{30, 181}, Case{-1, 181}, Case{0, 183}}) {
            SCOPED_TRACE(k.venue);
            const int32_t set[3] = {k.venue, 3, 7};
            m.Request2D(set);
            ASSERT_NE(m.GetLayoutPack(2), nullptr);
            EXPECT_EQ(std::string(m.GetLayoutPack(2)->path), PathOf(k.pack));
            EXPECT_EQ(std::string(m.GetLayoutPack(0)->path), PathOf(167));
            EXPECT_EQ(std::string(m.GetLayoutPack(1)->path), PathOf(173));
            ASSERT_NE(m.GetDataFile(0), nullptr);
            EXPECT_EQ(std::string(m.GetDataFile(0)->path), PathOf(424));
            EXPECT_EQ(std::string(m.GetDataFile(1)->path), PathOf(63));
            for (int32_t i = 0; i < 2; ++i) {
                EXPECT_EQ(m.GetDataFile(i)->heap, m.GetHeap(PkbResourceManager::MT_2D));
            }
            FileBase* pack = m.GetLayoutPack(2);
            m.Request2D(set);  // present: nothing new
            EXPECT_EQ(m.GetLayoutPack(2), pack);
            EXPECT_EQ(m.GetMatchSet()[0], k.venue);
            EXPECT_EQ(m.GetMatchSet()[2], 7);
            m.Release2D();
            for (int32_t i = 0; i < 3; ++i) {
                EXPECT_EQ(m.GetLayoutPack(i), nullptr) << i;
            }
            EXPECT_EQ(m.GetDataFile(0), nullptr);
            EXPECT_EQ(m.GetMatchSet()[0], 0);
            EXPECT_EQ(m.GetMatchSet()[2], 0);
        }
        m.RequestPack173();
        ASSERT_NE(m.GetLayoutPack(1), nullptr);
        EXPECT_EQ(std::string(m.GetLayoutPack(1)->path), PathOf(173));
        EXPECT_EQ(m.GetLayoutPack(0), nullptr);
        m.ReleaseAll();
        EXPECT_EQ(m.GetLayoutPack(1), nullptr);
    });
}

// Steps without their objects answer 0 and make nothing; a graphic request needs its heaps.
TEST(ResourceSteps, StepsWithoutTheirObjects) {
    FreshPlatform("4");
    RunInApp([&](AppSystem&) {
        PkbResourceManager& m = PkbResourceManager::Get();
        m.ReleaseAll();
        EXPECT_EQ(m.IsGraphicsReady(), 0);
        EXPECT_EQ(m.IsSceneFileReady(), 0);
        EXPECT_EQ(m.IsCutInReady(), 0);
        EXPECT_EQ(m.RequestHeads(), 0);
        EXPECT_EQ(m.IsSceneResourceReady(), 0);
        const int32_t record[4] = {1, 2, 3, 4};
        m.RequestCutIn(1, 2, record);  // no graphic resource: nothing
        const int32_t set[3] = {12, 3, 7};
        m.RequestGraphics(set);  // no heaps yet
        EXPECT_EQ(m.GetGraphicResource(), nullptr);
        m.Request2D(set);
        EXPECT_EQ(m.GetDataFile(0), nullptr);
        m.ReleaseAll();
    });
}

TEST(ResourceSteps, CutInRequestRecord) {
    const int32_t record[6] = {11, 12, 13, 14, 15, 16};
    GmscCutInRequest r;
    PkbResourceManager::BuildCutInRequest(5, -2, record, &r);
    EXPECT_EQ(r.a, 5);
    EXPECT_EQ(r.b, -2);
    EXPECT_EQ(r.data[0], 11);
    EXPECT_EQ(r.data[3], 14);
    PkbResourceManager::BuildCutInRequest(1, 2, nullptr, &r);
    EXPECT_EQ(r.data[0], 0);
    EXPECT_EQ(r.data[3], 0);
}

// The graphic resource on the sample disc: made once on the class heap over the motion, human,
// stadium and 2D heaps; ready once models, textures and humans are in, after which the poll
// answers 1 without stepping it (a cut-in asked afterwards stays asked until a step runs); the
// heads wait for the head word and then load; the releases drop everything in order.
TEST(ResourceSteps, GraphicsSceneFileHeadsAndSceneResource) {
    WithMatchHeaps([&](AppSystem& app, PkbResourceManager& m) {
        const int32_t set[3] = {12, 3, 7};
        m.Request2D(set);
        int32_t polls = 0;
        while (m.Is2DLoaded() == 0 && polls < 600) {
            app.Frame();
            ++polls;
        }
        EXPECT_EQ(m.Is2DLoaded(), 1) << "after " << polls << " frames";
        EXPECT_EQ(m.IsPack173Loaded(), 1);
        ASSERT_NE(m.GetEmblem(0), nullptr);
        EXPECT_GE(m.GetEmblem(0)->GetTextureId(), 0);
        m.RequestGraphics(set);
        GmscGraphicResource* g = m.GetGraphicResource();
        ASSERT_NE(g, nullptr);
        m.RequestGraphics(set);
        EXPECT_EQ(m.GetGraphicResource(), g);
        EXPECT_EQ(g->Set()[0], 12);
        EXPECT_EQ(g->Heap2D(), m.GetHeap(PkbResourceManager::MT_2D));
        int32_t frames = 0;
        while (m.IsGraphicsReady() == 0 && frames < 2000) {
            app.Frame();
            ++frames;
        }
        ASSERT_EQ(m.IsGraphicsReady(), 1)
            << "after " << frames << " frames, flags " << g->StageFlags();
        ASSERT_NE(g->Humans(), nullptr);
        EXPECT_NE(g->Stadium(), nullptr);
        EXPECT_NE(g->Effects(), nullptr);
        const int32_t record[4] = {9, 8, 7, 6};
        m.RequestCutIn(4, 1, record);
        EXPECT_EQ(g->CutInStage(), 1);
        EXPECT_EQ(g->CutIn().data[0], 9);
        EXPECT_EQ(m.IsGraphicsReady(), 1);
        EXPECT_EQ(g->CutInStage(), 1);  // not stepped
        EXPECT_EQ(m.IsCutInReady(), 1);
        EXPECT_EQ(g->CutInStage(), 2);

        // The heads wait for the match task's word.
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(m.RequestHeads(), 0);
        }
        EXPECT_EQ(g->Humans()->State(), 2);
        m.SetHeadRequest(1);
        frames = 0;
        while (m.RequestHeads() == 0 && frames < 4000) {
            app.Frame();
            ++frames;
        }
        EXPECT_EQ(m.RequestHeads(), 1) << "after " << frames << " frames";
        EXPECT_GE(g->Humans()->State(), 5);

        // The scene file goes to the graphic resource; the scene resource takes it.
        m.RequestSceneFile();
        FileBase* scene = m.GetSceneFile();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(std::string(scene->path), PathOf(448));
        EXPECT_EQ(scene->heap, m.GetHeap(PkbResourceManager::MT_HUMAN));
        frames = 0;
        while (m.IsSceneFileReady() == 0 && frames < 600) {
            app.Frame();
            ++frames;
        }
        ASSERT_EQ(m.IsSceneFileReady(), 1) << "after " << frames << " frames";
        EXPECT_NE(g->StageFlags() & GmscGraphicResource::kSceneData, 0u);
        m.RequestSceneResource();
        ASSERT_NE(m.GetSceneResource(), nullptr);
        EXPECT_EQ(m.GetSceneFile(), scene);  // present: not loaded again
        EXPECT_EQ(m.GetSceneResource()->SceneHeap(), m.GetHeap(PkbResourceManager::MT_SCENE));
        EXPECT_EQ(m.GetSceneResource()->MacroHeap(), m.GetHeap(PkbResourceManager::MT_MACRO));
        // Ready once the archive and the scene table (file 84) are in.
        frames = 0;
        while (m.IsSceneResourceReady() == 0 && frames < 600) {
            app.Frame();
            ++frames;
        }
        ASSERT_EQ(m.IsSceneResourceReady(), 1) << "after " << frames << " frames";
        EXPECT_NE(m.GetSceneResource()->GetTableEntry0(), nullptr);
        // The scene file's release takes the graphic resource with it.
        m.ReleaseSceneFile();
        EXPECT_EQ(m.GetGraphicResource(), nullptr);
        EXPECT_EQ(m.GetSceneFile(), nullptr);
        EXPECT_EQ(m.IsSceneFileReady(), 0);
        EXPECT_EQ(m.IsSceneResourceReady(), 1);  // answered once, kept
        m.ReleaseAll();
        EXPECT_EQ(m.GetGraphicResource(), nullptr);
        EXPECT_EQ(m.GetSceneResource(), nullptr);
        EXPECT_EQ(m.GetSceneFile(), nullptr);
        EXPECT_EQ(m.IsGraphicsReady(), 0);
    });
}

// The clubs' kits of the description reach the human models even when the records lie outside
// guest memory (the club table's rows): shirt colours 10, 45, 70 for side 0, 60, 25, 3 for side 1.
TEST(ResourceSteps, TheHumanModelsWearTheDescriptionsKits) {
    static TeamAppearance kits[2];
    const int32_t colours[2][3] = {{10, 45, 70}, {60, 25, 3}};
    for (int32_t side = 0; side < 2; ++side) {
        kits[side] = TeamAppearance{};
        for (KitRecord& kit : kits[side].kits) {
            for (int32_t k = 0; k < 3; ++k) {
                kit.outfield.shirtColours[k] = colours[side][k];
            }
        }
    }
    WithMatchHeaps([&](AppSystem& app, PkbResourceManager& m) {
        GmscGraphicDescription d;
        d.appearance[0] = &kits[0];
        d.appearance[1] = &kits[1];
        m.SetGraphicDescription(&d);
        const int32_t set[3] = {12, 3, 7};
        m.RequestGraphics(set);
        GmscGraphicResource* g = m.GetGraphicResource();
        ASSERT_NE(g, nullptr);
        for (int32_t frames = 0; m.IsGraphicsReady() == 0 && frames < 2000; ++frames) {
            app.Frame();
        }
        ASSERT_EQ(m.IsGraphicsReady(), 1);
        ASSERT_NE(g->Humans(), nullptr);
        for (int32_t side = 0; side < 2; ++side) {
            const OutfitBlock& o = g->Humans()->Model().Appearance(side).kits[0].outfield;
            for (int32_t k = 0; k < 3; ++k) {
                EXPECT_EQ(o.shirtColours[k], colours[side][k]) << side << " " << k;
            }
        }
        m.SetGraphicDescription(nullptr);
        m.ReleaseAll();
    });
}

// The end of a match destroys the heaps, and the scene resource and its file, which live in
// them, go with them: a later release of everything touches nothing freed.
TEST(ResourceSteps, DestroyingTheHeapsLetsTheSceneResourceGo) {
    WithMatchHeaps([&](AppSystem& app, PkbResourceManager& m) {
        m.RequestSceneResource();
        app.Frame();
        ASSERT_NE(m.GetSceneFile(), nullptr);
        ASSERT_NE(m.GetSceneResource(), nullptr);
        m.DestroyAllHeaps();
        EXPECT_EQ(m.GetSceneFile(), nullptr);
        EXPECT_EQ(m.GetSceneResource(), nullptr);
        m.ReleaseAll();
        EXPECT_EQ(m.GetSceneFile(), nullptr);
    });
}

// The team files step of a match in the program (no group loader): it requests the 2D files of
// the competition's venue (league 1: pack 183) and is loaded only once they are, so the layouts,
// the wipe among them, are made from them. Without the files on the disc it requests nothing,
// says so once and is loaded at once, so the match does not wait for ever.
TEST(ResourceSteps, TheTeamFilesStepLoadsThe2DFiles) {
    for (const bool onDisc : {true, false}) {
        SCOPED_TRACE(onDisc ? "on the disc" : "not on the disc");
        const std::string err =
            RunWithRealLoads(onDisc, [&](AppSystem& app, PkbResourceManager& m) {
                m.CreateAllHeaps();
                m.LoadTeamFiles(1, nullptr, nullptr);
                EXPECT_EQ(m.GetLayoutPack(2) != nullptr, onDisc);
                if (onDisc) {
                    EXPECT_STREQ(m.GetLayoutPack(2)->GetPath(), PathOf(183).c_str());
                    EXPECT_FALSE(m.AreTeamFilesLoaded());  // still loading
                }
                int32_t polls = 0;
                for (; !m.AreTeamFilesLoaded() && polls < 600; ++polls) {
                    app.Frame();
                }
                ASSERT_TRUE(m.AreTeamFilesLoaded());
                EXPECT_EQ(m.Is2DLoaded(), onDisc ? 1 : 0);
                m.LoadMatchLayouts(nullptr);
                EXPECT_EQ(m.GetLayout(PkbResourceManager::kLayoutGame) != nullptr, onDisc);
                EXPECT_EQ(m.GetLayout(PkbResourceManager::kLayoutWipe) != nullptr, onDisc);
                m.ReleaseAll();
            });
        EXPECT_EQ(err.find("is not on the disc") != std::string::npos, !onDisc) << err;
    }
}

// The common pack step opens pack 173 on the 2D heap and is loaded once the pack is, and the 2D
// step later takes that pack rather than open a second. Without the file or without the 2D heap
// it is loaded at once with no pack (said once), so neither the mission nor the option screen
// waits for ever.
TEST(ResourceSteps, TheCommonPackStepOpensTheOptionPack) {
    enum Disc { kOnDisc, kNotOnDisc, kNoHeap };
    struct Case {
        Disc disc;
        const char* said;
    };
    for (const Case& k : {Case{kOnDisc, nullptr}, Case{kNotOnDisc, "file 173 is not on the disc"},
                          Case{kNoHeap, "no MT_2D heap"}}) {
        SCOPED_TRACE(k.disc);
        const std::string err =
            RunWithRealLoads(k.disc != kNotOnDisc, [&](AppSystem& app, PkbResourceManager& m) {
                EXPECT_FALSE(m.IsCommonPackLoaded());  // not asked for
                if (k.disc != kNoHeap) {
                    m.CreateHeap(PkbResourceManager::MT_2D);
                }
                m.LoadCommonPack();
                const bool opens = k.disc == kOnDisc;
                ASSERT_EQ(m.GetLayoutPack(1) != nullptr, opens);
                if (opens) {
                    EXPECT_STREQ(m.GetLayoutPack(1)->GetPath(), PathOf(173).c_str());
                    EXPECT_EQ(m.GetLayoutPack(1)->heap, m.GetHeap(PkbResourceManager::MT_2D));
                    EXPECT_FALSE(m.IsCommonPackLoaded());  // still loading
                }
                for (int32_t polls = 0; !m.IsCommonPackLoaded() && polls < 600; ++polls) {
                    app.Frame();
                }
                ASSERT_TRUE(m.IsCommonPackLoaded());
                EXPECT_EQ(m.IsPack173Loaded(), opens ? 1 : 0);
                if (opens) {
                    FileBase* pack = m.GetLayoutPack(1);
                    const int32_t set[3] = {12, 3, 7};
                    m.Request2D(set);
                    EXPECT_EQ(m.GetLayoutPack(1), pack);
                }
                m.LoadCommonPack();  // the second time says nothing more
                m.ReleaseAll();
                EXPECT_EQ(m.GetLayoutPack(1), nullptr);
            });
        if (k.said == nullptr) {
            EXPECT_EQ(err.find("match option pack"), std::string::npos) << err;
        } else {
            const size_t at = err.find(k.said);
            EXPECT_NE(at, std::string::npos) << err;
            EXPECT_EQ(err.find("match option pack", err.find("match option pack") + 1),
                      std::string::npos)
                << err;
        }
    }
}

// The match layouts over the 2D step: found by name in packs 167 and 173 and the venue's pack
// ("wipe"), instantiated on the 2D heap, "game_player" twice; a layout is given out
// only with its resource and first instance; a second LoadMatchLayouts makes nothing. The
// message pack's tables 6 and 7 are its entries 7 and 6; none outside 0..8.
TEST(ResourceSteps, MatchLayoutsAndMessageTables) {
    FreshPlatform("4");
    WriteSampleDisc();
    const std::string disc = (AppRoot() / "disc").string();
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 167, stdfix::matchLayoutPack({"game_skill"})));
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 424, stdfix::matchMessagePack()));
    RunInApp([&](AppSystem& app) {
        PkbResourceManager& m = PkbResourceManager::Get();
        m.ReleaseAll();
        m.CreateAllHeaps();
        for (int32_t i = 0; i < 15; ++i) {
            EXPECT_EQ(m.GetLayout(i), nullptr) << i;
        }
        EXPECT_TRUE(m.GetMessageTable(0).IsNull());  // the pack is not in yet
        const int32_t set[3] = {12, 3, 7};
        m.Request2D(set);
        for (int32_t polls = 0; m.Is2DLoaded() == 0 && polls < 600; ++polls) {
            app.Frame();
        }
        ASSERT_EQ(m.Is2DLoaded(), 1);
        m.LoadTeamFiles(0, nullptr, nullptr);
        m.LoadMatchLayouts(nullptr);
        ASSERT_TRUE(m.AreLayoutsLoaded());
        const char* names[15] = {"game",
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
                                 "game_circle_layout"};
        // Missing: "game_skill" (left out of 167); "wipe" comes from the venue's pack.
        const bool present[15] = {true, true, true, false, true, true, true, true,
                                  true, true, true, true,  true, true, true};
        CHeap* heap = m.GetHeap(PkbResourceManager::MT_2D);
        const QlvTextureSet* first[15] = {};
        for (int32_t i = 0; i < 15; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_STREQ(PkbResourceManager::LayoutName(i), names[i]);
            const MatchLayoutRecord* r = m.GetLayout(i);
            ASSERT_EQ(r != nullptr, present[i]);
            if (r == nullptr) {
                continue;
            }
            first[i] = r->GetInstance(0);
            ASSERT_NE(first[i], nullptr);
            EXPECT_TRUE(heap->Holds(first[i]));
            EXPECT_EQ(r->HasTwoInstances(), i == 2);
            EXPECT_EQ(r->GetInstance(1) != nullptr, i == 2);
            EXPECT_NE(r->GetFirstWord(), 0u);
            // "option_menu_parts" starts at its panel, item 73.
            DrawObjectQlvBase* item = r->CreateItem(i == 7 ? 73 : 0, heap);
            EXPECT_NE(item, nullptr);
            if (item != nullptr) {
                DrawObjectQlvBase::Destroy(item);
            }
        }
        EXPECT_EQ(m.GetLayout(-1), nullptr);
        EXPECT_EQ(m.GetLayout(15), nullptr);
        const QlvTextureSet* second = m.GetLayout(2)->GetInstance(1);
        m.LoadMatchLayouts(nullptr);
        for (int32_t i = 0; i < 15; ++i) {
            EXPECT_EQ(m.GetLayout(i) != nullptr ? m.GetLayout(i)->GetInstance(0) : nullptr,
                      first[i])
                << i;
        }
        EXPECT_EQ(m.GetLayout(2)->GetInstance(1), second);

        const void* pack = m.GetDataFile(0)->GetData();
        for (int32_t table = 0; table < 9; ++table) {
            const int32_t entry = table == 6 ? 7 : table == 7 ? 6 : table;
            EXPECT_EQ(m.GetMessageTable(table).Data(), DataPack::GetEntry(pack, entry)) << table;
            EXPECT_EQ(m.GetMessageTable(table).Size(),
                      static_cast<uint32_t>(DataPack::GetEntrySize(pack, entry)));
        }
        EXPECT_NE(m.GetMessageTable(6).Data(), m.GetMessageTable(7).Data());
        EXPECT_TRUE(m.GetMessageTable(9).IsNull());
        EXPECT_TRUE(m.GetMessageTable(-1).IsNull());
        EXPECT_EQ(m.GetDataFile(2), nullptr);
        EXPECT_EQ(m.GetDataFile(-1), nullptr);
        EXPECT_GE(m.GetEmblemTextureId(0), 0);
        EXPECT_EQ(m.GetEmblemTextureId(1), m.GetEmblem(1)->GetTextureId());
        m.ReleaseAll();
        EXPECT_EQ(m.GetLayout(0), nullptr);
    });
}
