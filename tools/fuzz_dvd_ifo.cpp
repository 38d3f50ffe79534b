// Fuzz target of the DVD title-set analysis (an IFO), built with AFL++'s GCC plugin (afl-g++-fast).
#include "tools/disc_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, dvd_ifo_fuzz_seed, dvd_ifo_fuzz_prepare, dvd_ifo_fuzz_one, "cells");
}
