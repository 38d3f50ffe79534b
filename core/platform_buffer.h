// Work memory taken from the platform heap for the length of one operation.
#pragma once
#include <cstddef>

#include "platform/nexus_platform.h"

// Zero-filled platform memory, freed on every way out; null when the heap has no room.
class PlatformBuffer {
public:
    explicit PlatformBuffer(size_t bytes) {
        NEXUS_MemoryAllocationSettings settings;
        NEXUS_Memory_GetDefaultAllocationSettings(&settings);
        if (NEXUS_Memory_Allocate(bytes == 0 ? 1 : bytes, &settings, &p_) != NEXUS_SUCCESS) p_ = nullptr;
    }
    ~PlatformBuffer() {
        if (p_) NEXUS_Memory_Free(p_);
    }
    PlatformBuffer(const PlatformBuffer&) = delete;
    PlatformBuffer& operator=(const PlatformBuffer&) = delete;
    template <class T>
    T* as() const {
        return (T*)p_;
    }

private:
    void* p_ = nullptr;
};
