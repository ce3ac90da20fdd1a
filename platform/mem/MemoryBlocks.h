#pragma once
// Memory blocks of the console's partitions, carved out of the guest arena: allocation low,
// high or at an address (optionally aligned), named blocks, their head address, free totals.
// Module of the host layer; it may use platform/base and the guest arena.
#include "platform/base/Types.h"

// Partition ids. The game may allocate from 2, 5 and 6 (the user partition's memory again).
constexpr SceUID kPartitionKernel = 1;
constexpr SceUID kPartitionUser = 2;
constexpr SceUID kPartitionVolatile = 5;
constexpr SceUID kPartitionUserAlias = 6;

// Placement of a block.
enum SceKernelSMemType : int {
    PSP_SMEM_Low = 0,
    PSP_SMEM_High = 1,
    PSP_SMEM_Addr = 2,
    PSP_SMEM_LowAligned = 3,   // `addr` gives the alignment
    PSP_SMEM_HighAligned = 4,  // `addr` gives the alignment
};

// Error codes.
constexpr int kErrorMemIllegalArgument = static_cast<int>(0x80020001);   // a NULL name
constexpr int kErrorIllegalPartition = static_cast<int>(0x800200D6);     // 1, 3, 4: not the game's
constexpr int kErrorUnknownPartition = static_cast<int>(0x800200D2);     // any other bad id
constexpr int kErrorMemblockAllocFailed = static_cast<int>(0x800200D9);  // size 0, no room
constexpr int kErrorIllegalMemblockType = static_cast<int>(0x800200D8);
constexpr int kErrorIllegalAlign = static_cast<int>(0x800200E4);
constexpr int kErrorIllegalAddress = static_cast<int>(0x800200D3);
constexpr int kErrorUnknownUid = static_cast<int>(0x800200CB);
constexpr int kErrorMemIllegalOption = static_cast<int>(0x800200D2);  // option record size

// Returns the block's id (> 0) or an error code. Blocks are whole multiples of 256 bytes; one
// placed at an address (PSP_SMEM_Addr) must start on a multiple of 256.
SceUID sceKernelAllocPartitionMemory(SceUID partition, const char* name, int type, SceSize size,
                                     void* addr);
int sceKernelFreePartitionMemory(SceUID block);
void* sceKernelGetBlockHeadAddr(SceUID block);
// Free bytes in all of the user partition, and its largest free block.
SceSize sceKernelTotalFreeMemSize();
SceSize sceKernelMaxFreeMemSize();

// Memory blocks of the user partition: type 0 places the block low, 1 high. `params`, when
// given, is an option record whose first word, its size, must be 4 (else
// kErrorMemIllegalOption). Memory blocks and partition blocks share one id space: these calls
// and the partition calls take either's ids.
SceUID sceKernelAllocMemoryBlock(const char* name, int type, SceSize size, void* params);
// 0 and the block's address; 0 with `ptr` left as it was for a block freed before.
int sceKernelGetMemoryBlockPtr(SceUID uid, void** ptr);
int sceKernelFreeMemoryBlock(SceUID uid);

namespace host {

// A block of kernel memory for the system software's own use (utilities, drivers), which the
// game's calls may not take: free it with sceKernelFreePartitionMemory.
SceUID allocSystemBlock(const char* name, int type, SceSize size);

// Free bytes and largest free block of any partition.
SceSize partitionFreeTotal(SceUID partition);
SceSize partitionMaxFree(SceUID partition);
// Name and size of a block (tests and diagnostics); false for an unknown id.
bool memoryBlockInfo(SceUID block, const char** name, SceSize* size, void** head);
// Frees every block (tests start from a fresh machine).
void resetMemoryBlocks();

}  // namespace host
