#pragma once
// A host library opened at run time, for the few that only some runs need: a program that
// links them is mapped and relocated with them on every start, one that opens them on first
// use pays only when it uses them.
// Module of the host layer's base; it may use only the C++ standard library and the C library.
#include <initializer_list>
#include <string>

namespace host {

class SharedLibrary {
  public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // Opens the first of `names` (sonames or paths) that loads; false with the loader's reason
    // in `why` when none does.
    bool open(std::initializer_list<const char*> names, std::string& why);
    bool isOpen() const { return handle_ != nullptr; }
    // The address of `name`, or nullptr (and the reason appended to `why`) when it has none.
    void* symbol(const char* name, std::string& why) const;

  private:
    void* handle_ = nullptr;
};

}  // namespace host
