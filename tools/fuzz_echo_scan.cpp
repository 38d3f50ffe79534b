// Fuzz target of the address-echo reply scan, built with AFL++ (tools/fuzz-echo-scan).
#include "tools/download_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, echo_scan_fuzz_seed, download_fuzz_prepare, echo_scan_fuzz_one, "addresses found");
}
