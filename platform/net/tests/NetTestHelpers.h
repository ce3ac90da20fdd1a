#pragma once
// Shared pieces of the network tests: a fresh handheld with chosen settings, the events the
// handlers saw, a bounded wait on the (paced) virtual clock, and a peer process started from
// the test binary itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/module/Module.h"
#include "platform/net/Net.h"
#include "platform/utility/SystemParam.h"

extern char** environ;

namespace nettest {

struct Event {
    int event;
    uint8_t mac[6];
    std::vector<uint8_t> opt;
};

inline std::vector<int>& ctlEvents() {
    static std::vector<int> e;
    return e;
}

inline std::vector<Event>& matchEvents() {
    static std::vector<Event> e;
    return e;
}

inline void ctlHandler(int event, int /*error*/, void* /*arg*/) {
    ctlEvents().push_back(event);
}

inline void matchHandler(int /*id*/, int event, SceNetEtherAddr* peer, int optLen, void* optData) {
    Event e{event, {}, {}};
    std::memcpy(e.mac, peer->data, 6);
    if (optLen > 0)
        e.opt.assign(static_cast<uint8_t*>(optData), static_cast<uint8_t*>(optData) + optLen);
    matchEvents().push_back(std::move(e));
}

// A fresh kernel and network with these settings.
inline void freshHandheld(std::vector<std::string> settings) {
    host::HostOptions o;
    o.settings = std::move(settings);
    host::setOptions(o);
    host::resetNet();
    host::resetNetLibraries();
    host::resetModules();
    host::resetKernel();
    host::resetMemoryBlocks();
    ctlEvents().clear();
    matchEvents().clear();
}

inline void endHandheld() {
    host::resetNet();
    host::resetNetLibraries();
    host::resetModules();
    host::resetKernel();
    host::setOptions({});
}

// Waits in 10 ms steps of virtual time (paced to the host clock while in a group) until `done`
// holds, at most `limitMs`; true when it held.
inline bool waitFor(const std::function<bool()>& done, int limitMs) {
    for (int t = 0; t <= limitMs; t += 10) {
        if (done())
            return true;
        sceKernelDelayThread(10000);
    }
    return done();
}

inline bool sawMatchEvent(int event, const uint8_t mac[6]) {
    for (const Event& e : matchEvents()) {
        if (e.event == event && std::memcmp(e.mac, mac, 6) == 0)
            return true;
    }
    return false;
}

inline bool sawCtlEvent(int event) {
    for (int e : ctlEvents()) {
        if (e == event)
            return true;
    }
    return false;
}

// Port base and group name of this test process, apart from other runs on the machine. The
// block of 128 ports is claimed for the process's life by an abstract local socket named after
// it (gone when the process ends), so two test processes running at once never share a block.
inline int testPortBase() {
    constexpr int kBlocks = 300;
    static const int base = [] {
        for (int i = 0; i < kBlocks; ++i) {
            const int block = (static_cast<int>(getpid()) + i) % kBlocks;
            const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                break;
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            const int n =
                std::snprintf(a.sun_path + 1, sizeof(a.sun_path) - 1, "net-test-ports-%d", block);
            const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
            if (bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0)
                return 20000 + block * 128;  // the socket stays open: the claim holds
            close(fd);
        }
        return 20000 + (static_cast<int>(getpid()) % kBlocks) * 128;
    }();
    return base;
}

inline std::string testGroup() {
    char name[16];  // "T" and at most seven digits
    std::snprintf(name, sizeof(name), "T%d", static_cast<int>(getpid() % 10000000));
    return name;
}

// Brings the libraries up and joins the group; false when a step failed.
inline bool netUp() {
    return sceUtilityLoadModule(PSP_MODULE_NET_COMMON) == 0 &&
           sceUtilityLoadModule(PSP_MODULE_NET_ADHOC) == 0 &&
           sceNetInit(0x20000, 40, 0, 40, 0) == 0;
}

inline bool joinGroup(const std::string& group) {
    if (!netUp() || sceNetAdhocInit() != 0)
        return false;
    SceNetAdhocctlAdhocId product{};
    std::memcpy(product.data, "XKTS40217", 9);
    if (sceNetAdhocctlInit(4096, 30, &product) != 0 ||
        sceNetAdhocctlAddHandler(ctlHandler, nullptr) < 0)
        return false;
    SceNetAdhocctlGroupName name{};
    std::memcpy(name.data, group.data(), std::min<size_t>(group.size(), 8));
    if (sceNetAdhocctlConnect(&name) != 0)
        return false;
    return waitFor([] { return sawCtlEvent(PSP_ADHOCCTL_EVENT_CONNECT); }, 2000);
}

inline void leaveAll() {
    sceNetAdhocMatchingTerm();
    sceNetAdhocctlDisconnect();
    sceNetAdhocctlTerm();
    sceNetAdhocTerm();
    sceNetTerm();
    sceUtilityUnloadModule(PSP_MODULE_NET_ADHOC);
    sceUtilityUnloadModule(PSP_MODULE_NET_COMMON);
}

// Starts this test binary again as the peer, running only the test `test` ("Suite.Case"), with
// this process's environment and `extra` ("NAME=value"); -1 when it cannot start.
inline pid_t spawnPeerTest(const std::string& test, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

// The peer's exit status, waiting at most `limitMs` of real time (then it is killed: -1).
inline int reapPeer(pid_t pid, int limitMs) {
    int status = 0;
    for (int waited = 0; waited < limitMs; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        const timespec step{0, 10000000};
        nanosleep(&step, nullptr);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

}  // namespace nettest
