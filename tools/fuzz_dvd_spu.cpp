// Fuzz target of the DVD subtitle pack parser and unit decoder, built with AFL++'s GCC plugin.
#include "tools/dvd_spu_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, dvd_spu_fuzz_seed, dvd_spu_fuzz_prepare, dvd_spu_fuzz_one, "units");
}
