// Script binaries of any content: the load must refuse what does not fit its chunk, and the
// modules of a loaded binary must run for a bounded number of instructions without touching
// memory outside the chunk.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/script/vm/fuzz/FuzzRig.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/mscrasm/MscrAssembler.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {
        mscrasm::assembleOrEmpty("module main\nint 5\nend\n"),
        mscrasm::assembleOrEmpty(R"(
stamp 7
marks 12
module main
  str "sub"
  int 3
  int 2
  module
  loop:
  int 1
  get.w
  int 1
  +
  int 1
  set.w
  int 10
  <
  label loop
  switch
  str "thr"
  int 1
  Thread
  WaitThread
  float 2.5
  Sqrt
  end
module sub
  int 0
  get.t
  label x
  call
  end
  x:
  GetArgNum
  return
module thr
  Synch
  int 2
  int 3
  word 0x006A
  end
)"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzScriptStartup();
    if (size < 32 || size > (1u << 16))
        return 0;
    // The chunk is taken as long as it says; its header must lie in the input.
    std::vector<uint8_t> chunk(data, data + size);
    if (ScriptChunkExtent(chunk.data()) > size)
        return 0;
    ScriptRig rig;
    rig.system->SetInstructionBudget(4000);
    const int32_t bin = rig.system->LoadBinary(chunk.data(), 0, "fuzz");
    if (!bin)
        return 0;
    ScriptBinaryManager* m = rig.system->GetBinaryManager();
    for (int32_t i = 0; i < 4; ++i) {
        const uint8_t* module = m->GetModule(bin, i);
        if (!module)
            break;
        const char* name = rig.system->GetBinaryString(bin, int32_t(ScriptReadU32(module)));
        rig.start(bin, name ? name : "");
    }
    for (int frame = 0; frame < 4; ++frame)
        rig.system->Update();
    return 0;
}
