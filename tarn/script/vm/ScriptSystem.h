#pragma once
// The script machine: the instruction registry (with the built-in set), the binary manager,
// and the list of processes, run once per frame in phase 1.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/script/vm/ScriptBinaryManager.h"
#include "tarn/script/vm/ScriptInstructionRegistry.h"

class ScriptHandle;
class ScriptProcess;

using ScriptPrintHook = void (*)(const char* text);

class ScriptSystem : public Task {
  public:
    explicit ScriptSystem(Task* parent);
    ~ScriptSystem() override;

    void Phase1Begin() override { Update(); }

    // Binaries (the binary manager's, plus the message marks of a loaded binary).
    int32_t LoadBinary(const void* chunk, int32_t id, const char* name);
    void UnloadBinary(int32_t id);
    const uint8_t* GetBinaryData(int32_t id) const;
    const char* GetBinaryName(int32_t id) const;
    uint32_t GetBinaryStamp(int32_t id) const;
    const char* GetBinaryString(int32_t binaryId, int32_t index) const;
    ScriptBinaryManager* GetBinaryManager() const { return binaries_; }

    int32_t RegisterInstructionSet(ScriptInstructionSet* set);
    void UnregisterInstructionSet(int32_t registrationId);
    ScriptInstructionRegistry& GetRegistry() { return registry_; }

    int32_t CreateProcess(int32_t binaryId, const char* moduleName, int autoDelete,
                          int32_t parentId);
    ScriptProcess* FindProcess(int32_t id) const;
    void DeleteProcess(int32_t id);
    void RunProcess(ScriptProcess* process);
    void SuspendProcess(ScriptProcess* process);
    void ResumeProcess(ScriptProcess* process);
    ScriptHandle* GetInnermostHandle(ScriptProcess* process) const;
    ScriptProcess* GetFirstProcess() const { return first_; }

    void Print(const char* text);
    void SetPrintHook(ScriptPrintHook hook) { printHook_ = hook; }
    void Update();

    // An upper bound on the instructions one RunProcess executes (0: none); a process that
    // reaches it stops for the frame. Used where scripts of unknown origin are run.
    void SetInstructionBudget(uint32_t budget) { budget_ = budget; }
    // Counts one instruction; false when the budget of the running process is spent.
    bool TakeInstruction();

  private:
    void unlink(ScriptProcess* p);
    void deleteWithDescendants(ScriptProcess* p);
    bool deletable(const ScriptProcess* p) const;
    static bool descends(const ScriptProcess* p, const ScriptProcess* ancestor);

    ScriptInstructionRegistry registry_;
    ScriptProcess* first_ = nullptr;
    ScriptProcess* last_ = nullptr;
    int32_t nextId_ = 1;
    ScriptPrintHook printHook_ = nullptr;
    ScriptBinaryManager* binaries_ = nullptr;
    uint32_t budget_ = 0;
    uint32_t spent_ = 0;
};

ScriptSystem* GetScriptSystem();
