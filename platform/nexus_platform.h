// The board's platform library, as far as the system uses it: initialisation, the platform
// configuration, platform memory, heaps and chip registers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

typedef unsigned NEXUS_Error;
#define NEXUS_SUCCESS 0u
#define NEXUS_UNKNOWN 1u
#define NEXUS_OUT_OF_DEVICE_MEMORY 2u
#define NEXUS_INVALID_PARAMETER 3u
#define NEXUS_NOT_SUPPORTED 4u

#define NEXUS_MAX_HEAPS 4

// A rectangle in pixels; a width and height of 0 stand for the whole surface where a call says so.
struct NEXUS_Rect {
    int16_t x, y;
    uint16_t width, height;
};

// A callback of the platform: runs on a platform thread with the context and parameter given.
typedef void (*NEXUS_Callback)(void* context, int param);
struct NEXUS_CallbackDesc {
    NEXUS_Callback callback;
    void* context;
    int param;
};

typedef struct NEXUS_Heap* NEXUS_HeapHandle;
typedef struct NEXUS_HdmiOutput* NEXUS_HdmiOutputHandle;
typedef struct NEXUS_CompositeOutput* NEXUS_CompositeOutputHandle;
typedef struct NEXUS_ComponentOutput* NEXUS_ComponentOutputHandle;
typedef struct NEXUS_SpdifOutput* NEXUS_SpdifOutputHandle;
typedef struct NEXUS_I2sOutput* NEXUS_I2sOutputHandle;
typedef struct NEXUS_AudioDac* NEXUS_AudioDacHandle;

struct NEXUS_PlatformSettings {
    bool openFrontend;
};

struct NEXUS_PlatformConfiguration {
    NEXUS_HeapHandle heap[NEXUS_MAX_HEAPS];
    struct {
        NEXUS_HdmiOutputHandle hdmi[1];
        NEXUS_CompositeOutputHandle composite[1];
        NEXUS_ComponentOutputHandle component[1];
        NEXUS_SpdifOutputHandle spdif[1];
        NEXUS_I2sOutputHandle i2s[1];
        NEXUS_AudioDacHandle audioDacs[1];
    } outputs;
};

struct NEXUS_MemoryStatus {
    unsigned size;  // bytes of the heap
    unsigned free;  // bytes not allocated
};

struct NEXUS_MemoryAllocationSettings {
    NEXUS_HeapHandle heap;
    size_t alignment;
};

void NEXUS_Platform_GetDefaultSettings(NEXUS_PlatformSettings* settings);
NEXUS_Error NEXUS_Platform_Init_tagged(const NEXUS_PlatformSettings* settings);
void NEXUS_Platform_Uninit(void);
void NEXUS_Platform_GetConfiguration(NEXUS_PlatformConfiguration* config);

void NEXUS_Memory_GetDefaultAllocationSettings(NEXUS_MemoryAllocationSettings* settings);
// Zero-filled platform memory, counted against heap 0.
NEXUS_Error NEXUS_Memory_Allocate(size_t size, const NEXUS_MemoryAllocationSettings* settings,
                                  void** memory);
void NEXUS_Memory_Free(void* memory);
NEXUS_Error NEXUS_Heap_GetStatus(NEXUS_HeapHandle heap, NEXUS_MemoryStatus* status);

// Chip registers: a register file with defaults; offsets must be 4-aligned and inside the
// register space.
NEXUS_Error NEXUS_Platform_ReadRegister(uint32_t offset, uint32_t* value);
NEXUS_Error NEXUS_Platform_WriteRegister(uint32_t offset, uint32_t value);

// --- host stand-in controls, for tests ---
// Heap 0 size in bytes (default 384 MB).
void plat_memory_set_heap_size(unsigned bytes);
// Allocations fail (return NEXUS_OUT_OF_DEVICE_MEMORY) while this is on.
void plat_memory_set_fail(bool fail);
// Freed blocks of 64 KB and more are kept and handed out again (zeroed), as the board's heap
// region is; on by default, off in the sanitizer build so that a use after free is caught.
void plat_memory_keep_freed(bool keep);
// Register space end (exclusive) of the stand-in.
constexpr uint32_t PLAT_REGISTER_SPACE = 0x01000000u;
void plat_registers_reset();
// Every register write since start (or the last reset), in order.
struct PlatRegisterWrite {
    uint32_t offset, value;
};
std::vector<PlatRegisterWrite> plat_registers_writes();
