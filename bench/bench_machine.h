// What the catalogue benchmarks share: a machine root generated once in a child process (so the
// generator's memory stays out of the figures) and the catalogue tables in platform memory.
#pragma once
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/setup.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "tools/catalogue_gen.h"

inline void* bench_platform_block(size_t bytes) {
    NEXUS_MemoryAllocationSettings settings;
    NEXUS_Memory_GetDefaultAllocationSettings(&settings);
    void* p = nullptr;
    NEXUS_Memory_Allocate(bytes, &settings, &p);
    return p;
}

// A new machine root under parent with the catalogue of shape, set as the process's root; then
// the manual clock and the song, chart and singer tables as start-up allocates them.
inline std::string bench_make_machine(const char* parent, const CatalogueShape& shape) {
    std::string tmpl = std::string(parent) + "/kvod-bench-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) abort();
    plat_set_root(tmpl.c_str());
    plat_prepare_root();
    pid_t child = fork();
    if (child == 0) {
        make_catalogue(shape);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (status != 0) abort();
    // The generated files written out before anything is timed: a machine's catalogue was
    // written long before it is loaded, and the load's own sync would otherwise write out the
    // whole generated catalogue (tens of megabytes) on a disk.
    const int dir = open(tmpl.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        syncfs(dir);
        close(dir);
    }
    plat_clock_set_manual(true);  // a load's wait for a second drive costs nothing
    g_SongData = (SONGDATA*)bench_platform_block((size_t)SONG_TABLE_ROWS * sizeof(SONGDATA));
    g_SongData_For_Top_Or_Other = (SONGDATA*)bench_platform_block((size_t)TOP_TABLE_ROWS * sizeof(SONGDATA));
    g_SingerData = (SINGERDATA*)bench_platform_block((size_t)SINGER_TABLE_ROWS * sizeof(SINGERDATA));
    return tmpl;
}

// The generated root, removed with everything in it at the end of the process.
struct BenchRoot {
    std::string dir;
    ~BenchRoot() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
