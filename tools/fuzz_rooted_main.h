// The main of a fuzz target whose inputs go into a scratch machine root, made before the fork
// server starts. Include it after __AFL_FUZZ_INIT() (the loop below uses what that defines).
//   TARGET --seed FILE    writes the seed
//   TARGET FILE...        runs saved inputs (a crash, say)
//   TARGET                under afl-fuzz: its inputs; else one input on stdin
// one(bytes, size) fuzzes one input and gives a count, printed with what it counts.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>  // read(), which the fuzzer's input macro uses

#include "platform/host/plat_fs.h"
#include "tools/fuzz_input.h"

template <typename One>
int fuzz_rooted_main(int argc, char** argv, std::string (*seed)(void), int (*prepare)(void), One one,
                     const char* counted) {
    if (argc == 3 && strcmp(argv[1], "--seed") == 0) return fuzz_write_seed(argv[2], seed());
    char dir[] = "/tmp/kvod-fuzz-XXXXXX";
    if (mkdtemp(dir) == nullptr || plat_set_root(dir) != 0 || prepare() != 0) {
        perror("machine root");
        return 1;
    }
    if (argc < 2) {
#ifdef __AFL_FUZZ_TESTCASE_LEN
        __AFL_INIT();
        const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
        while (__AFL_LOOP(10000)) one(buf, (size_t)__AFL_FUZZ_TESTCASE_LEN);
#else
        const std::vector<uint8_t> in = fuzz_read_all(stdin);
        printf("%d %s\n", one(in.data(), in.size()), counted);
#endif
        return 0;
    }
    fuzz_replay(argc, argv, 1, [&](const char* path, const std::vector<uint8_t>& in) {
        printf("%s: %d %s\n", path, one(in.data(), in.size()), counted);
    });
    return 0;
}
