// A settings record replaced whole while other threads load some of its one-byte fields
// (setting_load of core/setup.h): every byte is stored atomically, so none of those loads meets
// an unguarded write. Main thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <type_traits>

template <class T>
void setting_replace(T& record, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char* to = reinterpret_cast<unsigned char*>(&record);
    const unsigned char* from = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); i++) std::atomic_ref<unsigned char>(to[i]).store(from[i], std::memory_order_relaxed);
}
