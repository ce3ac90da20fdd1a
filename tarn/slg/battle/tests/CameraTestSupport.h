#pragma once
// A battle camera on a collision world: a flat 640 by 640 ground, walls and soldiers as
// spheres, units described by a table the camera hooks read.
#include <map>
#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

struct CameraWorld {
    static inline std::map<int32_t, CamSysUnitInfo> units;
    static inline std::map<KdEntity*, std::pair<int32_t, int>> entities;
    static inline std::map<int32_t, int> hidden;
    static inline int32_t acting = -1;
    static inline int event = 0;
    static inline uint32_t pad = 0;

    static CamSysHooks hooks() {
        CamSysHooks h;
        h.actingUnit = [] { return acting; };
        h.findUnit = [](int32_t id, CamSysUnitInfo* out) {
            auto it = units.find(id);
            if (it == units.end())
                return 0;
            *out = it->second;
            return 1;
        };
        h.closeUp = [](int32_t id, const SvVector*, SvVector* eye, SvVector* target) {
            const SvVector& p = units[id].point;
            *target = {p.x, p.y + 5.0f, p.z, 1.0f};
            *eye = {p.x, p.y + 10.0f, p.z - 20.0f, 1.0f};
            return 1;
        };
        h.unitOfEntity = [](KdEntity* e, int* character) {
            auto it = entities.find(e);
            if (it == entities.end())
                return -1;
            *character = it->second.second;
            return it->second.first;
        };
        h.setCameraHidden = [](int32_t id, int on) { hidden[id] = on; };
        h.padHeld = [] { return pad; };
        h.eventActive = [] { return event; };
        h.frameStep = [] { return 2.0f; };
        return h;
    }
    static void reset() {
        units.clear();
        entities.clear();
        hidden.clear();
        acting = -1;
        event = 0;
        pad = 0;
    }
};

class CameraTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        CameraWorld::reset();
        const CamSysHooks h = CameraWorld::hooks();
        CamSysSetHooks(&h);
        ASSERT_NE(BmGameInfo::Create(), nullptr);
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
        server_ = new KdCollisionServer(root_, 6);
        fieldData_ = std::make_unique<tarnfix::GuestBuffer>(tarnfix::heightData(
            65, 65, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(size_t(65 * 65), 0)));
        field_ = std::make_unique<KdHeightField>(fieldData_->data(), uint32_t(fieldData_->size()));
        server_->SetGroupField(0, field_.get());
        camera_ = new SvCamera();
        screen_ = new SvScreen();
        cams_ = new CamSys(root_, camera_, screen_);
    }
    void TearDown() override {
        SlgActionCamera::End();
        delete system_;
        delete camera_;
        delete screen_;
        CamSysSetHooks(nullptr);
        BmGameInfoDestroy();
        CollisionTest::TearDown();
    }

    // A sphere of radius r at (x, y, z) with shape flags (0x20 a wall, 0x8 a unit body).
    KdCollisionEntity* sphere(float x, float y, float z, float r, uint32_t flags) {
        auto* e = new KdCollisionEntity(root_);
        e->CreateActor();
        *e->GetPositionRef() = vec(x, y, z);
        e->MarkMatrixDirty();
        KdCollisionActor* a = e->GetActor();
        a->AllocateNodes(1);
        const SvVector zero = vec(0, 0, 0);
        a->AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, r, a->GetNode(0));
        a->AddSphere(-1, &zero, flags, nullptr, r, a->GetNode(0));
        server_->UpdateCells(a);
        return e;
    }
    void soldier(int32_t id, float x, float y, float z) {
        CameraWorld::entities[sphere(x, y, z, 1.0f, 0x8)] = {id, 1};
        CamSysUnitInfo u{};
        u.point = vec(x, y, z);
        u.inputAllowed = 1;
        u.cameraClass = -1;
        CameraWorld::units[id] = u;
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    KdCollisionServer* server_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
    CamSys* cams_ = nullptr;
};
