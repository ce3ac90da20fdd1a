/*
 * Connects the interface's talk parts to the classes that do their work. The interface side holds
 * each object as a plain void pointer and calls it through a table of functions; the tables here
 * cast the pointer back and forward the call to BmTalkNcRaw or TalkVertexText. TalkPartsLink()
 * installs both tables.
 */
#include "tarn/script/text/TalkPartsLink.h"

#include <new>

#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/script/talk/BmTalkNcRaw.h"
#include "tarn/script/text/TalkVertexText.h"

namespace {

constexpr int32_t kKeep = int32_t(0xF0000000u);

// The cast is unchecked, so it holds only for pointers that the table's own create function
// returned.
BmTalkNcRaw* raw(void* item) {
    return static_cast<BmTalkNcRaw*>(item);
}

// The entries are matched to the hook members by position, so their order must follow the struct.
// The lambdas capture nothing, which lets them serve as plain function pointers.
const IfTalkItemHooks kTalkItemHooks = {
    []() -> void* { return new (std::nothrow) BmTalkNcRaw; },
    [](void* item) { delete raw(item); },
    [](void* item, uint64_t resource) { return raw(item)->Setup(resource, 0, 0, 0, kKeep, kKeep); },
    [](void* item, uint32_t colour) { raw(item)->SetColor(colour); },
    [](void* item, int batch, const SvMatrix* matrix) { raw(item)->Draw(batch, matrix, nullptr); },
};

TalkVertexText* vertexText(void* text) {
    return static_cast<TalkVertexText*>(text);
}
// The measuring hooks receive a const pointer and need this second overload.
const TalkVertexText* vertexText(const void* text) {
    return static_cast<const TalkVertexText*>(text);
}

// Creation gives null when memory runs out. Font, size and position go in through Build(), while
// the string comes separately through Rebuild().
const IfTalkTextHooks kTalkTextHooks = {
    []() -> void* { return new (std::nothrow) TalkVertexText; },
    [](void* text) { delete vertexText(text); },
    [](void* text, int32_t font, float size, float x, float y) {
        vertexText(text)->Build(font, size, x, y);
    },
    [](void* text, const char* string) { vertexText(text)->Rebuild(string); },
    [](const void* text) { return vertexText(text)->GetWidth(); },
    [](const void* text) { return vertexText(text)->GetHeight(); },
    [](void* text, uint32_t colour) { vertexText(text)->SetColour(colour); },
    [](void* text, int batch, const SvMatrix* matrix) { vertexText(text)->Draw(batch, matrix); },
};

}  // namespace

// Passing addresses is enough, since both tables are static constants that last as long as the
// program.
void TalkPartsLink() {
    IfPartsTalkItem::SetHooks(&kTalkItemHooks);
    IfPartsTalkText::SetHooks(&kTalkTextHooks);
}
