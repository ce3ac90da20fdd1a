// mscrasm: assembles a readable script text into an "MSCR" chunk file.
//   mscrasm INPUT.txt OUTPUT.mscr
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/mscrasm/MscrAssembler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mscrasm INPUT OUTPUT\n");
        return 2;
    }
    // Binary mode passes the bytes on unchanged; the assembler skips '\r' as a blank, so either
    // kind of line ending works.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mscrasm: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const mscrasm::Result r = mscrasm::assemble(text.str());
    if (!r.ok) {
        std::fprintf(stderr, "mscrasm: %s: %s\n", argv[1], r.error.c_str());
        return 1;
    }
    // The output is opened only after the text has assembled, so a faulty script leaves an
    // existing file as it was. Wrong usage returns 2, other failures 1.
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
    if (!out) {
        std::fprintf(stderr, "mscrasm: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
