// Benchmarks paint with the generated skin (tools/make-skin, the build's test-skin), never with
// pictures that are missing: a painter that cannot open its picture blends an empty one, and its
// time means nothing. bench_missing_files() ends the program at the first file any open since
// the start failed to find.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/plat_fs.h"
#include "support/test_root.h"

// The generated classic and 3-D skins as "/mnt/vod_tolm/vexo" of the root at host path root_dir.
inline void bench_place_skin(const std::string& root_dir) {
    place_build_tree(KVOD_TEST_SKIN, root_dir + "/mnt/vod_tolm/vexo");
}

// Fails the benchmark program when a file it opened was missing (call after set-up and after
// each timed loop).
inline void bench_missing_files(const char* where) {
    if (plat_fs_missing_count() == 0) return;
    fprintf(stderr, "%s: %u files missing, the last %s: the benchmark would time empty pictures\n", where,
            plat_fs_missing_count(), plat_fs_last_missing().c_str());
    exit(1);
}
