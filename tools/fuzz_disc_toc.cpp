// Fuzz target of the track table of a disc (a table of contents the drive serves), built with AFL++'s GCC plugin (afl-g++-fast).
#include "tools/disc_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, disc_toc_fuzz_seed, disc_toc_fuzz_prepare,
                            disc_toc_fuzz_one, "entries");
}
