#include "tarn/script/text/TalkPartsLink.h"

#include <new>

#include "tarn/if/IfPartsSprite.h"
#include "tarn/script/talk/BmTalkNcRaw.h"

namespace {

constexpr int32_t kKeep = int32_t(0xF0000000u);

BmTalkNcRaw* raw(void* item) {
    return static_cast<BmTalkNcRaw*>(item);
}

const IfTalkItemHooks kTalkItemHooks = {
    []() -> void* { return new (std::nothrow) BmTalkNcRaw; },
    [](void* item) { delete raw(item); },
    [](void* item, uint64_t resource) { return raw(item)->Setup(resource, 0, 0, 0, kKeep, kKeep); },
    [](void* item, uint32_t colour) { raw(item)->SetColor(colour); },
    [](void* item, int batch, const SvMatrix* matrix) { raw(item)->Draw(batch, matrix, nullptr); },
};

}  // namespace

void TalkPartsLink() {
    IfPartsTalkItem::SetHooks(&kTalkItemHooks);
}
