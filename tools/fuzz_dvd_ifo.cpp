// Fuzz target of the DVD title-set analysis (an IFO), built with AFL++'s GCC plugin (afl-g++-fast).
//   fuzz-dvd-ifo --seed FILE    writes the seed
//   fuzz-dvd-ifo FILE...        runs saved inputs (a crash, say)
//   fuzz-dvd-ifo                under afl-fuzz: its inputs; else one input on stdin
// The inputs go into a scratch machine root made before the fork server starts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>  // read(), which the fuzzer's input macro uses

#include "platform/host/plat_fs.h"
#include "tools/disc_fuzz.h"
#include "tools/fuzz_input.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--seed") == 0) return fuzz_write_seed(argv[2], dvd_ifo_fuzz_seed());
    char dir[] = "/tmp/kvod-fuzz-XXXXXX";
    if (mkdtemp(dir) == nullptr || plat_set_root(dir) != 0 || dvd_ifo_fuzz_prepare() != 0) {
        perror("machine root");
        return 1;
    }
    if (argc < 2) {
#ifdef __AFL_FUZZ_TESTCASE_LEN
        __AFL_INIT();
        const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
        while (__AFL_LOOP(10000)) dvd_ifo_fuzz_one(buf, (size_t)__AFL_FUZZ_TESTCASE_LEN);
#else
        const std::vector<uint8_t> in = fuzz_read_all(stdin);
        printf("%d cells\n", dvd_ifo_fuzz_one(in.data(), in.size()));
#endif
        return 0;
    }
    fuzz_replay(argc, argv, 1, [](const char* path, const std::vector<uint8_t>& in) {
        printf("%s: %d cells\n", path, dvd_ifo_fuzz_one(in.data(), in.size()));
    });
    return 0;
}
