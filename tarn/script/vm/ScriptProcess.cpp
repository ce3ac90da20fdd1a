/*
 * Allocates a script process on a 16-byte boundary, builds its array of result values, and frees
 * that array and the main handle with it.
 */
#include "tarn/script/vm/ScriptProcess.h"

#include <new>

#include "tarn/script/vm/ScriptHandle.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqTag.h"

void* ScriptProcess::operator new(size_t size) noexcept {
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void ScriptProcess::operator delete(void* p) noexcept {
    if (p)
        YqFree(p);
}

ScriptProcess::ScriptProcess(int32_t count) : tag_(YqMakeTag("BASE")) {
    if (count > 0) {
        // A failed allocation shows as resultCount 0.
        result = new (std::nothrow) ScriptValue[count];
        resultCount = result ? count : 0;
    }
}

ScriptProcess::~ScriptProcess() {
    delete mainHandle;
    delete[] result;
    YqWriteTag(&tag_, kYqTagDead);
}
