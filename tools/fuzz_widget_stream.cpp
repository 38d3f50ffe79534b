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
#include "tools/widget_stream_fuzz.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif

namespace {
std::vector<uint8_t> read_all(FILE* f) {
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    return bytes;
}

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
    if (argc == 3 && strcmp(argv[1], "--seed") == 0) {
        const std::string seed = widget_stream_fuzz_seed();
        FILE* f = fopen(argv[2], "wb");
        return f && fwrite(seed.data(), 1, seed.size(), f) == seed.size() && fclose(f) == 0 ? 0 : 1;
    }
    bring_up();
    if (argc < 2) {
#ifdef __AFL_FUZZ_TESTCASE_LEN
        // Under afl-fuzz: inputs come through shared memory, many per process.
        __AFL_INIT();
        const unsigned char* buf = __AFL_FUZZ_TESTCASE_BUF;
        while (__AFL_LOOP(10000)) widget_stream_fuzz_one(buf, (size_t)__AFL_FUZZ_TESTCASE_LEN);
#else
        const std::vector<uint8_t> in = read_all(stdin);
        printf("%d widgets read\n", widget_stream_fuzz_one(in.data(), in.size()));
#endif
        return 0;
    }
    // Replaying saved inputs, for instance a crash.
    for (int i = 1; i < argc; i++) {
        FILE* f = fopen(argv[i], "rb");
        if (f == nullptr) continue;
        const std::vector<uint8_t> in = read_all(f);
        fclose(f);
        printf("%s: %d widgets read\n", argv[i], widget_stream_fuzz_one(in.data(), in.size()));
    }
    return 0;
}
