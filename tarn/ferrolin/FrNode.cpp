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

uint32_t word(const void* p, int i) {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + 4 * i, 4);
    return v;
}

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
    if (definition) {
        const uint32_t address = word(definition, 1);
        params = address ? static_cast<const uint8_t*>(guest::toHost(address)) : nullptr;
    }
    if (drawBlock)
        std::memcpy(&group, drawBlock, sizeof group);
    flags &= ~(kFailed | (1u << 31));
}

FrNode::~FrNode() {
    flags |= kDeleted;
    --g_lib.liveNodes;
}

int32_t FrNode::Query() {
    return definition && (word(definition, 0) & 0x8) ? 1 : 0;
}

int32_t FrNode::Update(float) {
    return 0;
}

int32_t FrNode::Draw() {
    return 0;
}

int32_t FrNode::Command(int32_t, int32_t) {
    return 0;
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
