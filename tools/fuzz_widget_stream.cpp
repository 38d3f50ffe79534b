// Fuzz target of the widget-stream readers, built with AFL++'s GCC plugin (afl-g++-fast).
//   fuzz-widget-stream --seed FILE    writes the seed stream
//   fuzz-widget-stream FILE...        runs saved inputs (a crash, say)
//   fuzz-widget-stream                under afl-fuzz: its inputs; else one input on stdin
// The touch screen's surfaces are made once in a scratch machine root before the fork server
// starts, so every input runs on a ready screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "platform/host/plat_fs.h"
#include "tools/fuzz_input.h"
#include "tools/widget_stream_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif

namespace {
void bring_up() {
    char dir[] = "/tmp/kvod-fuzz-XXXXXX";
    if (mkdtemp(dir) == nullptr || plat_set_root(dir) != 0) {
        perror("machine root");
        exit(1);
    }
    Create_Surface();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--seed") == 0) return fuzz_write_seed(argv[2], widget_stream_fuzz_seed());
    bring_up();
    if (argc < 2) {
#ifdef __AFL_FUZZ_TESTCASE_LEN
        // Under afl-fuzz: inputs come through shared memory, many per process.
        __AFL_INIT();
        const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
        while (__AFL_LOOP(10000)) widget_stream_fuzz_one(buf, (size_t)__AFL_FUZZ_TESTCASE_LEN);
#else
        const std::vector<uint8_t> in = fuzz_read_all(stdin);
        printf("%d widgets read\n", widget_stream_fuzz_one(in.data(), in.size()));
#endif
        return 0;
    }
    // Replaying saved inputs, for instance a crash.
    fuzz_replay(argc, argv, 1, [](const char* path, const std::vector<uint8_t>& in) {
        printf("%s: %d widgets read\n", path, widget_stream_fuzz_one(in.data(), in.size()));
    });
    return 0;
}
