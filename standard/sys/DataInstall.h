#pragma once
// The data installer: "install thread" copies the 440 data files of the installed-file table
// from the disc into the installed-data folder "ms0:/PSP/SAVEDATA/XKTS40217DAT" in chunks of
// 8 MiB through the save-folder writer, then saves the marker save data "DATA.BIN" through the
// savedata utility. The main thread starts it, pumps the utility for it, turns its questions
// and messages into dialogs and reads its progress. Sleep, a pulled stick, too little space
// and a cancel each end the install with a negative result and remove the partial folder.
// Module of the system services; it may use platform/kernel, platform/io, platform/utility,
// the save files, the save-folder writer, the file ids and the program core (heaps). The
// volatile heap's dialog release and the screen cover come through hooks the application
// installs.
#include <cstdint>

constexpr uint32_t kDataInstallCancel = 0x001;
constexpr uint32_t kDataInstallPauseBit = 0x010;
constexpr uint32_t kDataInstallInWrite = 0x100;
constexpr uint32_t kDataInstallChunk = 8388608;

// The exit path: sets the cancel and pause bits and waits, 1,024 microseconds at a time, until
// the install thread is out of its write step (the pause gate then keeps it asleep).
void DataInstallPause();
void DataInstallCancel();
uint32_t DataInstallControlFlags();
// The pause gate around one write step of the install thread: the thread sleeps for good when
// the exit path has set both the pause and the cancel bits, else it marks itself inside a write.
void DataInstallBeginWrite();
void DataInstallEndWrite();

// The memory-stick callback: removal sets the flag, insertion clears it (set at start).
void DataInstallSetStickRemoved(bool removed);
bool DataInstallIsStickRemoved();
// A fresh program: flags clear, the stick flagged as removed until it is reported.
void DataInstallResetState();

// A question or message of the install thread for the main thread's dialogs.
struct DataInstallDialogRequest {
    volatile int32_t state;  // 0 none, 1 text, 2 error code, 3 shown and waiting
    char text[256];
    int32_t errorCode;
    uint32_t option;  // 145 yes/no with the first option set, 144 with it clear, 160 a message
    volatile int32_t done;
    volatile int32_t yes;
};
constexpr uint32_t kDataInstallAskYesFirst = 145;
constexpr uint32_t kDataInstallAsk = 144;
constexpr uint32_t kDataInstallMessage = 160;

struct DataInstallHooks {
    void (*requestDialogRelease)() = nullptr;
    bool (*isReleasedForDialog)() = nullptr;
    void (*endDialogRelease)() = nullptr;
    // Cover (true) or uncover the screen around the system's delete list.
    void (*cover)(bool on) = nullptr;
};
void DataInstallSetHooks(const DataInstallHooks& hooks);

// False (with a log line) when the thread, the semaphores or the buffers cannot be made.
bool DataInstallSetup();
void DataInstallStart();
bool DataInstallIsFinished();
int32_t DataInstallResult();
bool DataInstallIsBusy();
// 0 before anything is copied, else copied x 99 / total + 1.
float DataInstallProgress();
bool DataInstallIsIdle();
// Once a frame on the main thread: starts, steps and ends the utility the thread asked for.
void DataInstallPumpUtility(int32_t framesPerTick);
bool DataInstallIsDeleteListRunning();
void DataInstallSetImages(const void* icon, uint32_t iconSize, const void* picture,
                          uint32_t pictureSize);
void DataInstallTeardown();
DataInstallDialogRequest* DataInstallDialog();
// The failure message of a result code.
const char* DataInstallFailureText(int32_t result);
