// Fuzz target of the extension cut from a song's URL, built with AFL++ (tools/fuzz-song-extension).
#include "tools/download_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif
#include "tools/fuzz_rooted_main.h"

int main(int argc, char** argv) {
    return fuzz_rooted_main(argc, argv, song_extension_fuzz_seed, download_fuzz_prepare, song_extension_fuzz_one, "extensions kept");
}
