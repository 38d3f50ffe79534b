// One recognition of a ten-stroke character (flags 4583) against its floor measured in the same
// run: one plain pass of the 32-byte squared-difference distance to all 9513 prototypes (goal:
// within 3x, under 3 ms), and the allocations during recognition (goal: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench_in_turn.h"
#include "handwrite/HSEngine.h"
#include "handwrite/HSRecog.h"
#include "handwrite/handwrite_data.h"
#include "tools/handwrite/hand_synth.h"

// The replaced operator new and delete below pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};  // counted by the replaced operator new; any thread

constexpr int kCallerFlags = 4583;
constexpr uint16_t kTenStrokes = 0xD2BC;  // 家 (GBK BC D2)

std::vector<int16_t> writing() {
    HandStrokes strokes;
    if (!hand_character_strokes(KVOD_HANZI_WRITER_DATA, kTenStrokes, strokes) || strokes.size() != 10) abort();
    return hand_write(strokes, {1.0, 12345});
}

// The floor: the pattern distance of the writing's projection to every prototype, nothing kept.
int32_t floor_pass(const int32_t* f) {
    const uint8_t* head = pRecogPATTERN->templates;
    const uint8_t* rec = head + HS_PAT_GROUPS;
    int32_t best = PATTERN_MAX_DISTANCE;
    for (int g = 0; g < HS_GROUP_COUNT; g++)
        for (int c = hs_read32(head + HS_PAT_GROUP_COUNTS + 4 * g); c > 0; c--, rec += 35) {
            int32_t d = 0;
            for (int v = 0; v < 32; v++) d += g_iSquare[f[v] - rec[3 + v]];
            best = std::min(best, d);
        }
    return best;
}

int recognise(std::vector<int16_t>& w) {
    uint16_t codes[11];
    int32_t scores[11];
    HSStartCharRecogEngine(g_hand_lib_buffer, 1);
    const int n = HSCharRecognize(w.data(), codes, scores, kCallerFlags);
    HSEndCharRecogEngine();
    return n;
}

// The writing of the benchmark that takes plain functions; its thread only.
std::vector<int16_t> g_writing;
}  // namespace

void* operator new(size_t n) {
    g_allocations++;
    if (void* p = malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }

static void BM_RecogniseTenStrokes(benchmark::State& state) {
    std::vector<int16_t> w = writing();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations;
        benchmark::DoNotOptimize(recognise(w));
        allocations += g_allocations - before;
    }
    state.counters["allocations"] = (double)allocations;
}
BENCHMARK(BM_RecogniseTenStrokes)->Unit(benchmark::kMicrosecond);

static void BM_PrototypeFloor(benchmark::State& state) {
    std::vector<int16_t> w = writing();
    recognise(w);
    HSStartCharRecogEngine(g_hand_lib_buffer, 1);
    for (auto _ : state) benchmark::DoNotOptimize(floor_pass(reinterpret_cast<int32_t*>(g_pFeature)));
    HSEndCharRecogEngine();
}
BENCHMARK(BM_PrototypeFloor)->Unit(benchmark::kMicrosecond);

// Recognition and floor taken in turn (goal: within 3x; recognition under 3000 us).
static void BM_RecogniseAgainstFloor(benchmark::State& state) {
    g_writing = writing();
    recognise(g_writing);  // the floor measures the projection this leaves
    in_turn(state,
            [] {
                HSStartCharRecogEngine(g_hand_lib_buffer, 1);
                benchmark::DoNotOptimize(floor_pass(reinterpret_cast<int32_t*>(g_pFeature)));
                HSEndCharRecogEngine();
            },
            {{"recognise", [] { benchmark::DoNotOptimize(recognise(g_writing)); }}});
}
BENCHMARK(BM_RecogniseAgainstFloor)->Unit(benchmark::kMicrosecond)->Iterations(300);
