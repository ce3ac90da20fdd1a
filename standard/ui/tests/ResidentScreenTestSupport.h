#pragma once
// Shared set-up of the resident screen tests: the system font with the sample font data, the
// file and texture managers with the common pack (file 155) loaded under its id, the 2D draw
// context, and a pad whose buttons a test presses for one frame.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "standard/core/AppGlobals.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/sys/tests/FontTestSupport.h"
#include "standard/sys/tests/LoadedFileTestSupport.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/tests/ScreenServicesTestSupport.h"
#include "tools/stdfixtures/LayoutFixtures.h"

class ResidentScreenTest : public ScreenServicesTest {
  protected:
    void SetUp() override {
        ScreenServicesTest::SetUp();
        AddLoadedFile(stdfix::kCorePartsPack, stdfix::corePartsPack(), true);
    }
    // A file of the id in memory, registered with the file manager and loaded (a layout pack
    // when `pack`).
    FileBase* AddLoadedFile(int32_t id, const stdfix::Bytes& bytes, bool pack) {
        HeapScope scope(heap_);
        if (pack) {
            return AddLoadedFileById<QlvPack>(heap_, id, bytes);
        }
        return AddLoadedFileById<FileBase>(heap_, id, bytes);
    }
    // One frame: the pad (`enter` pressed or not), the update and the draw of layer 6.
    void Frame(MenuScreen& screen, bool enter = false) {
        pad_.pressed = pad_.held = pad_.repeat = 0;
        pad_.consumed = 0;
        if (enter) {
            pad_.pressed = pad_.held = 1u << kPadEnter;
        }
        screen.Tick();
        screen.Draw(6);
    }
    // A screen of kind T (no owner, id 1, then `args`) on the test heap, created.
    template <class T, class... Args>
    T* Make(Args... args) {
        HeapScope scope(heap_);
        T* s = new T(nullptr, 1, heap_, args...);
        s->Create();
        return s;
    }
    template <class T>
    void Free(T* s) {
        HeapScope scope(heap_);
        s->Destroy();
        delete s;
    }
    // One frame with these buttons pressed.
    void Press(MenuScreen& s, std::initializer_list<int32_t> buttons) {
        pad_.pressed = pad_.held = pad_.repeat = 0;
        pad_.consumed = 0;
        for (int32_t b : buttons) {
            pad_.pressed |= 1u << b;
            pad_.held |= 1u << b;
        }
        s.Tick();
        s.Draw(6);
    }
    // Frames without input until the status is reached; false past `limit`.
    bool Until(MenuScreen& s, int32_t status, int limit = 30) {
        for (int n = 0; n < limit && s.GetStatus() != status; ++n) {
            Press(s, {});
        }
        return s.GetStatus() == status;
    }
};
