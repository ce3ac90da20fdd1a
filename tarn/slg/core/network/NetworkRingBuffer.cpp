/*
 * Copies bytes into a circular block, taking a write whole or refusing it; the fill level is
 * worked out from the read and write positions instead of being stored.
 */
#include "tarn/slg/core/network/NetworkRingBuffer.h"

#include <cstring>

#include "tarn/slg/core/network/NetworkPacket.h"

NetworkRingBuffer::NetworkRingBuffer(int32_t capacity, uint8_t* memory)
    : data_(memory), capacity_(capacity > 0 ? capacity : 0) {
    if (!data_ && capacity_ > 0) {
        owned_ = new uint8_t[static_cast<size_t>(capacity_)]();
        data_ = owned_;
    }
}

NetworkRingBuffer::~NetworkRingBuffer() {
    delete[] owned_;
}

int32_t NetworkRingBuffer::GetUsed() const {
    // Adding the capacity keeps the remainder from going negative after a wrap: capacity 100, read
    // 90 and write 10 give 20.
    return capacity_ > 0 ? (write_ - read_ + capacity_) % capacity_ : 0;
}

int32_t NetworkRingBuffer::GetFree() const {
    const int32_t free = capacity_ - GetUsed() - 4;
    return free > 0 ? free : 0;
}

bool NetworkRingBuffer::Write(const void* bytes, int32_t length) {
    if (length <= 0)
        return true;
    if (length > GetFree() || !data_)
        return false;
    const auto* src = static_cast<const uint8_t*>(bytes);
    const int32_t toEnd = capacity_ - write_;
    // A write that ends exactly at the block's end takes the else branch: its second copy moves 0
    // bytes and the position becomes 0, not the capacity.
    if (length < toEnd) {
        std::memcpy(data_ + write_, src, static_cast<size_t>(length));
        write_ += length;
    } else {
        std::memcpy(data_ + write_, src, static_cast<size_t>(toEnd));
        std::memcpy(data_, src + toEnd, static_cast<size_t>(length - toEnd));
        write_ = length - toEnd;
    }
    return true;
}

bool NetworkRingBuffer::WritePacket(const SlgNetCmdHeader* packet) {
    return packet && Write(packet, static_cast<int32_t>(packet->size));
}
