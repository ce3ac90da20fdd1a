// Event-script files from untrusted bytes: the load check, then every record (at most eight)
// selected and run step by step by the event interpreter, as a controller without screens or
// people would. Every read stays inside the file and every script step ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "standard/menu/event/MenuCtrl_EventBase.h"
#include "standard/sys/EventScriptFile.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/EventScriptFixtures.h"

namespace {

using stdfix::evMessage;
using stdfix::evOp;

// Stands in for a real event controller: the lowest bit of the record's first byte answers a
// condition and that of its second byte a command, so the input itself steers the interpreter down
// both outcomes. The file is borrowed and has to outlive the controller's use of it.
class FuzzEvent : public MenuCtrl_EventBase {
  public:
    FuzzEvent() : MenuCtrl_EventBase(nullptr, nullptr) {}
    void Use(EventScriptFile* file) { scriptFile_ = file; }
    bool TestCondition(const uint8_t* record) override { return (record[0] & 1) != 0; }
    bool RunCommand(const uint8_t* record) override { return (record[1] & 1) != 0; }
};

}  // namespace

// Three seeds: an image with two scripts, an image with none, and an empty input. Script 1 strings
// together many operations and ends with operation 0; script 2 holds a single operation 5 with no
// operation 0 after it.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    stdfix::EventScriptDesc a;
    a.id = 1;
    a.personMode = 1;
    a.person0 = {2, 1, 1, 2};
    a.person1 = {6, 2, 0, 4};
    a.stream = {evOp(1, 0), evOp(3, 0),  evOp(4, 0),  evOp(5, 0),  evOp(7, 0),  evOp(8, 0),
                evOp(9, 0), evOp(10, 0), evOp(12, 0), evOp(13, 0), evOp(14, 0), evOp(0)};
    a.messages = {evMessage(1, 100, 2), evMessage(0x27, 101), evMessage(4, 102)};
    a.personCommands = {{6, 2, 3, 0}};
    a.commands = {{0, 1, 0, 0}};
    a.conditions = {{1, 0, 10, 0}};
    a.yesNo = {{100, 2, 3}};
    a.three = {{0, 100, 101, 102, 1, 2, 3}};
    a.four = {{0, 100, 101, 102, 103, 1, 2, 3, 4}};
    a.effects = {0};
    a.musicCodes = {0};
    a.personChanges = {{3, 0, 1, 1}};
    a.variants = {{8, 3, 0, 0}};
    stdfix::EventScriptDesc loop;
    loop.id = 2;
    loop.stream = {evOp(5, 0)};
    loop.conditions = {{1, 0, 0, 0}};
    return {stdfix::eventScriptImage({a, loop}), stdfix::eventScriptImage({}), {}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs up to 65536 bytes are run; longer ones are skipped.
    if (size > (1u << 16)) {
        return 0;
    }
    // Declared before the file and the controller, so the bytes are destroyed after both; the
    // records point into this buffer.
    std::vector<uint8_t> bytes(data, data + size);
    EventScriptFile file;
    const bool valid = file.Adopt(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // A refused file must report no records, which also makes the loop below do nothing.
    if (!valid && file.RecordCount() != 0) {
        std::abort();
    }
    FuzzEvent ev;
    ev.Use(&file);
    for (int32_t r = 0; r < file.RecordCount() && r < 8; ++r) {
        const uint8_t* record = file.Record(r);
        // The whole record has to lie in the buffer, not just its first byte.
        if (record == nullptr || record < bytes.data() ||
            record + EventScriptFile::kRecordSize > bytes.data() + bytes.size()) {
            std::abort();
        }
        // The record's first word serves both as a variable's start value and as the id to select.
        // The limit of eight records keeps the variable index within 0-7.
        ev.Variable(r) = static_cast<int32_t>(EventScriptU32(record));
        ev.SelectScript(EventScriptU32(record), 1);
        for (int32_t step = 0; step < 32 && ev.CurrentScript() != nullptr; ++step) {
            // No screen or person exists to finish a wait, so the run state is forced before each
            // step. The cap of 32 steps bounds scripts that never reach the ended state.
            ev.SetState(MenuCtrl_EventBase::kRun);
            ev.RunScript();
            if (ev.State() == MenuCtrl_EventBase::kEnded) {
                break;
            }
        }
    }
    return 0;
}
