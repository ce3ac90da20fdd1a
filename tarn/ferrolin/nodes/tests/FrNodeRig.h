#pragma once
// Plays effects of this folder's node classes: one entity whose element runs the given nodes
// followed by a probe, which records the element matrix and the inputs it was fed each update.
#include <algorithm>
#include <vector>

#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/tests/FrRig.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"

constexpr int32_t kProbeType = 99;

struct ProbeRecord {
    uint16_t copy;
    SvMatrix m;
    float inputs[4];
};

inline std::vector<ProbeRecord>& probeLog() {
    static std::vector<ProbeRecord> log;
    return log;
}

class ProbeNode : public FrNode {
  public:
    ProbeNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrNode(c, e, b, d) {}
    int32_t OnUpdate(SvMatrix* m, float) override {
        ProbeRecord r{elementBlock ? elementBlock->spawnNumber : uint16_t(0), *m, {}};
        std::copy(inputs, inputs + 4, r.inputs);
        probeLog().push_back(r);
        return 0;
    }
    void AddParameter(int32_t index, float value) override {
        if (index >= 0 && index < 4)
            inputs[index] += value;
    }
    void ClearParameters() override { std::fill(inputs, inputs + 4, 0.0f); }
    float inputs[4] = {};
};

inline int32_t probeType() {
    return kProbeType;
}

class FrNodeRig : public FrRig {
  protected:
    void SetUp() override {
        FrRig::SetUp();
        probeLog().clear();
        FrRegisterNodeClass(registry_, &FrNodeCreate<ProbeNode>, &FrNodeDestroy<ProbeNode>,
                            &probeType, uint32_t(sizeof(ProbeNode)));
    }
    void TearDown() override {
        stop();
        EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0);
        FrRig::TearDown();
    }
    void stop() {
        delete instance_;
        delete library_;
        instance_ = nullptr;
        library_ = nullptr;
    }
    // Registers the classes of these types from the folder's table.
    void use(std::initializer_list<int32_t> types) {
        for (int32_t t : types) {
            const FrNodeClassDesc* c = FrNodesFindClass(t);
            ASSERT_NE(c, nullptr) << t;
            FrRegisterNodeClass(registry_, c->create, c->destroy, c->typeFn, c->size);
        }
    }
    // Starts an effect of one element (`copies` of it) with these nodes and a probe after them.
    void play(std::vector<tarnfix::FxNode> nodes, int32_t copies = 1, bool probe = true) {
        stop();
        probeLog().clear();
        tarnfix::FxElement el;
        el.count = copies;
        if (probe)
            nodes.push_back(tarnfix::FxNode{kProbeType, 0, 0.0f, -1.0f, {}});
        el.layers = {{0, 0, nodes}};
        tarnfix::FxEntity en;
        en.elements = {el};
        tarnfix::FxEffect e;
        e.entities = {en};
        const tarnfix::Bytes b = tarnfix::buildNativeData({e});
        library_ = new FrLibrary(place(b), uint32_t(b.size()));
        instance_ = new FrEffectInstance(1.0f);
        ASSERT_EQ(instance_->Start(library_, 0, 0, nullptr), 1);
    }
    // One update of `step`; the probe's records of it.
    std::vector<ProbeRecord> update(float step = 1.0f) {
        probeLog().clear();
        instance_->Update(nullptr, camera_, screen_, 0, step);
        std::vector<ProbeRecord> r = probeLog();
        std::sort(r.begin(), r.end(),
                  [](const ProbeRecord& a, const ProbeRecord& b) { return a.copy < b.copy; });
        return r;
    }
    // The probe's matrix after `n` updates of `step` (the first update runs at time 0).
    SvMatrix after(int n, float step = 1.0f) {
        std::vector<ProbeRecord> r;
        for (int i = 0; i < n; ++i)
            r = update(step);
        EXPECT_FALSE(r.empty());
        return r.empty() ? SvMatrix{} : r[0].m;
    }
    // The first node of the element of copy 0.
    FrNode* firstNode() const { return nodeAt(0); }
    FrNode* nodeAt(int i, int copy = 0) const {
        FrEntity* en = instance_ ? instance_->Slot(0) : nullptr;
        FrElement* el = en ? en->Root(0) : nullptr;
        while (el && copy-- > 0)
            el = el->nextSibling;
        FrNode* n = el ? el->nodes : nullptr;
        while (n && i-- > 0)
            n = n->next;
        return n;
    }

    FrLibrary* library_ = nullptr;
    FrEffectInstance* instance_ = nullptr;
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
};

using tarnfix::FxCell;
using tarnfix::fxFloat;
using tarnfix::fxInt;
using tarnfix::fxList;
using tarnfix::FxNode;

// A node of `type` with these cells, inside its window from 0 for ever.
inline FxNode fxNode(int32_t type, std::vector<FxCell> cells, uint32_t flags = 0,
                     float start = 0.0f, float end = -1.0f) {
    return FxNode{type, flags, start, end, std::move(cells)};
}
// A list of records (each a list of cells).
inline FxCell fxRecords(const std::vector<std::vector<FxCell>>& records) {
    std::vector<FxCell> items;
    for (const auto& r : records)
        items.push_back(fxList(r));
    return fxList(items);
}
