#pragma once
// The host side of the utilities' common frame: which utility runs, its status moves, the pad
// as the utilities read it (rising edges, the confirm and back buttons), guest pointer checks
// and the one-time log of requests the host cannot serve.
// Part of platform/utility.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/mem/GuestMemory.h"

namespace host::utility {

enum class Kind { None, MsgDialog, SaveData, Osk, Screenshot, HtmlViewer };

// Starts `kind` (status initialising); kErrorUtilityInvalidStatus while any utility runs.
int begin(Kind kind);
// The status a get-status call reports for `kind` (none when another one runs). Reading moves
// initialising on to visible, and finished on to none (the utility is then gone).
int readStatus(Kind kind);
int status(Kind kind);
void setStatus(Kind kind, int status);
// Shutdown start: quitting -> finished; kErrorUtilityInvalidStatus otherwise.
int shutdown(Kind kind);
// The utility is visible and may be stepped (initialising moves on to visible).
bool stepping(Kind kind);

// Pad buttons that went down since the last read (the first read after begin() sees only
// presses made after it), and the held set.
struct Pad {
    uint32_t pressed = 0;
    uint32_t held = 0;
};
Pad readPad();
// Confirm and back buttons from system parameter 9.
uint32_t confirmButton();
uint32_t backButton();
// Frame number of the pad (vertical-blank count).
uint64_t padFrame();

// A guest range that may be read or written.
inline bool validGuest(uint32_t addr, uint32_t size) {
    return addr != 0 && guest::isValid(addr, size == 0 ? 1 : size);
}
template <class T>
bool validGuest(const guest::GuestPtr<T>& p, uint32_t size) {
    return validGuest(p.address(), size);
}

// A parameter block handed to a start call: kErrorUtilityInvalidAddress when it is null or
// not wholly in guest memory, kErrorUtilityInvalidParamSize when its size word is not `size`.
int checkBlock(const void* block, uint32_t size);

// Logs a request the host cannot serve, once per text.
void logOnce(const std::string& text);

// Nothing running, nothing logged.
void resetFrame();

// Copies a zero-terminated field of at most `n` bytes.
std::string fieldString(const char* field, size_t n);

}  // namespace host::utility
