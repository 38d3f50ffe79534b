// Fuzz target of the cloud sheet's split, built with AFL++ (tools/fuzz-cloud-sheet).
//   fuzz-cloud-sheet --seed FILE    writes the seed
//   fuzz-cloud-sheet FILE...        runs saved inputs (a crash, say)
//   fuzz-cloud-sheet                under afl-fuzz: its inputs; else one input on stdin
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>  // read(), which the fuzzer's input macro uses

#include "tools/cloud_sheet_fuzz.h"
#include "tools/fuzz_input.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--seed") == 0) return fuzz_write_seed(argv[2], cloud_sheet_fuzz_seed());
    if (argc < 2) {
#ifdef __AFL_FUZZ_TESTCASE_LEN
        __AFL_INIT();
        const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
        while (__AFL_LOOP(100000)) cloud_sheet_fuzz_one(buf, (size_t)__AFL_FUZZ_TESTCASE_LEN);
#else
        const std::vector<uint8_t> in = fuzz_read_all(stdin);
        printf("%zu records\n", cloud_sheet_fuzz_one(in.data(), in.size()));
#endif
        return 0;
    }
    fuzz_replay(argc, argv, 1, [](const char* path, const std::vector<uint8_t>& in) {
        printf("%s: %zu records\n", path, cloud_sheet_fuzz_one(in.data(), in.size()));
    });
    return 0;
}
