/*
 * Moves a large block between members as a run of chunk packets, with one task per transfer on
 * each side. The sending task writes chunks into each member's send ring from its frame step,
 * keeping a separate offset per member. On arrival the process turns a chunk at offset 0 into an
 * announce, which has to be handled first because a receiver may be created from it, and then
 * passes the chunk to the task with the same id. Both sides end through Finish, which reports 0
 * for a completed run or 1 for a broken one and kills the task.
 */
#include "tarn/slg/core/network/NetworkLargeData.h"

#include <cstring>

#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

uint32_t g_idCounter = 0;
const uint32_t kTag = YqMakeTag("NLDM");

constexpr int kTestSlots = 8;
constexpr uint32_t kTestBufferSize = 0x20000;
struct TestSlot {
    uint32_t taskId;
    uint8_t* buffer;
};
// A slot with task id 0 is free. Its buffer belongs to the slot until freeTestSlot deletes it.
TestSlot g_testSlots[kTestSlots];

// The low two bits hold the own member id, so members that count alike still get different ids:
// counter 5 on member 2 gives 5 * 4 + 2 = 22. The counter skips 0 because id 0 means no task,
// which member 0 would otherwise produce.
uint32_t nextTaskId() {
    if (++g_idCounter == 0)
        ++g_idCounter;
    NetworkProcess* p = NetworkProcess::GetInstance();
    const auto own = static_cast<uint32_t>(p ? p->GetMyMemberId() : 0);
    return (g_idCounter << 2) | (own & 3u);
}

void freeTestSlot(TestSlot& slot) {
    delete[] slot.buffer;
    slot = {0, nullptr};
}

}  // namespace

// Id 0 asks for a fresh one, as a sender does. A receiver passes the sender's id, since chunks are
// matched to tasks by it.
NetworkLargeDataManage::NetworkLargeDataManage(Task* parent, uint32_t taskId)
    : Task(parent), taskId_(taskId != 0 ? taskId : nextTaskId()) {
    SetTag(kTag);
    ClearFlags(kSkipPhase2);
    SetStatus(GetStatus() | kStatusReady);
}

// Data still set here means the transfer was cut short, so the owner is told with result 1. After
// a normal end data_ is null and the callback is not called again.
NetworkLargeDataManage::~NetworkLargeDataManage() {
    if (data_)
        Finish(1);
}

// The tag stands in for a type check and is what justifies the static_cast in FindLargeDataTask.
bool NetworkLargeDataManage::IsLargeDataTask(const Task* task) {
    return task && *task->TagWord() == kTag;
}

void NetworkLargeDataManage::SetIdCounter(uint32_t value) {
    g_idCounter = value;
}

// The block is not copied, so it must stay valid until the callback runs. The const_cast only lets
// both directions share data_; a sender never writes through it. A mask of 5 starts members 0 and
// 2 at offset 0 and leaves 1 and 3 at -1, which means nothing to send.
void NetworkLargeDataManage::StartSend(const uint8_t* data, int32_t length, uint8_t category,
                                       uint8_t id, NetworkLargeDataCallback callback,
                                       uint32_t memberMask) {
    target_ = kSender;
    data_ = const_cast<uint8_t*>(data);
    length_ = length > 0 ? length : 0;
    announceCategory_ = category;
    announceId_ = id;
    callback_ = callback;
    for (int m = 0; m < 4; ++m)
        progress_[m] = (memberMask >> m) & 1 ? 0 : -1;
}

// The buffer stays the caller's and must hold length bytes; CreateLargeDataReceiver checks this
// before calling.
void NetworkLargeDataManage::StartReceive(int32_t sender, uint8_t* buffer, int32_t length,
                                          NetworkLargeDataCallback callback) {
    target_ = sender;
    length_ = length;
    data_ = buffer;
    callback_ = callback;
    YqPrintf("NetworkLargeDataManage(recv) start. task_id = %d length = %d\n",
             static_cast<int>(taskId_), static_cast<int>(length));
}

bool NetworkLargeDataManage::IsMemberPresent(int32_t member) const {
    NetworkProcess* p = NetworkProcess::GetInstance();
    const int32_t state = p ? p->GetMemberState(member) : 0;
    return state != 0 && state != 9;
}

// data_ doubles as the sign of a live transfer. It and callback_ are cleared before the call, so a
// nested Finish returns at once and the callback runs at most once. The callback may free the
// buffer, as the test one does, so nothing touches it afterwards.
void NetworkLargeDataManage::Finish(int32_t result) {
    if (!data_)
        return;
    YqPrintf("NetworkLargeDataManage(%s) end. task_id = %d result = %d\n",
             target_ == kSender ? "send" : "recv", static_cast<int>(taskId_),
             static_cast<int>(result));
    data_ = nullptr;
    if (NetworkLargeDataCallback cb = callback_) {
        callback_ = nullptr;
        cb(taskId_, result);
    }
    Kill();
}

void NetworkLargeDataManage::Phase2Begin() {
    NetworkProcess* p = NetworkProcess::GetInstance();
    NetworkMatch* match = NetworkMatch::GetInstance();
    if (!p || p->GetErrorCode() != 0 || !match) {
        Finish(1);
        return;
    }
    if (target_ == kSender && data_) {
        sendStep();
        return;
    }
    // A receiver does no copying here, as its data come in through ReceiveChunk. It only watches
    // that its sender is still there, or it would wait forever for the remaining chunks.
    NetworkConnection* c = match->GetConnection(target_);
    if (!IsMemberPresent(target_) || !c || c->IsBusy())
        Finish(1);
}

// Members advance independently, by at most one chunk per call. Progress -1 covers finished,
// refusing and departed members alike, so one lost member does not stop the others, and result 0
// means that nobody is still waiting.
void NetworkLargeDataManage::sendStep() {
    NetworkProcess* p = NetworkProcess::GetInstance();
    NetworkMatch* match = NetworkMatch::GetInstance();
    for (int32_t m = 0; m < 4; ++m) {
        if (progress_[m] < 0)
            continue;
        NetworkConnection* c = match->GetConnection(m);
        if (!IsMemberPresent(m) || !c || c->IsBusy()) {
            progress_[m] = -1;
            continue;
        }
        NetworkRingBuffer* ring = c->GetSendRing();
        // A full chunk takes 28 + 4096 = 4124 bytes, so with 8192 free both writes below fit and
        // at least 4068 bytes remain. A fuller ring just postpones this member to a later call.
        if (ring->GetFree() < kRingReserve)
            continue;
        const int32_t left = length_ - progress_[m];
        // A block of 10000 bytes goes out as 4096, 4096 and 1808 bytes at offsets 0, 4096 and
        // 8192.
        const int32_t n = left < kChunkData ? left : kChunkData;
        NetworkLargeDataChunk chunk = {};
        NetworkPacket::Init(&chunk.header, 0, 10, static_cast<uint32_t>(n) + sizeof chunk);
        NetworkPacket::SetRoute(&chunk.header, 0);
        NetworkPacket::SetSender(&chunk.header, static_cast<int8_t>(p->GetMyMemberId()));
        chunk.taskId = taskId_;
        chunk.offset = progress_[m];
        chunk.length = n;
        chunk.total = length_;
        chunk.announceCategory = static_cast<uint8_t>(announceCategory_);
        chunk.announceId = static_cast<uint8_t>(announceId_);
        // Header and data are two writes but one packet, so nothing may be written to the ring
        // between them.
        ring->Write(&chunk, sizeof chunk);
        ring->Write(data_ + progress_[m], n);
        progress_[m] += n;
        p->AddSentBytes(n + static_cast<int32_t>(sizeof chunk));
        if (progress_[m] >= length_)
            progress_[m] = -1;
    }
    for (int32_t m = 0; m < 4; ++m)
        if (progress_[m] >= 0)
            return;
    Finish(0);
}

void NetworkLargeDataManage::ReceiveChunk(const NetworkLargeDataChunk* chunk,
                                          const uint8_t* bytes) {
    if (!data_)
        return;
    const int32_t sender = NetworkPacket::GetSender(&chunk->header);
    // An empty chunk is a signal. A sender takes it as that member dropping out, and a receiver
    // ends with result 1. The range check guards the index into progress_.
    if (chunk->length == 0) {
        if (target_ == kSender) {
            if (sender >= 0 && sender < 4)
                progress_[sender] = -1;
        } else {
            Finish(1);
        }
        return;
    }
    // A data chunk must be addressed to a receiver and lie inside the announced length and the
    // packet that carries it.
    const int64_t offset = chunk->offset;
    // The sums are done in 64 bits because an offset near the 32-bit maximum plus a length would
    // overflow and could pass the comparison.
    const int64_t length = chunk->length;
    const int64_t carried = static_cast<int64_t>(chunk->header.size) -
                            static_cast<int64_t>(sizeof(NetworkLargeDataChunk));
    // A refused chunk is dropped with a warning, and the transfer itself stays open.
    if (target_ == kSender || offset < 0 || length < 0 || length > kChunkData || length > carried ||
        offset + length > length_ || offset + length > chunk->total) {
        YqPrintWarning("[Net] Large-data chunk of task %u refused (offset %d, length %d).",
                       static_cast<unsigned>(chunk->taskId), static_cast<int>(chunk->offset),
                       static_cast<int>(chunk->length));
        return;
    }
    std::memcpy(data_ + offset, bytes, static_cast<size_t>(length));
    // The end is recognised by position, not by counting bytes: with a total of 10000 the chunk at
    // 8192 with 1808 bytes finishes the task. This relies on chunks arriving in order.
    if (static_cast<uint32_t>(offset + length) >= static_cast<uint32_t>(chunk->total))
        Finish(0);
}

void NetworkLargeDataManage::test_recvstart(SlgNetCmdHeader* announce) {
    NetworkProcess* p = NetworkProcess::GetInstance();
    if (!p)
        return;
    // Takes the first free slot. With all eight in use the announce is ignored.
    for (TestSlot& slot : g_testSlots) {
        if (slot.taskId != 0)
            continue;
        slot.buffer = new uint8_t[kTestBufferSize]();
        slot.taskId = 0xFFFFFFFFu;  // taken while the receiver is made
        const uint32_t id = p->CreateLargeDataReceiver(announce, slot.buffer, kTestBufferSize,
                                                       &test_recvendcallback);
        if (id != 0)
            slot.taskId = id;
        else
            freeTestSlot(slot);
        return;
    }
}

// Expects the sender to have filled the block with ascending 32-bit words, so bytes 4 to 7 hold 1.
// All 32768 words are compared whatever the result was, and the first mismatch ends the check.
void NetworkLargeDataManage::test_recvendcallback(uint32_t taskId, int32_t) {
    for (TestSlot& slot : g_testSlots) {
        // Without the test for 0, an id of 0 would match a free slot, whose buffer is null.
        if (slot.taskId != taskId || taskId == 0)
            continue;
        for (uint32_t i = 0; i < kTestBufferSize / 4; ++i) {
            uint32_t word;
            std::memcpy(&word, slot.buffer + i * 4, 4);
            if (word != i) {
                YqPrintf("!!! Error !!! invalid data.\n");
                break;
            }
        }
        freeTestSlot(slot);
        return;
    }
    YqPrintf("NetworkLargeDataManage::test_recvendcallback error.\n");
}

// ---- The process's side ----

uint32_t NetworkProcess::CreateLargeDataReceiver(const SlgNetCmdHeader* announce, uint8_t* buffer,
                                                 uint32_t capacity,
                                                 void (*callback)(uint32_t, int32_t)) {
    // The size is checked first because the copy below reads a whole announce from the packet.
    if (!announce || !buffer || announce->size < sizeof(NetworkLargeDataAnnounce))
        return 0;
    NetworkLargeDataAnnounce a;
    std::memcpy(&a, announce, sizeof a);
    // A negative total has to be ruled out before the unsigned comparison. Id 0 is refused because
    // the constructor would replace it with a fresh id that no incoming chunk carries.
    if (a.total < 0 || capacity < static_cast<uint32_t>(a.total) || a.taskId == 0)
        return 0;
    auto* task = new NetworkLargeDataManage(this, a.taskId);
    if (!task)
        return 0;
    task->StartReceive(NetworkPacket::GetSender(&a.header), buffer, a.total, callback);
    return a.taskId;
}

NetworkLargeDataManage* NetworkProcess::FindLargeDataTask(uint32_t taskId) const {
    for (Task* t = GetFirstChild(); t; t = t->GetNextSibling()) {
        // A finished task can still be in the child list after Kill, so killed ones are passed
        // over and late chunks do not reach them.
        if (!NetworkLargeDataManage::IsLargeDataTask(t) || (t->GetFlags() & kKilled))
            continue;
        auto* task = static_cast<NetworkLargeDataManage*>(t);
        if (task->GetTaskId() == taskId)
            return task;
    }
    return nullptr;
}

void NetworkProcess::ReceiveLargeDataChunk(SlgNetCmdHeader* packet) {
    NetworkLargeDataChunk chunk;
    std::memcpy(&chunk, packet, sizeof chunk);
    // The announce must go through before the lookup below, so that a receiver created in response
    // already gets this first chunk. It keeps the chunk's sender, which the receiver then watches.
    if (chunk.offset == 0) {
        NetworkLargeDataAnnounce announce = {};
        NetworkPacket::Init(&announce.header, chunk.announceCategory, chunk.announceId,
                            sizeof announce);
        NetworkPacket::SetRoute(&announce.header, 0);
        NetworkPacket::SetSender(&announce.header, NetworkPacket::GetSender(packet));
        announce.taskId = chunk.taskId;
        announce.total = chunk.total;
        ReceiveAsMember(&announce.header);
    }
    // If no live task has this id, because nobody took the announce or the transfer has ended, the
    // chunk is dropped silently.
    if (NetworkLargeDataManage* task = FindLargeDataTask(chunk.taskId))
        task->ReceiveChunk(&chunk, reinterpret_cast<const uint8_t*>(packet) + sizeof chunk);
}
