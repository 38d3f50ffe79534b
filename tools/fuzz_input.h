// Inputs of the fuzz targets when they run outside afl-fuzz: one input whole from a stream, or
// the saved inputs named on the command line (a crash, say), one after the other.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<uint8_t> fuzz_read_all(FILE* f) {
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    return bytes;
}

// Writes a seed: the exit status of "--seed FILE".
inline int fuzz_write_seed(const char* path, const std::string& seed) {
    FILE* f = fopen(path, "wb");
    return f && fwrite(seed.data(), 1, seed.size(), f) == seed.size() && fclose(f) == 0 ? 0 : 1;
}

// Calls run(path, bytes) for every readable file of argv[first..].
template <typename Run>
void fuzz_replay(int argc, char** argv, int first, Run run) {
    for (int i = first; i < argc; i++) {
        FILE* f = fopen(argv[i], "rb");
        if (f == nullptr) continue;
        const std::vector<uint8_t> in = fuzz_read_all(f);
        fclose(f);
        run(argv[i], in);
    }
}

// A promise of the code under test that the input broke: the run ends as a crash, which the
// fuzzer keeps.
inline void must(bool promise, const char* what) {
    if (promise) return;
    fprintf(stderr, "broken: %s\n", what);
    abort();
}

// The first n bytes at p are decimal digits.
inline bool digits(const char* p, int n) {
    for (int i = 0; i < n; i++)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}
