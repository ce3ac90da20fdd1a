#include "platform/sdk/Md5.h"

#include <openssl/evp.h>

int sceMd5Digest(const void* data, SceSize size, SceUChar8 digest[16]) {
    if (digest == nullptr || (data == nullptr && size != 0))
        return SCE_MD5_ERROR_INVALID_POINTER;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outSize = 0;
    static const unsigned char kEmpty = 0;
    if (EVP_Digest(data != nullptr ? data : &kEmpty, size, out, &outSize, EVP_md5(), nullptr) !=
            1 ||
        outSize != 16)
        return SCE_MD5_ERROR_FAILED;
    for (int i = 0; i < 16; ++i)
        digest[i] = out[i];
    return 0;
}
