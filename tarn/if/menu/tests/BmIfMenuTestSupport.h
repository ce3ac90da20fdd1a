#pragma once
// The menu products' tests: the interface server and a manager in slot 0 over a host folder
// that holds the menus' sprite and texture files from tools/tarnfixtures, texts "T<id>" for
// every text id, and the option record's volumes recorded as the sound server would get them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/if/IfRequestProduct.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/menu/IfMenu.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

namespace menutest {

namespace fs = std::filesystem;

struct Volumes {
    float music, effects, voices;
    uint32_t bits;
};
inline std::vector<Volumes> g_volumes;
inline void recordVolumes(float m, float e, float v, uint32_t bits) {
    g_volumes.push_back({m, e, v, bits});
}

inline const char* textById(uint32_t id) {
    static char buffers[8][24];
    static int next = 0;
    char* b = buffers[next++ % 8];
    std::snprintf(b, sizeof buffers[0], "T%u", id);
    return b;
}
inline bool textsAvailable() {
    return true;
}
inline const IfTextSource kTexts = {textsAvailable, textById, nullptr};

inline void writeFile(const fs::path& root, const std::string& dir, const std::string& name,
                      const tarnfix::Bytes& bytes) {
    fs::create_directories(root / dir);
    std::ofstream(root / dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The menus' sprite and texture files under a host folder.
inline void writeMenuFiles(const fs::path& root) {
    auto write = [&](const std::string& dir, const std::string& name, const tarnfix::Bytes& b) {
        writeFile(root, dir, name, b);
    };
    const std::string common = "data/resource/if/common", acd = "data/resource/if/acd";
    for (const char* f : {"tnif_in_out.hsp", "tnif_option.hsp"})
        write(common, f, tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite(f)));
    write(common, "tnif_option.htx", tarnfix::menuTextureFile(0xFFFFFFFFu));
    write(common, "tnif_load.hsp",
          tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnif_load.hsp")));
    write(common, "tnif_load.htx", tarnfix::menuTextureFile(0xFFFFFFFFu));
    write(common, "tnif_num_0812.htx", tarnfix::menuTextureFile(0xFFFFFFFFu));
    for (const char* f : {"tnif_nc_position.hsp", "tnif_ac_vs_info.hsp"})
        write(common, f, tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite(f)));
    const std::string event = "data/resource/event/data";
    write(event, "tnin_bg.hsp", tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("")));
    write(event, "bg01_03.htx", tarnfix::menuTextureFile(0xFF804020u));
    write(event, "bg03_25.htx", tarnfix::menuTextureFile(0xFF204080u));
    write(event, "bg01_15.htx", tarnfix::menuTextureFile(0xFF408020u));
    write(acd, "tnif_ac_operationroom.htx", tarnfix::menuTextureFile(0xFFFFFFFFu));
    const std::string advertise = "data/resource/if/advertise";
    write(advertise, "tnif_exmenu01.hsp",
          tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnif_exmenu01.hsp")));
    write(advertise, "tnif_exmenu01.htx", tarnfix::menuTextureFile(0xFFFFFFFFu));
    for (const char* f : {"tnif_ac_parts", "tnif_ac_key_help"}) {
        write(acd, std::string(f) + ".hsp",
              tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite(std::string(f) + ".hsp")));
        write(acd, std::string(f) + ".htx", tarnfix::menuTextureFile(0xFFFFFFFFu));
    }
}

// Game-information packages built from record lists, bound in place and released together.
class MenuPackages {
  public:
    ~MenuPackages() { release(); }
    void load(const std::vector<tarnfix::QzeRecord>& records) {
        const tarnfix::Bytes bytes = tarnfix::buildQze(records);
        buffers_.push_back(std::make_unique<tarnfix::GuestBuffer>(bytes));
        KdScene* scene =
            SceneServer::CreateScene(buffers_.back()->data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->RegisterTypeTable(BmGetGameInfoTypeTable()), 1);
        scene->Build();
        scenes_.push_back(scene);
    }
    void release() {
        for (KdScene* s : scenes_)
            SceneServer::ReleaseScene(s);
        scenes_.clear();
        buffers_.clear();
    }

  private:
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers_;
    std::vector<KdScene*> scenes_;
};

// The battle manager's side of the unit detail screen: it makes product 50 with the variant
// under test, routes 118 back to the screen and keeps what the screen sends it.
class DetailManager : public iftest::TestManager {
  public:
    using TestManager::TestManager;
    IfController* CreateProduct(int32_t id, IfParts* sender) override {
        if (id == BmIfUnitDetail::kProductId && !FindChildById(id))
            return new BmIfUnitDetail(this, variant);
        return TestManager::CreateProduct(id, sender);
    }
    int OnMessage(IfParts* sender, IfMessage* message) override {
        const int32_t id = message->id;
        if (id == 19 || id == 25 || id == 26 || id == 119 || id == 120)
            sent.push_back(id);
        if (id == 118) {
            IfParts* root = FindChildById(BmIfUnitDetail::kProductId);
            return root ? root->Notify(message) : 0;
        }
        return TestManager::OnMessage(sender, message);
    }
    int32_t variant = 0;
    std::vector<int32_t> sent;
};

class MenuTest : public iftest::IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        writeMenuFiles();
        BmGameOptionsReset();
        g_volumes.clear();
        BmGameOptionsSetVolumeSink(recordVolumes);
        IfSetTextSource(&kTexts);
        BmIfMenuLink();
        manager_ = new iftest::TestManager(top_, 0);
    }
    void TearDown() override {
        IfTest::TearDown();
        BmIfMenuUnlink();
        IfSetTextSource(nullptr);
        BmGameOptionsSetVolumeSink(nullptr);
        BmGameOptionsReset();
        YqFsDestroyServer();
    }
    void writeMenuFiles() { menutest::writeMenuFiles(root_); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            YqFsUpdate();
            frame();
        }
    }
    // The product of an id open in the manager (null when none).
    template <class T>
    T* product(int32_t id) {
        IfParts* root = manager_->FindChildById(id);
        return root ? dynamic_cast<T*>(root->GetOwner()) : nullptr;
    }
    void open(int32_t id) {
        IfMessage m(14);
        m.arg = id;
        manager_->OnMessage(nullptr, &m);
    }
    // Opens product `id` and plays the pad script; `each` runs after every frame with its number.
    void run(int32_t id, const std::string& script, int frames,
             const std::function<void(int)>& each) {
        open(id);
        kdtest::runWithPad(
            script.c_str(),
            [&](const std::function<void()>& padFrame) {
                for (int f = 1; f <= frames; ++f) {
                    padFrame();
                    each(f);
                }
            },
            [this] { step(); });
    }
    // A pad script line pressing `button` on frame f.
    static std::string press(int f, const char* button) {
        return std::to_string(f) + "-" + std::to_string(f) + " " + button + "\n";
    }
    // Closes product `id` at once (24) and runs until it has gone; false when it stays.
    bool closeNow(int32_t id) {
        IfMessage close(24);
        close.arg = id;
        manager_->OnMessage(nullptr, &close);
        for (int i = 0; i < 10 && manager_->FindChildById(id); ++i)
            step();
        return manager_->FindChildById(id) == nullptr;
    }
    // Replaces the manager with one of class M and starts the game information.
    template <class M>
    M* useGameManager() {
        SvLinkSpriteObjects();
        delete manager_;
        auto* m = new M(top_, 0);
        manager_ = m;
        BmGameInfoInstall();
        EXPECT_EQ(BmGameInfoInit(), 1);
        return m;
    }
    void send(int32_t id, int32_t product, int32_t value = 0) {
        IfMessage m(id);
        m.arg = product;
        m.value.i = value;
        manager_->OnMessage(nullptr, &m);
    }
    fs::path root_;
    iftest::TestManager* manager_ = nullptr;
};

}  // namespace menutest
