#pragma once
// Status and flag words of another task, for the framework's managers (the process manager
// marks processes finished and switches levels off; the message server marks itself failed).
#include <cstdint>

#include "tarn/framework/Task.h"

struct TaskAccess : Task {
    static void SetStatusBits(Task* t, uint32_t bits) {
        (t->*(&TaskAccess::SetStatus))(t->GetStatus() | bits);
    }
    static void ClearStatusBits(Task* t, uint32_t bits) {
        (t->*(&TaskAccess::SetStatus))(t->GetStatus() & ~bits);
    }
    static void SetFlagBits(Task* t, uint32_t bits) { (t->*(&TaskAccess::SetFlags))(bits); }
    static void ClearFlagBits(Task* t, uint32_t bits) { (t->*(&TaskAccess::ClearFlags))(bits); }
};
