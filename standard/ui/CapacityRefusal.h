#pragma once
// The one log line of a control, part or controller that refuses an entry past its fixed
// capacity: "<owner>: <what> past its capacity of <capacity> refused".
// Module of the screen framework.
#include <cstdint>

void LogCapacityRefused(const char* owner, const char* what, int32_t capacity);
