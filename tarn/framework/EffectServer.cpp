/*
 * Brings the node library up and down with the server object and passes node events to filtered
 * listeners. The constructor binds the library to its heap, installs a registry and fills it from
 * the type table. Phase1Begin then hands over the frame factor. Events sent through
 * EffectServerNotify reach the server in g_pEffectServer, which is set only after the classes are
 * registered.
 */
#include "tarn/framework/EffectServer.h"

#include "tarn/ferrolin/FrNode.h"
#include "tarn/ferrolin/FrNodeRegistry.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/BmModelHolder.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/sv/node/EffectNode.h"
#include "tarn/sv/node/EffectNodeParticles.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

EffectServer* g_pEffectServer = nullptr;

// Classes are registered in this order, which is not numeric: 8 comes before 7, and 207 before
// 206.
const int32_t kEffectServerClassTypes[kEffectServerClassCount] = {
    0,     1,     2,     3,     4,     6,     8,     7,     9,     10,    11,    12,    13,
    24,    25,    27,    29,    30,    31,    44,    45,    47,    48,    49,    50,    60,
    62,    63,    100,   101,   102,   103,   104,   105,   120,   121,   122,   201,   203,
    204,   205,   207,   206,   250,   251,   253,   255,   256,   300,   301,   302,   303,
    450,   451,   452,   501,   502,   503,   550,   600,   5,     20,    21,    22,    23,
    26,    28,    40,    41,    42,    43,    46,    61,    150,   200,   202,   254,   500,
    602,   603,   604,   606,   607,   611,   612,   613,   614,   616,   617,   618,   650,
    620,   621,   630,   631,   700,   701,   702,   703,   704,   705,   706,   707,   708,
    709,   710,   711,   712,   10022, 10024, 10025, 10026, 10027, 10028, 10029, 10030, 10032,
    10033, 10034, 10035, 10036, 10037, 10038, 10039,
};

namespace {

// Lives outside the server, so the warning is printed once even if another server is created
// later.
bool g_skipLogged = false;

void reportNodeError(int32_t code, int32_t max, int32_t set) {
    ErrorDialogPrintf(code, "Max:[%d] Set:[%d]", max, set);
}

}  // namespace

Task* EffectServer::Create(Task* parent, const char*, int32_t, int32_t) {
    return new EffectServer(parent);
}

EffectServer::EffectServer(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("EFSV"));
    FrInitialize(BmGameHeapsGet(kBmHeapEffect));
    FrSetNewModelHolderHook(&BmModelHolder::Create);
    registry_ = new FrNodeRegistry();
    FrSetRegistry(registry_);
    EffectNodeSetReport(&reportNodeError);
    if (registry_) {
        for (int32_t type : kEffectServerClassTypes) {
            // The library's own class table is asked first; the effect node table serves only the
            // types it lacks.
            const FrNodeClassDesc* c = FrNodesFindClass(type);
            if (!c)
                c = EffectNodeFindClass(type);
            if (!c) {
                // A type found in neither table is counted and passed over; the remaining types
                // are still registered.
                ++skipped_;
                continue;
            }
            FrRegisterNodeClass(registry_, c->create, c->destroy, c->typeFn, c->size);
            ++registered_;
        }
        if (skipped_ > 0 && !g_skipLogged) {
            g_skipLogged = true;
            YqPrintWarning("[EffectServer] %d of %d node classes are not built; not registered.",
                           skipped_, kEffectServerClassCount);
        }
    }
    g_pEffectServer = this;
    ClearFlags(kSkipPhase1);
    SetStatus(GetStatus() | kStatusReady);
}

EffectServer::~EffectServer() {
    delete registry_;
    if (FrGetRegistry() == registry_)
        FrClearRegistry();
    registry_ = nullptr;
    FrResetHooks();
    FrShutdown();
    // Only the current server removes the report function; one that a later server has replaced
    // leaves it installed.
    if (g_pEffectServer == this)
        EffectNodeSetReport(nullptr);
    while (listeners_) {
        ListenerNode* n = listeners_;
        // The next pointer is taken before the node that holds it is freed.
        listeners_ = n->next;
        YqFree(n);
    }
    if (g_pEffectServer == this)
        g_pEffectServer = nullptr;
}

void EffectServer::Phase1Begin() {
    KdSettings* s = KdSystemGetSettings();
    // Without settings the factor is 1.0.
    FrSetFrameFactor(s ? s->GetFloat(kKdSettingTimeStep) : 1.0f);
}

void EffectServer::AddListener(Listener fn, int32_t type, int32_t subType) {
    // A null function is ignored, and a failed allocation drops the listener without a report.
    if (!fn)
        return;
    auto* n = static_cast<ListenerNode*>(YqAlloc(sizeof(ListenerNode)));
    if (!n)
        return;
    *n = {nullptr, fn, type, subType};
    // Appending at the tail makes listeners run in the order they were added.
    ListenerNode** tail = &listeners_;
    while (*tail)
        tail = &(*tail)->next;
    *tail = n;
}

void EffectServer::Notify(FrNode* node, int32_t type, int32_t subType, int32_t value) const {
    // A listener with type 5 and subType -1 gets events (5, 0) and (5, 9) but not (6, 0). The next
    // pointer is read after the call, so a listener added by a callback is reached in the same
    // walk.
    for (const ListenerNode* n = listeners_; n; n = n->next)
        if ((n->type < 0 || n->type == type) && (n->subType < 0 || n->subType == subType))
            n->fn(node, type, subType, value);
}

void EffectServerNotify(FrNode* node, int32_t type, int32_t subType, int32_t value) {
    if (g_pEffectServer)
        g_pEffectServer->Notify(node, type, subType, value);
}
