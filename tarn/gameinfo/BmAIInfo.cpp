/*
 * Keeps AI records in linked lists searched by id, and turns a unit's AI block into four script
 * resources. The lists own their nodes but not the records, which must outlive them. Create picks
 * a number per slot, builds the file name and requests the resource; Release gives the resources
 * back and should come before another Create, which leaves filled slots as they are.
 */
#include "tarn/gameinfo/BmAIInfo.h"

#include <cstdio>

#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/yq/YqLog.h"

namespace {
constexpr const char* kScriptDirectory = "/data/resource/ai/script/unit";
}  // namespace

BmAIInfo* BmGetAIInfo() {
    return g_pBmGameInfo ? &g_pBmGameInfo->aiLists : nullptr;
}

void BmAIInfo::push(BmAIListNode*& head, const uint8_t* record) {
    head = new BmAIListNode{record, head};
}

const uint8_t* BmAIInfo::find(const BmAIListNode* head, int32_t id) {
    for (const BmAIListNode* n = head; n; n = n->next)
        if (BmRd32(n->record, 0) == id)
            return n->record;
    return nullptr;
}

void BmAIInfo::freeList(BmAIListNode*& head) {
    while (head) {
        BmAIListNode* next = head->next;
        delete head;
        head = next;
    }
}

const uint8_t* BmAIInfo::FindUnitAIType(int32_t id) const {
    return find(unitTypes_, id);
}

const uint8_t* BmAIInfo::FindEvalParam(int32_t id) const {
    return find(evalParams_, id);
}

void BmAIInfo::Clear() {
    freeList(unitTypes_);
    freeList(evalParams_);
    common = nullptr;
}

void BmBuildAIScriptName(int32_t number, char* out, uint32_t size) {
    // Number 12034 gives 12 and 34, so the name is "ai_unit_12_034.nad".
    std::snprintf(out, size, "ai_unit_%02d_%03d.nad", static_cast<int>(number / 1000),
                  static_cast<int>(number % 1000));
}

void BmAIUnitParam::Clear() {
    // Only forgets the handles; destroying the resources is the work of Release.
    for (uint64_t& s : scripts_)
        s = 0;
    value_ = 0;
}

void BmAIUnitParam::Create(const uint8_t* block) {
    if (!block) {
        Clear();
        return;
    }
    const BmAIInfo* ai = BmGetAIInfo();
    for (int32_t slot = 0; slot < 4; ++slot) {
        // Slot 2 reads the int16 at 12 of the block; if that is 0, the one at 8 of the type record
        // is used.
        int32_t number = BmRd16(block, 8 + 2 * static_cast<uint32_t>(slot));
        if (number == 0) {
            const uint8_t* type = ai ? ai->FindUnitAIType(BmRd32(block, 0)) : nullptr;
            if (type)
                number = BmRd16(type, 4 + 2 * static_cast<uint32_t>(slot));
            else
                YqPrintWarning("[AI] Illegal AI Type Id by Quillmark.");
        }
        char name[256];
        BmBuildAIScriptName(number, name, sizeof(name));
        if (scripts_[slot]) {
            YqPrintWarning("[AIUnitParam] error: Already create AI Script resource '%s'.", name);
            continue;
        }
        scripts_[slot] = RcsvCreateResource(12, kScriptDirectory, name);
    }
    value_ = BmRd32(block, 4);
}

void BmAIUnitParam::Release() {
    ResourceServer* rs = ResourceServer::GetInstance();
    for (uint64_t& s : scripts_) {
        if (!s)
            continue;
        if (rs) {
            rs->DisableResource(s);
            rs->DestroyResource(s);
        }
        // Zeroed even without a server, so a second Release finds nothing to do.
        s = 0;
    }
}
