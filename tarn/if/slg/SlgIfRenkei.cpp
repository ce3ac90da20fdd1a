/*
 * Shows up to three units of the current cooperation record as rows of sprites and a name. The
 * constructor builds the parts closed and hands the root over; after that, message 3 runs refresh,
 * which fills the rows and sets the sender's timer again. The parts_ table, indexed by part id,
 * links building and refreshing, and shown_ remembers the unit id in each row so that only changed
 * rows are redone.
 */
#include "tarn/if/slg/SlgIfRenkei.h"

#include <new>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/battle/SlgCooperationRecord.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kFrameSprite = 6;
constexpr int32_t kSymbolSprite = 1;
constexpr float kRefreshTime = 5.0f;

// Gives -1 for a null unit, a unit without a member, or a member that is not a character.
int32_t characterOf(const SlgUnit* unit) {
    return unit && unit->member && unit->member->IsCharacter() ? unit->member->GetCharId() : -1;
}

}  // namespace

SlgIfRenkei::SlgIfRenkei(SlgInterfaceManager* manager) : SlgIfScreen(manager, 39, 0) {
    if (IfParts* root = GetRoot()) {
        root->SetStateMotion(1, 1);
        root->SetStateMotion(2, 2);
    }
    // The parts are built before the root is handed over, so the owner receives it with the rows
    // already in place.
    CreateInterface();
    announce();
    if (IfParts* root = GetRoot())
        root->SetName("renkei");
}

int SlgIfRenkei::CreateInterface() {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    SvSprite* frame = SlgIfModelSprite(kFrameSprite);
    SvObject* frameTexture = SlgIfModelSpriteTexture(kFrameSprite);
    SvSprite* symbol = SlgIfModelSprite(kSymbolSprite);
    SvObject* symbolTexture = SlgIfModelSpriteTexture(kSymbolSprite);
    auto fail = [this]() {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return 0;
    };
    // Makes one sprite part and files it in parts_ under its id. A null parent leaves it
    // unattached and a negative scene sets no animation, as for the base, which is attached to the
    // root only after the rows are complete.
    auto image = [&](int16_t id, bool ofFrame, IfParts* parent, int32_t key,
                     int32_t scene) -> IfParts* {
        auto* p = new (std::nothrow) IfPartsSprite(id, this, ofFrame ? frame : symbol,
                                                   ofFrame ? frameTexture : symbolTexture);
        if (!p)
            return nullptr;
        if (parent)
            p->Attach(parent, key, 0);
        if (scene >= 0)
            p->SetAnimation(scene);
        parts_[id] = p;
        return p;
    };
    IfParts* base = image(0, true, nullptr, 0, -1);
    if (!base)
        return fail();
    base->SetFlag(kIfNoDraw);
    // Ids go in blocks of three after the base: rows 1 to 3, bond marks 4 to 6, side marks 7 to 9,
    // class marks 10 to 12, names 13 to 15. The middle row (c = 1) thus owns 2, 5, 8, 11 and 14.
    for (int32_t c = 0; c < kRows; ++c) {
        IfParts* row = image(int16_t(c + 1), true, base, 0x41414241 + c, 8);
        if (!row)
            return fail();
        row->SetFlag(kIfClosed);
        IfParts* side = nullptr;
        // The order matters: side is assigned by the second call and is the parent in the third,
        // and the chain stops at the first failure.
        if (!image(int16_t(c + 4), true, row, 0, 9) ||
            !(side = image(int16_t(c + 7), false, row, 0, 0)) ||
            !image(int16_t(c + 10), false, side, 0, 1))
            return fail();
        auto* name = new (std::nothrow) IfPartsFontText(int16_t(c + 13), this, nullptr, nullptr);
        if (!name)
            return fail();
        // The name hangs from the base and not from its row, so refresh has to open and close it
        // separately.
        name->Attach(base, 0x30414341 + c, 0);
        name->SetFlag(kIfClosed);
        parts_[c + 13] = name;
    }
    base->SetPosition(0.0f, 0.0f, -200.0f);
    base->Attach(root, 0, 0);
    base->SetAnimation(7);
    base->SetFlag(kIfNoDraw);
    base->SetTimer(true, kRefreshTime);
    return 1;
}

void SlgIfRenkei::refresh(IfParts* sender) {
    const SlgCooperationRecord* record = SlgCooperationRecord::GetCurrent();
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    // Without a record or an acting unit the rows keep what they last showed.
    if (record && acting) {
        const int32_t count = record->count < kRows ? record->count : kRows;
        for (int32_t j = 0; j < count; ++j) {
            const int32_t id = record->GetUnitId(j);
            SlgUnit* unit = SlgFindUnit(id);
            // A row is skipped when its unit cannot be found or is already the one shown, so its
            // marks are set once per change of unit.
            if (!unit || shown_[j] == id)
                continue;
            shown_[j] = id;
            if (parts_[j + 1])
                parts_[j + 1]->ClearFlag(kIfClosed);
            if (parts_[j + 13])
                parts_[j + 13]->ClearFlag(kIfClosed);
            if (IfParts* bond = parts_[j + 4]) {
                BmGameInfo* info = BmGetGameInfo();
                const int32_t a = characterOf(acting), b = characterOf(unit);
                if (info && info->GetCharacterBond(a, b)) {
                    bond->ClearFlag(kIfClosed);
                    bond->SetFlag(kIfLoopState0 | kIfPlaying);
                } else {
                    bond->SetFlag(kIfClosed);
                }
            }
            SlgIfSetMemberMarks(unit->member, parts_[j + 7], parts_[j + 10], parts_[j + 13]);
        }
        // Unused rows also forget their unit; otherwise the same unit coming back would count as
        // already shown and its row would stay closed.
        for (int32_t j = count; j < kRows; ++j) {
            shown_[j] = -1;
            if (parts_[j + 1])
                parts_[j + 1]->SetFlag(kIfClosed);
            if (parts_[j + 13])
                parts_[j + 13]->SetFlag(kIfClosed);
        }
    }
    // Set on each pass, even when there was nothing to show, to keep the refresh going.
    if (sender)
        sender->SetTimer(true, kRefreshTime);
}

int SlgIfRenkei::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 0:
            return 0;
        case 3:
            refresh(sender);
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
