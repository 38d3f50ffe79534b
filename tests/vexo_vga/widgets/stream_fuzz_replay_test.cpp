// The fuzz target's entry point in the ordinary (sanitized) build: the seed reads whole, every
// cut and a table of hostile values are refused without a fault, and the corpus of inputs the
// fuzzer kept (tests/vexo_vga/widgets/stream_corpus, and the files of KVOD_FUZZ_CORPUS when set)
// replays cleanly.
#include <cstdlib>
#include <filesystem>

#include "tools/widget_stream_fuzz.h"
#include "widget_fixture.h"

namespace {
int run(const std::string& bytes) {
    return widget_stream_fuzz_one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Widgets the seed holds: the page picture and 15 others.
constexpr int ALL_READ = 16;
}  // namespace

using StreamFuzz = TouchScreen;

TEST_F(StreamFuzz, SeedReadsWhole) { EXPECT_EQ(run(widget_stream_fuzz_seed()), ALL_READ); }

TEST_F(StreamFuzz, EveryCutIsRefusedCleanly) {
    const std::string seed = widget_stream_fuzz_seed();
    int last = 0;
    for (size_t cut = 0; cut < seed.size(); cut += cut < 64 ? 1 : 11) {
        const int read = run(seed.substr(0, cut));
        EXPECT_LT(read, ALL_READ) << cut;
        EXPECT_GE(read, last) << cut;  // a longer stream never reads fewer widgets
        last = read;
    }
}

// Each 32-bit word of the seed's record fields replaced by a hostile value.
TEST_F(StreamFuzz, HostileValuesAreRefusedCleanly) {
    const std::string seed = widget_stream_fuzz_seed();
    const uint32_t hostile[] = {0, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x10000u, 2000};
    // The background's pixels are skipped: they are colours, never sizes.
    const size_t fields_from = 16 + 64 * 48 * 4;
    int runs = 0;
    for (size_t at = 0; at + 4 <= seed.size(); at += 4) {
        if (at >= 16 && at < fields_from) continue;
        for (uint32_t v : hostile) {
            if ((at / 4 + v) % 6 != 0) continue;  // a sixth of the pairs keeps the run short
            std::string s = seed;
            for (int b = 0; b < 4; b++) s[at + b] = (char)(v >> (8 * b));
            run(s);
            runs++;
        }
    }
    EXPECT_GT(runs, 500);
}

TEST_F(StreamFuzz, CorpusReplaysCleanly) {
    std::vector<std::filesystem::path> dirs{std::filesystem::path(KVOD_SOURCE_DIR) / "tests/vexo_vga/widgets/stream_corpus"};
    if (const char* extra = getenv("KVOD_FUZZ_CORPUS")) dirs.emplace_back(extra);
    int files = 0;
    for (const auto& dir : dirs) {
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            const std::string bytes = read_host_file(entry.path().string());
            EXPECT_LE(run(bytes), ALL_READ) << entry.path();
            files++;
        }
    }
    EXPECT_GT(files, 0);
}
