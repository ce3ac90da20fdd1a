/*
 * Keeps eight light sets, each a main light and two slot lights, and copies the selected one into
 * the drawing environments. Select picks a set and marks it as not yet applied; Apply then copies
 * it and sets the mark, so repeated calls cost nothing until the selection changes or is reset.
 * The constructor fills the lights from a fixed table, and Refresh overwrites their colours and
 * directions through callbacks installed from outside. The camera path is separate: it passes the
 * index it finds to the canvas callback and leaves the selection here alone.
 */
#include "tarn/slg/map/SlgMapSceneServers.h"

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/vok/CameraRig.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgMapLightmap* g_lightmap = nullptr;

// The newest instance takes the slot even when it is occupied; the warning is only logged.
template <class T>
void claim(T*& slot, T* self, const char* name) {
    if (slot)
        YqPrintWarning("[WRR] multi create %s", name);
    slot = self;
}
// Clears the slot only for its current holder, so destroying a replaced instance leaves the newer
// one registered.
template <class T>
void release(T*& slot, T* self) {
    if (slot == self)
        slot = nullptr;
}

}  // namespace

namespace {

SlgMapCanvasLights g_canvas;

// A colour word: red in the lowest byte, then green, blue and alpha, each over 255.
void colourOf(uint32_t word, float out[4]) {
    // For 0xff898c91 this gives red 0x91 = 145, about 0.569, then green 0.549, blue 0.537 and
    // alpha 1.
    for (int c = 0; c < 4; ++c)
        out[c] = float((word >> (8 * c)) & 0xFFu) * 0.003921569f;
}

void setColour(SvLight* light, uint32_t word) {
    float c[4];
    colourOf(word, c);
    SvLightData::SetColorA(&light->data, c);
}

}  // namespace

void SlgMapSetCanvasLights(const SlgMapCanvasLights* source) {
    // The callbacks are copied, so the caller's struct need not outlive the call. A null source
    // leaves both callbacks null, which turns Refresh and the camera selection off.
    g_canvas = source ? *source : SlgMapCanvasLights{};
}

SlgMapLightmap::SlgMapLightmap() : tag_(YqMakeTag("MLTM")) {
    static const uint32_t kDefaults[8][3] = {
        {0xffffffffu, 0xffffffffu, 0xffffffffu}, {0xffd2d2d2u, 0xffffffffu, 0xff000000u},
        {0xff898c91u, 0xff1e1e1eu, 0xff000000u}, {0xffffffffu, 0xffffffffu, 0xffffffffu},
        {0xffffffffu, 0xffffffffu, 0xffffffffu}, {0xffffffffu, 0xffffffffu, 0xffffffffu},
        {0xffffffffu, 0xffffffffu, 0xffffffffu}, {0xffffffffu, 0xffffffffu, 0xffffffffu}};
    for (SvLight*& l : lights_)
        l = new SvLight();
    // Set i takes its main light from 16 + i, slot 0 from i and slot 1 from 8 + i, so set 2 uses
    // lights 18, 2 and 10. The table columns follow the same order.
    for (int i = 0; i < 8; ++i) {
        SvLightSet& set = sets_[i];
        SvLightSet::Init(&set);
        set.enableMask = 1023;
        SvLightData::SetType(&lights_[16 + i]->data, 1);
        SvLightData::SetType(&lights_[i]->data, 3);
        SvLightData::SetType(&lights_[8 + i]->data, 3);
        setColour(lights_[16 + i], kDefaults[i][0]);
        setColour(lights_[i], kDefaults[i][1]);
        setColour(lights_[8 + i], kDefaults[i][2]);
        SvLightSet::SetMainLight(&set, lights_[16 + i]);
        SvLightSet::SetLight(&set, 0, lights_[i]);
        SvLightSet::SetLight(&set, 1, lights_[8 + i]);
        SvLightSet::AssignSlots(&set);
        set.enableMask = 1023;
    }
    claim(g_lightmap, this, "SlgMapLightmap");
}

SlgMapLightmap::~SlgMapLightmap() {
    for (SvLight*& l : lights_) {
        // The object manager retires its own lights; a light made without one is ours to delete.
        if (l && l->manager)
            l->Release();
        else
            delete l;
        l = nullptr;
    }
    release(g_lightmap, this);
    tag_ = YqMakeTag("DEAD");
}

SlgMapLightmap* SlgMapLightmap::GetInstance() {
    return g_lightmap;
}

int32_t SlgMapLightmap::GetIndexAt(int32_t area, float x, float z) const {
    const KdCollisionServer* server = KdCollisionServer::GetInstance();
    const KdHeightField* field = server && area >= 0 && area < server->GetGroupCount()
                                     ? server->GetGroupField(area)
                                     : nullptr;
    return field ? field->GetCellNibble(x, z) : -1;
}

int32_t SlgMapLightmap::GetIndexForActor(const KdCollisionActor* actor) const {
    if (!actor)
        return -1;
    SvVector p = {0.0f, 0.0f, 0.0f, 1.0f};
    // The owning entity's position is preferred; an actor without one is placed by the reference
    // point of its node 0.
    if (KdEntity* owner = actor->GetEntity())
        owner->GetWorldPosition(&p);
    else
        actor->GetNodeReferencePoint(&p, 0);
    return GetIndexAt(actor->GetGroup(), p.x, p.z);
}

void SlgMapLightmap::Select(int32_t index, int apply) {
    // An index outside 0..7 keeps the previous selection, and the current index keeps kApplied.
    // After a reset, Select(3, 1), Select(3, 1), Select(5, 1) therefore applies twice, not three
    // times.
    if (index != selected_ && index >= 0 && index < 8) {
        selected_ = index;
        flags_ &= ~kApplied;
    }
    if (apply)
        Apply();
}

void SlgMapLightmap::Apply() {
    if ((flags_ & kApplied) || selected_ < 0 || selected_ > 7)
        return;
    for (int root : {1, 0}) {
        SvEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(root) : nullptr;
        if (SvLightSet* block = env ? SvEnv::GetWritableLightSet(env) : nullptr)
            *block = sets_[selected_];
    }
    ++applyCount_;
    flags_ |= kApplied;
}

void SlgMapLightmap::Refresh() {
    if (!g_canvas.getLightParam)
        return;
    for (int i = 0; i < 8; ++i) {
        SlgMapCanvasLight record;
        // An index without a record keeps the colours and direction it had.
        if (!g_canvas.getLightParam(i, &record))
            continue;
        setColour(lights_[16 + i], record.colours[0]);
        for (int slot = 0; slot < 2; ++slot) {
            // Only the two slot lights take the direction; the main light gets a colour alone.
            SvLight* l = lights_[8 * slot + i];
            setColour(l, record.colours[1 + slot]);
            SvLightData::SetDirection(&l->data, &record.direction);
        }
    }
}

void SlgMapLightmap::SelectCanvasLightByCamera() {
    const CamSys* cs = CamSys::GetInstance();
    if (!cs || !cs->rig)
        return;
    const SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    // Without an entity server the area is -1, for which GetIndexAt also gives -1, so nothing is
    // selected.
    const int32_t area = entities ? entities->GetArea() : -1;
    const SvVector& at = cs->rig->target.current;
    const int32_t index = GetIndexAt(area, at.x, at.z);
    if (index >= 0 && index < 8 && g_canvas.selectLight)
        g_canvas.selectLight(index);
}
