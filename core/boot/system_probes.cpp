/*
 * Small queries of the running system: the kernel's build date cut out of /proc/version, single
 * platform registers, and the fill of the first heap.
 */
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "platform/nexus_platform.h"
#include "platform/host/plat_fs.h"

// Returns 1 with text in pVersion; on -1 (no file), -2 (nothing read) or 0 (no marker or no room)
// pVersion is left untouched.
int GetKernelVersion(char* pVersion, int Length) {
    FILE* f = plat_fopen("/proc/version", "r");
    if (f == nullptr) return -1;
    char line[256];
    char* got = fgets(line, sizeof line, f);
    fclose(f);
    if (got == nullptr) return -2;
    const char* smp = strstr(line, "SMP ");
    if (smp == nullptr || Length <= 0) return 0;
    // Skip the marker and the weekday that follows it.
    const char* from = strlen(smp) > 8 ? smp + 8 : smp + strlen(smp);
    // "SMP Thu Jan  1 12:00:00 CST 2015" gives "Jan  1 12:00:00 CST 2015": 24 characters, so 25
    // bytes hold it with its NUL.
    snprintf(pVersion, (size_t)Length, "%s", from);
    char* cst = strstr(pVersion, "CST ");
    if (cst != nullptr) {
        // The year takes the place of the time-zone word.
        size_t tail = strnlen(cst + 4, 4);
        memmove(cst, cst + 4, tail);
        // Ending after at most four year characters also drops the line's newline.
        cst[tail] = '\0';
    }
    return 1;
}

// A failed read gives 0 too, the same as a register holding 0.
uint32_t Read_REG(unsigned int offset) {
    uint32_t value = 0;
    if (NEXUS_Platform_ReadRegister(offset, &value) != NEXUS_SUCCESS) return 0;
    return value;
}

void Write_REG(unsigned int offset, uint32_t value) { NEXUS_Platform_WriteRegister(offset, value); }

int Get_MemoryStatus(void) {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_MemoryStatus status{};
    NEXUS_Heap_GetStatus(config.heap[0], &status);
    // The shifts round down: 1572864 bytes print as 1536 KB and 1 MB.
    printf("memory: size = %d = %d KB = %d MB, free = %d = %d KB = %d MB\n", (int)status.size,
           (int)(status.size >> 10), (int)(status.size >> 20), (int)status.free,
           (int)(status.free >> 10), (int)(status.free >> 20));
    return (int)status.free;
}
