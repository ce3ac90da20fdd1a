#pragma once
// The task tree and script tasks of the script tests and fuzz targets: the flag manager (256,
// 256, 16, 64, 32, 16 flags) and the script system under one root, scripts assembled from
// text, and the trace recorded. The default heap must be set up by the caller.
#include <deque>
#include <string>
#include <vector>

#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/script/vm/ScriptVm.h"
#include "tools/mscrasm/MscrAssembler.h"

inline std::string& scriptTrace() {
    static std::string text;
    return text;
}

inline void recordTrace(const char* text) {
    scriptTrace() += text;
}

// The task tree and script tasks, made and destroyed around one test (or one fuzz input).
class ScriptRig {
  public:
    ScriptRig() {
        tasks = new TaskSystem;
        root = new Task(tasks);
        params = new ScriptParamManager(root);
        params->InitFlags(256, 256, 16, 64, 32, 16);
        system = new ScriptSystem(root);
        system->SetPrintHook(recordTrace);
        scriptTrace().clear();
    }
    ~ScriptRig() {
        delete system;
        delete params;
        delete root;
        delete tasks;
    }
    ScriptRig(const ScriptRig&) = delete;
    ScriptRig& operator=(const ScriptRig&) = delete;

    // Assembles and loads a script; the bytes stay alive as long as the rig.
    int32_t load(const std::string& text, int32_t id = 0, const char* name = "test") {
        chunks.push_back(mscrasm::assembleOrEmpty(text));
        if (chunks.back().empty())
            return 0;  // the assembler printed why
        return system->LoadBinary(chunks.back().data(), id, name);
    }
    // A runnable process on a module, with traces off unless `trace`.
    ScriptProcess* start(int32_t binaryId, const char* module = "main", bool trace = false) {
        const int32_t id = system->CreateProcess(binaryId, module, 0, 0);
        ScriptProcess* p = system->FindProcess(id);
        if (p) {
            p->Set(ScriptProcess::kRunnable);
            if (!trace)
                p->Set(ScriptProcess::kNoTrace);
        }
        return p;
    }

    TaskSystem* tasks = nullptr;
    Task* root = nullptr;
    ScriptParamManager* params = nullptr;
    ScriptSystem* system = nullptr;
    std::deque<std::vector<uint8_t>> chunks;
};
