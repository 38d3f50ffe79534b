// The random source: getrandom(2), or the values a test fixed.
#include "platform/host/plat_random.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/random.h>
#include <vector>

#include "platform/host/plat_fs.h"

namespace {
// Guarded by g_fixed_lock: written by tests, read by any drawing thread.
std::mutex g_fixed_lock;
std::vector<uint32_t> g_fixed;
size_t g_next_fixed;

bool next_fixed(uint32_t* out) {
    std::lock_guard<std::mutex> lock(g_fixed_lock);
    if (g_fixed.empty()) return false;
    *out = g_fixed[g_next_fixed++ % g_fixed.size()];
    return true;
}

uint32_t host_u32(void) {
    uint32_t v = 0;
    auto* p = reinterpret_cast<unsigned char*>(&v);
    size_t got = 0;
    while (got < sizeof v) {
        const ssize_t n = getrandom(p + got, sizeof v - got, 0);
        if (n > 0) got += (size_t)n;
    }
    return v;
}
}  // namespace

uint32_t plat_random_u32(void) {
    uint32_t v;
    return next_fixed(&v) ? v : host_u32();
}

int plat_random_below(int n) {
    if (n <= 1) return 0;
    uint32_t v;
    if (next_fixed(&v)) return (int)(v % (uint32_t)n);
    // Draws above the last whole multiple of n would favour the small results.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % (uint32_t)n;
    do v = host_u32();
    while (v >= limit);
    return (int)(v % (uint32_t)n);
}

void plat_random_fix(const uint32_t* values, size_t count) {
    std::lock_guard<std::mutex> lock(g_fixed_lock);
    g_fixed.assign(values, values + count);
    g_next_fixed = 0;
}

void plat_random_fix_from_root(void) {
    FILE* f = plat_fopen(PLAT_RANDOM_FIXED_FILE, "r");
    if (f == nullptr) return;
    std::vector<uint32_t> values;
    char word[32];
    while (values.size() < 1024 && fscanf(f, "%31s", word) == 1) values.push_back((uint32_t)strtoul(word, nullptr, 0));
    fclose(f);
    plat_random_fix(values.data(), values.size());
}
