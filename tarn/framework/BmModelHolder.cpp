/*
 * Creates the holder through MakeOwn and returns it as its base type.
 */
#include "tarn/framework/BmModelHolder.h"

FrModelHolder* BmModelHolder::Create() {
    return MakeOwn<BmModelHolder>();
}
