#pragma once
// Shared set-up of the system menu screen tests: the system font with the sample font data,
// the file and texture managers, the 2D draw context, an owner task whose registry already
// holds the layout packs a test registers (loaded under their ids, so the screens take a
// reference instead of reading the disc), and a pad whose buttons a test presses.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/sys/tests/FontTestSupport.h"
#include "standard/sys/tests/LoadedFileTestSupport.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/tests/ScreenServicesTestSupport.h"
#include "tools/stdfixtures/LayoutFixtures.h"

class SystemScreenTest : public ScreenServicesTest {
  protected:
    void SetUp() override {
        ScreenServicesTest::SetUp();
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            owner_ = new TaskBase(1, 0, 0, heap_, -1, 0);
        }
        RegisterPack(stdfix::kCorePartsPack, stdfix::corePartsPack());
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            // Nodes first: their screens drop their references on the registered packs.
            while (owner_->nodes.first != nullptr) {
                owner_->DestroyNodeObject(owner_->nodes.first->Get<TaskNode>());
            }
            while (owner_->resources.first != nullptr) {
                ResourceRecord* r = owner_->resources.first->Get<ResourceRecord>();
                r->link.Unlink();
                HeapScope h(r->heap);
                delete r;
            }
            delete owner_;
            owner_ = nullptr;
        }
        ScreenServicesTest::TearDown();
    }
    // The pack loaded under its id and listed in the owner's registry for the test heap.
    void RegisterPack(int32_t id, const stdfix::Bytes& bytes) {
        EnterFile<QlvPack>(owner_, heap_, id, bytes);
    }
    // A file of the kind loaded under its id and listed in the task's registry for the heap
    // (the records themselves on the test heap).
    template <class Kind>
    void EnterFile(TaskBase* task, CHeap* heap, int32_t id, const stdfix::Bytes& bytes) {
        HeapScope scope(heap_);
        Kind* file = AddLoadedFileById<Kind>(heap, id, bytes);
        auto* r = new ResourceRecord;
        r->id = id;
        r->heap = heap;
        r->count = 1;
        r->file = file;
        task->resources.Append(&r->link, r);
    }
    template <class T>
    T* AddScreen() {
        const int32_t id = owner_->AddNode<T>(heap_);
        return static_cast<T*>(owner_->FindNode(id));
    }
    // One frame: the pad (the buttons pressed or none), the update and the draw of layer 6.
    void Frame(MenuScreen& screen, uint32_t pressed = 0) {
        pad_.pressed = pad_.held = pad_.repeat = pressed;
        pad_.consumed = 0;
        screen.Tick();
        screen.Draw(6);
    }
    TaskBase* owner_ = nullptr;
};
