#pragma once
// The heap report of the debug tools: totals of a heap and, on request, one line per used
// block, printed at warning level.
class YqHeap;

void PrintHeapStatus(const YqHeap* heap, const char* title, int listBlocks);
