// Timing an operation against its floor in turn, so that both meet the same load of a shared
// host: medians in microseconds and their ratio as the benchmark's counters.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Microseconds of one call of work.
template <typename Work>
inline double micros(Work work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Each operation and the floor taken in turn, so that both meet the same load of a shared host;
// counters: the medians (us) and each operation's median over the floor's. reset, when given,
// runs untimed before each timed call, so that no call pays for what the one before it left
// (a file's pages still to be written, say, or the files an operation edits laid down anew).
inline void in_turn(benchmark::State& state, void (*floor)(), const std::vector<std::pair<const char*, void (*)()>>& ops,
                    void (*reset)() = nullptr) {
    std::vector<double> floor_us;
    std::vector<std::vector<double>> op_us(ops.size());
    const auto timed = [&](void (*work)()) {
        if (reset != nullptr) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        return micros(work);
    };
    for (auto _ : state) {
        floor_us.push_back(timed(floor));
        for (size_t k = 0; k < ops.size(); k++) op_us[k].push_back(timed(ops[k].second));
    }
    const double f = median(floor_us);
    state.counters["floor_us"] = f;
    for (size_t k = 0; k < ops.size(); k++) {
        const double m = median(op_us[k]);
        state.counters[std::string(ops[k].first) + "_us"] = m;
        state.counters[std::string(ops[k].first) + "_x"] = m / f;
    }
}
