#include "tarn/framework/BmCoordinateEntity.h"

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/yq/YqLog.h"

void* BmCoordinateEntity::operator new(size_t size) noexcept {
    return FrAlloc(static_cast<uint32_t>(size));
}

void BmCoordinateEntity::operator delete(void* p) noexcept {
    FrFree(p);
}

BmCoordinateEntity::BmCoordinateEntity(KdEntity* entity, int32_t mode, int32_t node)
    : entity_(entity), mode_(mode), nodes_{node, 0} {}

int32_t BmCoordinateEntity::GetNodeCount() const {
    return (entity_ && mode_ != kWeaponMode) ? entity_->GetNodeCount() : 0;
}

int BmCoordinateEntity::GetNodeWorldMatrix(SvMatrix* out, int32_t n) const {
    if (mode_ == kWeaponMode) {
        // The unit and its weapon model come with the unit layer; there is no unit to ask yet.
        YqPrintError("[BmCoordinateEntity] error: unit is 'NULL'");
        return 0;
    }
    if (!entity_)
        return 0;
    const SvMatrix* node =
        (n >= 0 && n < entity_->GetNodeCount()) ? entity_->GetNodeMatrix(n) : nullptr;
    if (!node) {
        if (ErrorDialogGetSink())
            ErrorDialogPrintf(11101, "%d %d %s", static_cast<int>(n),
                              static_cast<int>(entity_->GetNodeCount()), "entity");
        else
            YqPrintError(
                "[BmCoordinateEntity] error: Coordinate entity node No.%x is not found. %s",
                static_cast<unsigned>(n), "entity");
        return 0;
    }
    SvMtxMultiply(out, node, entity_->GetMatrix());
    return 1;
}
