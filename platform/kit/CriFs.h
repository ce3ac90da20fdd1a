#pragma once
// The kit's packed-archive file system: binders onto which CPK archives are bound
// asynchronously (work-size query, bind id, status), file sizes by name, and loaders that read a
// named file, or a byte range of it, into a buffer (compressed members are unpacked). Binds
// and loads progress when the server runs (crifs_ExecServer, once per frame).
// Module of the host layer (platform/kit); it may use platform/base, platform/io.
#include <cstdint>

constexpr int32_t CRIFS_OK = 0;
constexpr int32_t CRIFS_ERR_PARAM = -1;
constexpr int32_t CRIFS_ERR_NOT_READY = -2;  // not initialised, or the bind is not complete
constexpr int32_t CRIFS_ERR_NO_RESOURCE = -3;
constexpr int32_t CRIFS_ERR_NOT_FOUND = -4;
constexpr int32_t CRIFS_ERR_FILE = -5;

constexpr int32_t CRIFS_BIND_STAT_NONE = 0;
constexpr int32_t CRIFS_BIND_STAT_BINDING = 1;
constexpr int32_t CRIFS_BIND_STAT_COMPLETE = 2;
constexpr int32_t CRIFS_BIND_STAT_ERROR = 3;

constexpr int32_t CRIFS_LOAD_STAT_STOP = 0;
constexpr int32_t CRIFS_LOAD_STAT_LOADING = 1;
constexpr int32_t CRIFS_LOAD_STAT_COMPLETE = 2;
constexpr int32_t CRIFS_LOAD_STAT_ERROR = 3;

// The seven settings the game passes on; 0 takes the default.
struct CrifsConfig {
    int32_t maxBinders;  // 4
    int32_t maxLoaders;  // 16
    int32_t maxBinds;    // 8
    int32_t maxPath;     // 256
    int32_t reserved[3];
};
static_assert(sizeof(CrifsConfig) == 28);

struct CrifsBinderObj;
struct CrifsLoaderObj;
using CrifsBinder = CrifsBinderObj*;
using CrifsLoader = CrifsLoaderObj*;

int32_t crifs_WorkSize(const CrifsConfig* config);
// The work area must hold crifs_WorkSize bytes.
int32_t crifs_Init(const CrifsConfig* config, void* work, int32_t workSize);
void crifs_Finish();
bool crifs_IsInitialized();
// Messages of the file system (failed binds and loads) go to the callback.
void crifs_SetMessageCallback(void (*callback)(const char* message));
void crifs_ExecServer();

int32_t crifs_BinderCreate(CrifsBinder* out);
int32_t crifs_BinderDestroy(CrifsBinder binder);  // unbinds what is bound to it
// Work-area bytes that binding the CPK file at `path` needs (reads its header now).
int32_t crifs_BindWorkSize(CrifsBinder binder, const char* path, int32_t* size);
int32_t crifs_BindCpk(CrifsBinder binder, const char* path, void* work, int32_t workSize,
                      int32_t* bindId);
int32_t crifs_BindStatus(int32_t bindId, int32_t* status);
int32_t crifs_Unbind(int32_t bindId);
// Size of a file of the binder's completed binds.
int32_t crifs_BinderFileSize(CrifsBinder binder, const char* path, int64_t* size);

int32_t crifs_LoaderCreate(CrifsLoader* out);
int32_t crifs_LoaderDestroy(CrifsLoader loader);
// Loads `size` bytes of the file from `offset` into buf (at most bufSize, and what the file
// has); the load completes in a server step once the file's bind is complete.
int32_t crifs_LoaderStart(CrifsLoader loader, CrifsBinder binder, const char* path, int64_t offset,
                          int64_t size, void* buf, int64_t bufSize);
int32_t crifs_LoaderStatus(CrifsLoader loader, int32_t* status);
int32_t crifs_LoaderLoadedSize(CrifsLoader loader, int64_t* size);
int32_t crifs_LoaderStop(CrifsLoader loader);
