// Fuzz target of the tablet service's passes and request handling, built with AFL++'s GCC plugin (afl-g++-fast).
#include "tools/palm_request_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, palm_request_fuzz_seed, palm_request_fuzz_prepare, palm_request_fuzz_one,
                            "datagrams served");
}
