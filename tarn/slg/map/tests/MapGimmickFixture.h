#pragma once
// The frame of the gimmick entity tests: the resource server over a test folder with models
// written by the model builder, the message, network, map data, entity, collision and
// gimmick-state servers, and entities built from the link record of a package with named
// parameter blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/sv/object/SvModel.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"
#include "tools/tarnfixtures/TestPackage.h"

namespace gimmicktest {

// A model of one root node and further nodes of the given ids.
inline tarnfix::Bytes model(uint32_t rootId, const std::vector<uint32_t>& nodes = {}) {
    return tarnfix::build(tarnfix::hmdl({tarnfix::rootedNodes(rootId, nodes)}));
}

// The words of a block with a 64-bit id at a byte offset.
inline std::vector<uint32_t> withId(std::vector<uint32_t> words, uint32_t offset, uint64_t id) {
    words[offset / 4] = uint32_t(id);
    words[offset / 4 + 1] = uint32_t(id >> 32);
    return words;
}

// A texture file of one grey 8 x 8 image.
inline tarnfix::Bytes textureFile() {
    tarnfix::GimImage g;
    g.format = 3;
    g.width = g.height = 8;
    g.texels.assign(64, 0xFF808080u);
    return tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))}));
}

inline uint32_t floatWord(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// A unit of a side standing at a point, with a bounding sphere and a unit shape of
// `shapeFlags` that the gimmicks' zone queries find.
class SideUnit : public SlgCollisionObject {
  public:
    SideUnit(Task* parent, int32_t id, int32_t side, const SvVector& at, uint32_t shapeFlags)
        : SlgCollisionObject(parent), side_(side) {
        CreateActor();
        *GetPositionRef() = at;
        MarkMatrixDirty();
        KdCollisionActor* a = GetActor();
        a->AllocateNodes(1);
        const SvVector zero{0.0f, 0.0f, 0.0f, 1.0f};
        a->AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, 2.0f, a->GetNode(0));
        a->AddSphere(-1, &zero, shapeFlags, nullptr, 1.0f, a->GetNode(0));
        a->SetUserValue(0, 1);
        a->SetUserValue(1, id);
        a->SetFlags(KdCollisionActor::kEnabled);
        KdCollisionServer::GetInstance()->UpdateCells(a);
    }
    int32_t GetSide() const override { return side_; }
    void PutInPlay() { SetStatus(GetStatus() | 0x1); }

  private:
    int32_t side_;
};

class Fixture : public BindedTestBase {
  protected:
    void SetUp() override {
        BindedTestBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(startServer());
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        new MessageServer(root);
        new NetworkProcess(new Task(system_));
        RegisterBattlePacketTables();
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        data_ = SlgMapDataServer::Create();
        entities_ = new SlgMapEntityServer();
        collisions_ = new SlgMapCollisionServer();
        gimmicks_ = new SlgGimmickStateServer(root);
    }
    void TearDown() override {
        for (KdEntity* e : built_)
            e->Kill();
        frame();
        packages_.clear();
        delete gimmicks_;
        collisions_->DestroyAllCollisions();
        delete collisions_;
        delete entities_;
        for (uint64_t id : made_)
            ResourceServer::GetInstance()->DestroyResource(id);
        frame();
        stopServer();
        SlgMapDataServer::Destroy();
        BindedTestBase::TearDown();
    }
    uint64_t resource(int32_t type, const std::string& name, const tarnfix::Bytes& bytes) {
        write(name, bytes);
        made_.push_back(ResourceServer::GetInstance()->CreateResource(type, "tst+", name.c_str()));
        return made_.back();
    }
    SvModel* loaded(uint64_t id) {
        return dynamic_cast<SvModel*>(ResourceServer::GetInstance()->GetResource(id));
    }
    // An entity of type T made for the link record `entityId` of a package whose records are
    // the blocks (blocks of one name are the records of one entry), its resources requested.
    template <class T>
    T* build(uint32_t entityId, const char* typeName,
             const std::vector<std::pair<const char*, std::vector<uint32_t>*>>& blocks) {
        std::vector<tarnfix::QzeRecord> records;
        tarnfix::QzeEntity link{entityId, {}};
        for (const auto& block : blocks) {
            const std::string name = block.first;
            const std::vector<uint32_t>& words = *block.second;
            tarnfix::QzeRecord r{name, tarnfix::Bytes(words.size() * 4), {}, {}};
            std::memcpy(r.data.data(), words.data(), r.data.size());
            auto entry = std::find_if(link.entries.begin(), link.entries.end(),
                                      [&](const auto& e) { return e.name == name; });
            if (entry == link.entries.end())
                entry = link.entries.insert(link.entries.end(), {name, {}});
            entry->records.push_back(uint32_t(records.size()));
            records.push_back(std::move(r));
        }
        link.entries.push_back({typeName, {}});
        tarnfix::QzeScene scene;
        scene.entities = {link};
        T* e = nullptr;
        auto package = std::make_unique<tarnfix::TestPackage>(
            tarnfix::buildQze(records, scene), [&](tarnfix::TestPackage* p, QzLink*) {
                KdScene::SetCurrent(p);
                e = new T(root);
                KdScene::SetCurrent(nullptr);
                return e;
            });
        package->Begin();
        packages_.push_back(std::move(package));
        if (!e)
            return nullptr;
        e->SlgMapEntity::SetFlags(SlgMapEntity::kRequested);
        built_.push_back(e);
        return e;
    }
    void kill(KdEntity* e) {
        e->Kill();
        std::erase(built_, e);
        frame();
    }
    void step() {
        frame();
        collisions_->Update();
        gimmicks_->Update();
    }

    SlgMapDataServer* data_ = nullptr;
    SlgMapEntityServer* entities_ = nullptr;
    SlgMapCollisionServer* collisions_ = nullptr;
    SlgGimmickStateServer* gimmicks_ = nullptr;
    std::vector<uint64_t> made_;
    std::vector<KdEntity*> built_;
    std::vector<std::unique_ptr<tarnfix::TestPackage>> packages_;
};

// The frame with a collision world over flat ground (group 0) and the units the damage hooks
// find; the units made go in `units_` and are killed at the end.
class UnitWorldFixture : public Fixture {
  protected:
    explicit UnitWorldFixture(SlgDamageUnit* (*findUnit)(int32_t)) : findUnit_(findUnit) {}
    void SetUp() override {
        Fixture::SetUp();
        world_ = new KdCollisionServer(root, 5);
        fieldData_ = std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::heightData(65, 65, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(65 * 65, 0)));
        field_ = std::make_unique<KdHeightField>(fieldData_->data(),
                                                 static_cast<uint32_t>(fieldData_->size()));
        world_->SetGroupField(0, field_.get());
        SlgDamageHooks hooks{};
        hooks.findUnit = findUnit_;
        SlgSetDamageHooks(hooks);
    }
    void TearDown() override {
        SlgClearDamageHooks();
        for (KdEntity* u : units_)
            u->Kill();
        world_->ClearField(field_.get());
        Fixture::TearDown();
        field_.reset();
    }

    KdCollisionServer* world_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
    std::vector<KdEntity*> units_;

  private:
    SlgDamageUnit* (*findUnit_)(int32_t);
};

}  // namespace gimmicktest
