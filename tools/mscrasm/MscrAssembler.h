#pragma once
// Assembler of "MSCR" script binaries from a readable text, for tests and sample data.
// Tool module; it uses only the standard library.
//
// One statement per line; '#' starts a comment. At the top:
//   stamp N            content stamp (word 1 of the data)
//   marks N            number of message marks (word 6)
//   string "text"      an extra string-table entry (modules add their names themselves)
// Then any number of modules (written sorted by name, as the reader expects):
//   module NAME        (`module` alone is the instruction that calls a module)
//   NAME:              defines a label at the next instruction
//   int N              pushes an integer (inline 0x8000 + N for 0..4095, else 0x0010 with N)
//   float F            pushes a float (0x0012 with its bits)
//   str "text"         pushes a string of the table (0x9000 + index, or 0x0011 with it)
//   label NAME         pushes the index of a label of this module
//   word N ...         raw 16-bit words
//   imm N              a raw 32-bit value as two words, low half first
//   OP                 a built-in instruction by name: nop drop end switch jump if call
//                      return module Synch labelv labeljump labelcall Thread Process
//                      StopReqThread CheckStopReqThread CheckExistThread DeleteThread
//                      WaitThread == != > < >= <= + - * / % & | >? <? Random Abs Not And Or
//                      Xor Sin Cos Sqrt traceon traceoff InitMetrics GetArgNum
//                      InitMetricsOne, get.K and set.K for the flag kinds K = s g w t r m md
// Numbers are decimal or 0x-hex, optionally negative.
#include <cstdint>
#include <string>
#include <vector>

namespace mscrasm {

struct Result {
    bool ok = false;
    std::string error;           // "line N: reason" when !ok
    std::vector<uint8_t> bytes;  // the chunk: 32-byte header, then the data
};

Result assemble(const std::string& text);
// The chunk, or an empty vector with the error printed to stderr.
std::vector<uint8_t> assembleOrEmpty(const std::string& text);

}  // namespace mscrasm
