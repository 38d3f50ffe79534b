// Fuzz target of the pad file service's requests, built with AFL++.
#include "tools/pad_header_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, pad_header_fuzz_seed, pad_header_fuzz_prepare, pad_header_fuzz_one,
                            "bytes received");
}
