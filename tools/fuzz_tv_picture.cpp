// Fuzz target of the TV picture viewers, built with AFL++'s GCC plugin (afl-g++-fast).
#include "tools/tv_picture_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, tv_picture_fuzz_seed, tv_picture_fuzz_prepare, tv_picture_fuzz_one, "shown");
}
