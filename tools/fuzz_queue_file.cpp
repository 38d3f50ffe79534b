// Fuzz target of the download queue file's loader, built with AFL++ (tools/fuzz-queue-file).
#include "tools/download_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, queue_file_fuzz_seed, download_fuzz_prepare, queue_file_fuzz_one, "records loaded");
}
