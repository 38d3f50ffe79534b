// Fuzz target of the pinyin dictionary's readers, built with AFL++'s GCC plugin (afl-g++-fast).
#include "tools/dictionary_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, dictionary_fuzz_seed, dictionary_fuzz_prepare, dictionary_fuzz_one,
                            "characters read");
}
