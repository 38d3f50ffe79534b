// Fuzz target of a cloud JSON call's reply path, built with AFL++'s GCC plugin (afl-g++-fast).
//   fuzz-cloud-reply --seed FILE    writes the seed
//   fuzz-cloud-reply FILE...        runs saved inputs (a crash, say)
//   fuzz-cloud-reply                under afl-fuzz: its inputs; else one input on stdin
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/cloud_reply_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif

namespace {
std::vector<uint8_t> read_all(FILE* f) {
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    return bytes;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--seed") == 0) {
        const std::string seed = cloud_reply_fuzz_seed();
        FILE* f = fopen(argv[2], "wb");
        return f && fwrite(seed.data(), 1, seed.size(), f) == seed.size() && fclose(f) == 0 ? 0 : 1;
    }
    if (argc < 2) {
#ifdef __AFL_FUZZ_TESTCASE_LEN
        __AFL_INIT();
        const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
        while (__AFL_LOOP(100000)) cloud_reply_fuzz_one(buf, (size_t)__AFL_FUZZ_TESTCASE_LEN);
#else
        const std::vector<uint8_t> in = read_all(stdin);
        printf("%zu bytes of reply\n", cloud_reply_fuzz_one(in.data(), in.size()));
#endif
        return 0;
    }
    for (int i = 1; i < argc; i++) {
        FILE* f = fopen(argv[i], "rb");
        if (f == nullptr) continue;
        const std::vector<uint8_t> in = read_all(f);
        fclose(f);
        printf("%s: %zu bytes of reply\n", argv[i], cloud_reply_fuzz_one(in.data(), in.size()));
    }
    return 0;
}
