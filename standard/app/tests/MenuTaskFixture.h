#pragma once
// Shared set-up of the menu task tests: the frame managers, the input manager and a menu task
// on row 1 (rows 1 and 20 bound to the menu and loading-frame tasks, the other menu rows
// where unbound).
#include <gtest/gtest.h>

#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/InputManager.h"

class MenuTaskFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        TaskManager::BindRow(1, &CreateRowTask<TaskMenu>);
        TaskManager::BindRow(20, &CreateRowTask<TaskLoadingFrame>);
        BindMenuTaskRows();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gInputManager = new InputManager;
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override {
        gTaskManager->DeleteTask(1, 0);
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gInputManager;
        gInputManager = nullptr;
    }

    FrameManagers managers_;
    TaskMenu* menu_ = nullptr;
};
