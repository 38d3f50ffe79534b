// Fuzz target of the TV batch delete's list reader, built with AFL++'s GCC plugin (afl-g++-fast).
#include "tools/batch_tv_list_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, batch_tv_del_fuzz_seed, batch_tv_list_fuzz_prepare, batch_tv_del_fuzz_one,
                            "numbers deleted");
}
