// Settings records of the platform's objects (displays, outputs, decoders, playbacks), read and
// written the same way everywhere: under the lock that guards the object's kind.
#pragma once
#include <mutex>

#include "platform/nexus_platform.h"

// Reading a null object gives an all-zero record.
template <class Object, class Record>
void plat_get_settings(std::mutex& lock, const Object* object, Record Object::*field, Record* out) {
    if (object == nullptr) {
        *out = Record{};
        return;
    }
    std::lock_guard<std::mutex> lk(lock);
    *out = object->*field;
}

// Writing to a null object, or from no record, fails.
template <class Object, class Record>
NEXUS_Error plat_set_settings(std::mutex& lock, Object* object, Record Object::*field, const Record* in) {
    if (object == nullptr || in == nullptr) return NEXUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lk(lock);
    object->*field = *in;
    return NEXUS_SUCCESS;
}
