// pkbtables: writes the match engine's generated game tables as C++ source, or checks them.
//   pkbtables --write FILE   the tables' source (after a successful check)
//   pkbtables --check        the self-check alone; exit status 1 on a broken property
#include <cstdio>
#include <cstring>

#include "tools/pkbtables/PkbTableGen.h"

int main(int argc, char** argv) {
    const bool write = argc == 3 && std::strcmp(argv[1], "--write") == 0;
    const bool checkOnly = argc == 2 && std::strcmp(argv[1], "--check") == 0;
    if (!write && !checkOnly) {
        std::fprintf(stderr, "usage: pkbtables --write FILE | --check\n");
        return 64;
    }
    const pkbtables::Tables tables = pkbtables::build();
    const std::vector<std::string> failures = pkbtables::check(tables);
    for (const std::string& f : failures) {
        std::fprintf(stderr, "pkbtables: %s\n", f.c_str());
    }
    if (!failures.empty()) {
        return 1;
    }
    if (checkOnly) {
        std::printf("pkbtables: the tables hold every checked property\n");
        return 0;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "pkbtables: cannot write %s\n", argv[2]);
        return 73;
    }
    pkbtables::emit(tables, out);
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "pkbtables: cannot write %s\n", argv[2]);
        return 73;
    }
    return 0;
}
