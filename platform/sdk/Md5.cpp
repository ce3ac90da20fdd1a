/*
 * Turns bad pointers into an error code before host::md5 does the hashing itself.
 */
#include "platform/sdk/Md5.h"

#include "platform/base/Digest.h"

int sceMd5Digest(const void* data, SceSize size, SceUChar8 digest[16]) {
    if (digest == nullptr || (data == nullptr && size != 0))
        return SCE_MD5_ERROR_INVALID_POINTER;
    host::md5(data, size, digest);
    return 0;
}
