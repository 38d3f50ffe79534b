// Fuzz target of a cloud JSON call's reply path, built with AFL++'s GCC plugin (afl-g++-fast).
//   fuzz-cloud-reply --seed FILE    writes the seed
//   fuzz-cloud-reply FILE...        runs saved inputs (a crash, say)
//   fuzz-cloud-reply                under afl-fuzz: its inputs; else one input on stdin
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>  // read(), which the fuzzer's input macro uses

#include "tools/cloud_reply_fuzz.h"
#include "tools/fuzz_input.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--seed") == 0) return fuzz_write_seed(argv[2], cloud_reply_fuzz_seed());
    if (argc < 2) {
#ifdef __AFL_FUZZ_TESTCASE_LEN
        __AFL_INIT();
        const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
        while (__AFL_LOOP(100000)) cloud_reply_fuzz_one(buf, (size_t)__AFL_FUZZ_TESTCASE_LEN);
#else
        const std::vector<uint8_t> in = fuzz_read_all(stdin);
        printf("%zu bytes of reply\n", cloud_reply_fuzz_one(in.data(), in.size()));
#endif
        return 0;
    }
    fuzz_replay(argc, argv, 1, [](const char* path, const std::vector<uint8_t>& in) {
        printf("%s: %zu bytes of reply\n", path, cloud_reply_fuzz_one(in.data(), in.size()));
    });
    return 0;
}
