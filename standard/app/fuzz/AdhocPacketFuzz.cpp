// Link packets from untrusted bytes: each 1,044 bytes of input is one packet for the receive
// side. Whatever the bytes, a packet the checks refuse changes nothing, a message completes only
// with all its bytes, the queue stays within its ten entries and a popped message lies within
// its kind's size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/TaskAdhoc.h"
#include "standard/core/MemoryManager.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

// Five 32-bit header words (20 bytes) and 1,024 bytes of payload.
constexpr int kPacket = 1044;
// Whole message size in bytes, indexed by kind.
const uint32_t kSizes[10] = {4, 4, 16, 12, 64496, 1864, 16, 4, 4, 32};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "AdhocPacket: %s\n", what);
    std::abort();
}

void Put(std::vector<uint8_t>& out, uint32_t kind, uint32_t serial, uint32_t offset,
         uint32_t length) {
    const size_t at = out.size();
    // Fills the new packet with the low byte of serial + offset, then the header overwrites its
    // first 20 bytes. The second word is 0, so unmutated seeds never trigger the Pop below.
    out.resize(at + kPacket, static_cast<uint8_t>(serial + offset));
    const uint32_t words[5] = {kind, 0, serial, offset, length};
    std::memcpy(out.data() + at, words, sizeof words);
}

// Splits a message into packets of at most 1,024 bytes. Kind 5 has 1,864 bytes: offset 0 with
// length 1,024, then offset 1,024 with length 840.
std::vector<uint8_t> Message(uint32_t kind, uint32_t serial) {
    std::vector<uint8_t> out;
    for (uint32_t off = 0; off < kSizes[kind]; off += 1024) {
        Put(out, kind, serial, off, kSizes[kind] - off < 1024 ? kSizes[kind] - off : 1024);
    }
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    seeds.push_back(Message(4, 1));
    std::vector<uint8_t> mixed;
    for (uint32_t kind = 0; kind < 10; ++kind) {
        if (kind != 4) {
            const std::vector<uint8_t> m = Message(kind, kind + 1);
            mixed.insert(mixed.end(), m.begin(), m.end());
        }
    }
    seeds.push_back(mixed);
    std::vector<uint8_t> restart = Message(5, 1);
    // Keeps only the first packet of serial 1, so serial 2 starts while that message is
    // incomplete.
    restart.resize(kPacket);
    const std::vector<uint8_t> again = Message(5, 2);
    restart.insert(restart.end(), again.begin(), again.end());
    seeds.push_back(restart);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The platform and memory manager are set up once per process; the assembly is new for each
    // input, so no packets carry over.
    static bool ready = false;
    if (!ready) {
        host::resetPlatform();
        GetMemoryManager().Init();
        ready = true;
    }
    HeapScope scope(MemRootHeap(kHeapInstance));
    AdhocAssembly* a = new AdhocAssembly;
    uint8_t packet[kPacket];
    // The cap of 80 packets leaves room for the longest message, kind 4, which takes 63. A short
    // last packet is padded with zeros.
    for (size_t at = 0; at < size && at < 80 * kPacket; at += kPacket) {
        const size_t n = size - at < size_t(kPacket) ? size - at : size_t(kPacket);
        std::memset(packet, 0, sizeof packet);
        std::memcpy(packet, data + at, n);
        uint32_t kind, offset, length;
        std::memcpy(&kind, packet, 4);
        std::memcpy(&offset, packet + 12, 4);
        std::memcpy(&length, packet + 16, 4);
        // The kind is tested before it indexes kSizes, and the offset before the subtraction,
        // which would otherwise wrap. For kind 5 at offset 1,024, length 840 passes and 841 fails.
        const bool valid = kind < 10 && length >= 1 && length <= 1024 && offset <= kSizes[kind] &&
                           length <= kSizes[kind] - offset;
        const uint32_t dropped = a->Dropped();
        const int32_t queued = a->QueueCount();
        const AdhocAssembly::Result r = a->Assemble(packet);
        // A refusal must show in the result, add exactly one to the drop count and leave the queue
        // length alone.
        if (!valid && (r < AdhocAssembly::kBadKind || a->Dropped() != dropped + 1 ||
                       a->QueueCount() != queued)) {
            Fail("a refused packet was taken");
        }
        // A full queue is the one reason for which a well-formed packet may be turned down.
        if (valid && r >= AdhocAssembly::kBadKind && r != AdhocAssembly::kQueueFull) {
            Fail("a valid packet was refused");
        }
        if (a->QueueCount() > 10) {
            Fail("queue past ten entries");
        }
        if ((packet[4] & 1) != 0) {  // the unused word picks when to read the queue
            AdhocMessage m;
            if (a->Pop(0x3FF, &m)) {
                if (m.kind < 0 || m.kind > 9 || uint32_t(m.size) != kSizes[m.kind]) {
                    Fail("popped message of a wrong size");
                }
                // Reads the first and last byte so that a memory checker can notice a bad buffer;
                // volatile keeps the reads. The smallest size is 4, so size - 1 is a valid index.
                volatile uint8_t sink = m.data[0] ^ m.data[m.size - 1];
                (void)sink;
            }
        }
    }
    delete a;
    return 0;
}
