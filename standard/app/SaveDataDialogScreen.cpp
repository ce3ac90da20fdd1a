/*
 * Runs the system's savedata utility as a menu screen. A Start method only records the operation;
 * ResetDecision then fills the parameter block and raises a request, and Pump, called from Spare
 * each time, starts the utility, drives it and collects the result. `request_` tracks that
 * progress inside the class, while `phase_` is what GetStatus shows outside: 3 while busy, 4 when
 * done. A listing also matters to later writes, because its count decides whether a save is
 * created or updated.
 */
#include "standard/app/SaveDataDialogScreen.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "platform/utility/UtilityCommon.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/UtilityDialogBase.h"
#include "standard/ui/UtilityDrawProxy.h"

namespace {

void (*gObserver)(const SceUtilitySavedataParam&) = nullptr;

void PutName(char* to, size_t size, const char* name) {
    // Cuts a long name to fit and still terminates it; a null name becomes empty.
    std::snprintf(to, size, "%s", name != nullptr ? name : "");
}

}  // namespace

SaveDataDialogScreen::SaveDataDialogScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuScreen(owner, id, heap) {}

SaveDataDialogScreen::~SaveDataDialogScreen() {
    // Does nothing if the resources are already released, since the pointer is cleared there.
    ReleaseResources();
}

void SaveDataDialogScreen::AcquireResources() {
    if (drawObject_ == nullptr) {
        // The draw object comes from the screen's own heap, so ReleaseResources selects the same
        // heap before deleting it.
        HeapScope scope(heap);
        drawObject_ = new UtilityDrawProxy(13, &hook_);
    }
}

void SaveDataDialogScreen::ReleaseResources() {
    if (drawObject_ != nullptr) {
        HeapScope scope(heap);
        delete drawObject_;
        drawObject_ = nullptr;
    }
}

void SaveDataDialogScreen::DrawContents() {
    if (drawObject_ != nullptr && gSceneManager != nullptr) {
        gSceneManager->LinkObject(drawObject_);
    }
}

void SaveDataDialogScreen::Spare() {
    // Without a task manager the utility is told 2 frames per tick.
    Pump(gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2);
}

int32_t SaveDataDialogScreen::GetStatus() {
    switch (state) {
        case kLoading:
            return 0;
        case kReady:
            return 1;
        case kStarted:
            // Before the first request this is the initial `phase_`; afterwards it is 3 or 4.
            return phase_;
        default:
            return 7;
    }
}

void SaveDataDialogScreen::SetCallObserver(void (*observer)(const SceUtilitySavedataParam&)) {
    gObserver = observer;
}

void SaveDataDialogScreen::StartSizeCheck(int32_t kind, int32_t slot, bool systemFirst) {
    operation_ = kOpSizeCheck;
    sizeKind_ = kind;
    sizeSlot_ = slot;
    systemFirst_ = systemFirst;
    install_ = false;
}

void SaveDataDialogScreen::StartListing(bool install) {
    operation_ = kOpListing;
    install_ = install;
}

void SaveDataDialogScreen::StartFileOp(int32_t operation, const SaveBuffer* buffer, bool install) {
    // The range test relies on write, read and delete having neighbouring values. A rejected call
    // leaves the previously recorded operation in place.
    if (operation < kOpWrite || operation > kOpDelete || buffer == nullptr || buffer->kind == 0 ||
        buffer->data == nullptr) {
        return;
    }
    operation_ = operation;
    buffer_ = buffer;
    // Fill works from these copies, so later changes to the descriptor's fields have no effect on
    // it. The data itself is not copied and must outlive the operation.
    bufferKind_ = buffer->kind;
    bufferSlot_ = buffer->slot;
    bufferData_ = buffer->data;
    bufferCapacity_ = buffer->capacity;
    bufferLength_ = buffer->length;
    install_ = install;
}

void SaveDataDialogScreen::StartDeleteList() {
    operation_ = kOpDeleteList;
    install_ = false;
}

void SaveDataDialogScreen::SetImages(const void* icon, const void* picture, uint32_t iconSize,
                                     uint32_t pictureSize) {
    // Only the pointers are kept, so both images must stay valid until the operation has finished.
    icon_ = icon;
    picture_ = picture;
    iconSize_ = iconSize;
    pictureSize_ = pictureSize;
}

bool SaveDataDialogScreen::IsListed(const char* name) const {
    for (int32_t i = 0; i < listed_ && i < kListEntries; ++i) {
        // Bounded by the field size, so an entry that fills its field without a terminator is
        // still compared correctly.
        if (std::strncmp(files_[i].name, name, sizeof files_[i].name) == 0) {
            return true;
        }
    }
    return false;
}

void SaveDataDialogScreen::Fill() {
    SceUtilitySavedataParam& p = params_;
    // Starts from an empty block, so no file list, size query or data buffer of the previous
    // operation is carried over.
    p = SceUtilitySavedataParam{};
    UtilityDialogBase(p.base, sizeof p);
    p.overwrite = 1;
    PutName(p.gameName, sizeof p.gameName, install_ ? SaveInstallName() : SaveGameName());
    PutName(p.saveName, sizeof p.saveName, install_ ? SaveInstallListFilter() : SaveListFilter());
    std::memcpy(p.key, install_ ? SaveInstallKey() : SaveGameKey(), 16);
    p.multiStatus = sequence_;
    const char* title = SaveTitleText();
    PutName(p.sfoParam.title, sizeof p.sfoParam.title, title);
    PutName(p.sfoParam.savedataTitle, sizeof p.sfoParam.savedataTitle,
            install_ ? "Install Data" : "Game Data");
    std::snprintf(p.sfoParam.detail, sizeof p.sfoParam.detail, "%s%s", title,
                  install_ ? "のインストールデータです。" : "のゲームデータです。");
    p.sfoParam.parentalLevel = 1;
    // The image is attached only if its whole range lies in guest memory; otherwise the save goes
    // out without it.
    if (icon_ != nullptr && guest::contains(icon_, iconSize_)) {
        p.icon0FileData.buf = guest::GuestPtr<void>(const_cast<void*>(icon_));
        p.icon0FileData.bufSize = 32768;
        p.icon0FileData.size = iconSize_;
    }
    if (picture_ != nullptr && guest::contains(picture_, pictureSize_)) {
        p.pic1FileData.buf = guest::GuestPtr<void>(const_cast<void*>(picture_));
        p.pic1FileData.bufSize = 262144;
        p.pic1FileData.size = pictureSize_;
    }
    switch (operation_) {
        case kOpSizeCheck: {
            p.mode = PSP_UTILITY_SAVEDATA_GETSIZE;
            sizeInfo_ = SceUtilitySavedataSizeInfo{};
            int n = 0;
            auto add = [&](const char* name, uint32_t size) {
                // `sizes_` is filled with at most three entries, and a missing file name uses
                // none.
                if (name == nullptr || n >= 3) {
                    return;
                }
                sizes_[n] = SceUtilitySavedataSizeEntry{};
                sizes_[n].size = size;
                PutName(sizes_[n].name, sizeof sizes_[n].name, name);
                ++n;
            };
            if (!systemFirst_) {
                // Without `systemFirst_` the query covers one file only.
                add(SaveFileName(sizeKind_, sizeSlot_), SaveFileSize(sizeKind_, false));
            } else {
                add("SYSTEM.DAT", SaveFileSize(kSaveKindSystem, false));
                switch (sizeKind_) {
                    // Index and slot kinds give the same set. For a main slot 2 the entries are
                    // SYSTEM.DAT, MAINIDX.DAT and the file of main slot 2, so n is 3; a kind
                    // without a case asks for SYSTEM.DAT alone.
                    case kSaveKindMainIndex:
                    case kSaveKindMainSlot:
                        add("MAINIDX.DAT", SaveFileSize(kSaveKindMainIndex, false));
                        add(SaveFileName(kSaveKindMainSlot, sizeSlot_),
                            SaveFileSize(kSaveKindMainSlot, false));
                        break;
                    case kSaveKindVersusIndex:
                    case kSaveKindVersusSlot:
                        add("VSTMIDX.DAT", SaveFileSize(kSaveKindVersusIndex, false));
                        add(SaveFileName(kSaveKindVersusSlot, sizeSlot_),
                            SaveFileSize(kSaveKindVersusSlot, false));
                        break;
                    case kSaveKindEditPlayers:
                        add("PLED.DAT", SaveFileSize(kSaveKindEditPlayers, false));
                        break;
                    case kSaveKindVersusPlayers:
                        add("VSPL.DAT", SaveFileSize(kSaveKindVersusPlayers, false));
                        break;
                    default:
                        break;
                }
            }
            sizeInfo_.numSecureEntries = n;
            sizeInfo_.secureEntries = sizes_;
            // Points at a member, not a local, because the utility goes on using it over later
            // Pump calls.
            p.sizeInfo = &sizeInfo_;
            break;
        }
        case kOpListing:
            p.mode = PSP_UTILITY_SAVEDATA_FILES;
            fileList_ = SceUtilitySavedataFileListInfo{};
            fileList_.maxSecureEntries = kListEntries;
            fileList_.secureEntries = files_;
            std::memset(files_, 0, sizeof files_);
            // Until the listing finishes, IsListed finds nothing.
            listed_ = 0;
            p.fileList = &fileList_;
            break;
        case kOpWrite:
        case kOpRead:
        case kOpDelete:
            if (operation_ == kOpWrite) {
                // With an empty listing the first write creates the save and raises `fileMade_` to
                // 1, so the second uses the plain write mode. Any listed file selects the plain
                // mode from the start.
                if (listed_ == 0 && fileMade_ == 0) {
                    p.mode = PSP_UTILITY_SAVEDATA_MAKEDATASECURE;
                    ++fileMade_;
                } else {
                    p.mode = PSP_UTILITY_SAVEDATA_WRITEDATASECURE;
                }
            } else {
                p.mode = operation_ == kOpRead ? PSP_UTILITY_SAVEDATA_READDATASECURE
                                               : PSP_UTILITY_SAVEDATA_ERASESECURE;
            }
            PutName(p.fileName, sizeof p.fileName, SaveFileName(bufferKind_, bufferSlot_));
            p.dataBuf = guest::GuestPtr<void>(bufferData_);
            p.dataBufSize = bufferCapacity_;
            // A read offers the whole buffer, while a write passes just the bytes in use.
            p.dataSize = operation_ == kOpRead ? bufferCapacity_ : bufferLength_;
            break;
        case kOpDeleteList:
            p.mode = PSP_UTILITY_SAVEDATA_LISTALLDELETE;
            break;
        default:
            break;
    }
}

void SaveDataDialogScreen::ResetDecision() {
    // Fill uses what the last Start method recorded, so that call has to come first.
    Fill();
    // 1 asks Pump to start the utility, 2 means it is running, and 0 means there is nothing to do.
    request_ = 1;
    phase_ = 3;
    result_ = 0;
}

void SaveDataDialogScreen::Pump(int32_t framesPerTick) {
    if (request_ == 1) {
        // The request stays at 1, so the start is tried again on the next call.
        if (ready_ != nullptr && !ready_()) {
            return;
        }
        if (gObserver != nullptr) {
            gObserver(params_);
        }
        const int r = sceUtilitySavedataInitStart(&params_);
        if (r != 0) {
            // Refused at once (another utility holds the screen): the call's result.
            result_ = r;
            request_ = 0;
            phase_ = 4;
            return;
        }
        // Status polling begins with the next call, not in the one that started the utility.
        request_ = 2;
        return;
    }
    if (request_ != 2) {
        return;
    }
    // A visible dialog needs an update per call, and quit has to be answered with a shutdown. Only
    // the none state after that ends the operation; other states simply wait.
    switch (sceUtilitySavedataGetStatus()) {
        case PSP_UTILITY_DIALOG_VISIBLE:
            sceUtilitySavedataUpdate(framesPerTick);
            break;
        case PSP_UTILITY_DIALOG_QUIT:
            sceUtilitySavedataShutdownStart();
            break;
        case PSP_UTILITY_DIALOG_NONE:
            result_ = params_.base.result;
            if (operation_ == kOpListing) {
                listed_ = static_cast<int32_t>(fileList_.resultNumSecureEntries +
                                               fileList_.resultNumNormalEntries);
                // Keeps the stored count within the size of `files_`.
                if (listed_ > kListEntries) {
                    listed_ = kListEntries;
                }
            }
            // Set after the result and the count, so a status of 4 means both can be read.
            phase_ = 4;
            request_ = 0;
            break;
        default:
            break;
    }
}
