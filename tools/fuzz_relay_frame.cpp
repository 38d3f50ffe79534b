// Fuzz target of the WeChat relay client's frame handling, built with AFL++.
#include "tools/relay_frame_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, relay_frame_fuzz_seed, relay_frame_fuzz_prepare, relay_frame_fuzz_one,
                            "send state");
}
