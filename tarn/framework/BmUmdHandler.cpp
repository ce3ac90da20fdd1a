/*
 * Drives the game disc by polling from one global object. The callback it registers does nothing,
 * and Update moves the handler on from registered to activated to ready by asking the drive
 * itself. An Update that finds the handler unregistered does nothing but register, so activation
 * starts with a later call.
 */
#include "tarn/framework/BmUmdHandler.h"

#include <cstring>

#include "platform/kernel/Kernel.h"
#include "platform/umd/Umd.h"
#include "tarn/yq/YqTag.h"

BmUmdHandler* g_pBmUmdHandler = nullptr;

namespace {

int umdCallback(int, int, void*) {
    return 0;
}

}  // namespace

BmCallbackHandler::BmCallbackHandler() : tag_(YqMakeTag("BBTM")) {}

BmCallbackHandler::~BmCallbackHandler() {
    YqWriteTag(&tag_, kYqTagDead);
}

void BmCallbackHandler::SetName(const char* name) {
    std::strncpy(name_, name ? name : "", sizeof(name_) - 1);
    name_[sizeof(name_) - 1] = 0;
}

void BmUmdHandler::Initialise() {
    SetName("QRVM61842");
    kind_ = 5;
}

int BmUmdHandler::Register() {
    if (IsRegistered())
        return 1;
    SceUID id = sceKernelCreateCallback("UMD_CB", &umdCallback, nullptr);
    if (id < 0)
        return 0;
    // A callback the drive refuses is deleted again, so the next Update can retry without leaving
    // the old one behind.
    if (sceUmdRegisterUMDCallBack(id) < 0) {
        sceKernelDeleteCallback(id);
        return 0;
    }
    callback_ = id;
    state_ |= kRegistered;
    return 1;
}

void BmUmdHandler::Unregister() {
    state_ &= ~kRegistered;
    if (callback_ >= 0) {
        sceUmdUnRegisterUMDCallBack(callback_);
        sceKernelDeleteCallback(callback_);
        callback_ = -1;
    }
}

void BmUmdHandler::Update() {
    if (!IsRegistered()) {
        Register();
        return;
    }
    // Activation is retried on each update until it succeeds, then activated_ stops further calls.
    if (!activated_ && sceUmdActivate(1, "disc0:") >= 0)
        activated_ = true;
    if (!activated_ || !sceUmdCheckMedium())
        return;
    int stat = sceUmdGetDriveStat();
    // Ready latches: once it is set, later updates never query the disc information.
    if (ready_)
        return;
    pspUmdInfo info{sizeof(pspUmdInfo), 0};
    if (sceUmdGetDiscInfo(&info) >= 0 && (info.type & PSP_UMD_TYPE_GAME) && (stat & PSP_UMD_READY))
        ready_ = true;
}

void BmUmdHandlerCreate() {
    if (g_pBmUmdHandler)
        return;
    g_pBmUmdHandler = new BmUmdHandler;
    if (g_pBmUmdHandler)
        g_pBmUmdHandler->Initialise();
}

void BmUmdHandlerDestroy() {
    if (!g_pBmUmdHandler)
        return;
    g_pBmUmdHandler->Unregister();
    delete g_pBmUmdHandler;
    g_pBmUmdHandler = nullptr;
}
