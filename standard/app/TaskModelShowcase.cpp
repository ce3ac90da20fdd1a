/*
 * Loads the trophy display at Init, releases it at Term, and steps and draws it only while enabled
 * is nonzero.
 */
#include "standard/app/TaskModelShowcase.h"

#include "standard/app/TaskNodeMaking.h"

void TaskModelShowcase::Init() {
    showcase.Load(ViewHeap(this));
}

void TaskModelShowcase::Term() {
    showcase.Release();
}

void TaskModelShowcase::Update() {
    if (enabled != 0) {
        showcase.Update();
    }
}

void TaskModelShowcase::Draw(int /*sceneSlot*/) {
    if (enabled != 0) {
        showcase.Draw();
    }
}
