#include "tarn/ferrolin/FrNode.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/FrAlloc.h"

namespace {

struct Library {
    bool initialized = false;
    FrHook hooks[kFrHookCount] = {};
    float frameTime = 1.0f;
    int32_t liveNodes = 0;
    FrNodeFactory* current = nullptr;
    FrNodeClass* classes = nullptr;
};

Library g_lib;

}  // namespace

void FrInitialize(YqHeap* heap) {
    if (!FrGetHeap())
        FrSetHeap(heap);
    g_lib.initialized = true;
    for (FrHook& h : g_lib.hooks)
        h = nullptr;
}

void FrShutdown() {
    FrSetHeap(nullptr);
    g_lib.initialized = false;
    for (FrHook& h : g_lib.hooks)
        h = nullptr;
}

int FrIsInitialized() {
    return g_lib.initialized ? 1 : 0;
}

void FrSetHook(int index, FrHook hook) {
    if (index >= 0 && index < kFrHookCount)
        g_lib.hooks[index] = hook;
}

FrHook FrGetHook(int index) {
    return index >= 0 && index < kFrHookCount ? g_lib.hooks[index] : nullptr;
}

void FrSetFrameTime(float time) {
    g_lib.frameTime = time;
}

float FrGetFrameTime() {
    return g_lib.frameTime;
}

int32_t FrGetLiveNodeCount() {
    return g_lib.liveNodes;
}

// ---- Nodes ----

void* FrNode::operator new(size_t size) noexcept {
    return FrAlloc(uint32_t(size));
}

void FrNode::operator delete(void* p) noexcept {
    FrFree(p);
}

FrNode::FrNode(const FrNodeCreateArgs& args)
    : definition(args.definition),
      timing(args.definition),
      owner(args.owner),
      secondOwner(args.secondOwner),
      drawBlock(args.drawBlock) {
    ++g_lib.liveNodes;
    if (definition)
        params = definition->params;
    if (drawBlock)
        group = drawBlock->group;
    flags &= ~(kFailed | (1u << 31));
}

FrNode::~FrNode() {
    flags |= kDeleted;
    --g_lib.liveNodes;
}

int32_t FrNode::Query() {
    return definition && (definition->flags & 0x8) ? 1 : 0;
}

int32_t FrNode::Start(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::Update(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::Stop(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::AfterEnd(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::Apply(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::DrawStart(const SvMatrix*) {
    return 0;
}
int32_t FrNode::Draw(const SvMatrix*) {
    return 0;
}
int32_t FrNode::DrawStop(const SvMatrix*) {
    return 0;
}
int32_t FrNode::DrawAfterEnd(const SvMatrix*) {
    return 0;
}
int32_t FrNode::DrawApply(const SvMatrix*) {
    return 0;
}
int32_t FrNode::Command(int32_t, int32_t) {
    return 0;
}
int32_t FrNode::Reserved14() {
    return 0;
}
int32_t FrNode::Reserved15() {
    return 0;
}
int32_t FrNode::PauseEmission() {
    return 0;
}
int32_t FrNode::ResumeEmission() {
    return 0;
}

uint32_t FrCellWord(uint32_t cells, int32_t k) {
    if (cells == 0 || k < 0)
        return 0;
    const uint64_t at = uint64_t(cells) + 8u * uint64_t(k) + 4u;
    if (at > 0xFFFFFFFFu || !guest::isValid(uint32_t(at), 4))
        return 0;
    uint32_t v;
    std::memcpy(&v, guest::toHost(uint32_t(at)), 4);
    return v;
}

float FrCellFloat(uint32_t cells, int32_t k) {
    const uint32_t w = FrCellWord(cells, k);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

const uint8_t* FrRandomTable() {
    static const auto table = [] {
        struct Table {
            uint8_t b[256];
        } t{};
        uint32_t x = 0x2545F491u;
        for (uint8_t& v : t.b) {
            x = x * 1664525u + 1013904223u;
            v = uint8_t(x >> 24);
        }
        return t;
    }();
    return table.b;
}

void FrNodeStep(FrNode* node, SvMatrix* world, float dt) {
    if (!node)
        return;
    node->time += dt;
    const FrNodeDefinition* d = node->definition;
    const float start = d ? d->start : 0.0f;
    const float end = d ? d->end : -1.0f;
    const bool afterEnd = end >= 0.0f && node->time > end;
    if (!afterEnd) {
        if (node->time < start)
            return;
        if (node->state == FrNode::kIdle) {
            node->state = FrNode::kActive;
            node->Start(world, dt);
        }
        node->Update(world, dt);
        node->Apply(world, dt);
        return;
    }
    if (node->state != FrNode::kEnded) {
        node->state = FrNode::kEnded;
        node->Stop(world, dt);
    }
    if (d && (d->flags & 0x1)) {
        node->AfterEnd(world, dt);
        node->Apply(world, dt);
    }
}

// ---- Factory ----

void* FrNodeFactory::operator new(size_t size) noexcept {
    return FrAlloc(uint32_t(size));
}

void FrNodeFactory::operator delete(void* p) noexcept {
    FrFree(p);
}

FrNodeFactory::~FrNodeFactory() {
    for (Entry* e = first_; e;) {
        Entry* next = e->order;
        FrFree(e);
        e = next;
    }
    if (g_lib.current == this)
        g_lib.current = nullptr;
}

const FrNodeFactory::Entry* FrNodeFactory::find(int32_t type) const {
    for (const Entry* e = buckets_[uint32_t(type) % kBuckets]; e; e = e->next)
        if (e->number == type)
            return e;
    return nullptr;
}

int FrNodeFactory::Register(FrNodeCreateFn create, FrNodeDestroyFn destroy, FrNodeTypeFn type,
                            uint32_t size) {
    if (!create || !type)
        return 0;
    const int32_t number = type();
    if (find(number))
        return 0;
    auto* e = static_cast<Entry*>(FrAlloc(sizeof(Entry)));
    if (!e)
        return 0;
    *e = {create, destroy, type, size, number, nullptr, nullptr};
    Entry** tail = &buckets_[uint32_t(number) % kBuckets];
    while (*tail)
        tail = &(*tail)->next;
    *tail = e;
    if (last_)
        last_->order = e;
    else
        first_ = e;
    last_ = e;
    ++count_;
    return 1;
}

FrNode* FrNodeFactory::Create(int32_t type, const FrNodeCreateArgs& args) const {
    const Entry* e = find(type);
    return e ? e->create(args) : nullptr;
}

void FrNodeFactory::Destroy(FrNode* node, int32_t type) const {
    if (!node)
        return;
    const Entry* e = find(type);
    if (e && e->destroy)
        e->destroy(node);
    else
        delete node;
}

int FrNodeFactory::IsRegistered(int32_t type) const {
    return find(type) ? 1 : 0;
}

int32_t FrNodeFactory::GetTypeAt(int32_t i) const {
    const Entry* e = first_;
    for (; e && i > 0; --i)
        e = e->order;
    return e && i == 0 ? e->number : -1;
}

int FrSetCurrentFactory(FrNodeFactory* factory) {
    if (factory && g_lib.current && g_lib.current != factory)
        return 0;
    g_lib.current = factory;
    return 1;
}

FrNodeFactory* FrGetCurrentFactory() {
    return g_lib.current;
}

// ---- Class catalog ----

void FrAddNodeClass(FrNodeClass* nodeClass) {
    if (!nodeClass || FrFindNodeClass(nodeClass->type))
        return;
    nodeClass->next = g_lib.classes;
    g_lib.classes = nodeClass;
}

void FrRemoveNodeClass(FrNodeClass* nodeClass) {
    for (FrNodeClass** at = &g_lib.classes; *at; at = &(*at)->next) {
        if (*at == nodeClass) {
            *at = nodeClass->next;
            nodeClass->next = nullptr;
            return;
        }
    }
}

const FrNodeClass* FrFindNodeClass(int32_t type) {
    for (const FrNodeClass* c = g_lib.classes; c; c = c->next)
        if (c->type == type)
            return c;
    return nullptr;
}
