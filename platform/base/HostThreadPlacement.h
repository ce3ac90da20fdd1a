#pragma once
// Where the host layer's helper threads run: beside the thread that starts them, on another
// core. Left to the host's scheduler, a new thread often shares its creator's core, taking
// turns with it (a movie decoded ahead or a library load then slows the game down as much as
// it would inline).
// Module of the host layer's base; it may use only the C++ standard library and the C library.
#include <pthread.h>

namespace host {

// Makes `attr` keep a thread it starts off the calling thread's current core, when the process
// may run on others; leaves it as it is otherwise. True when it did.
bool placeBesideCaller(pthread_attr_t& attr);

}  // namespace host
