// One run of the WeChat relay client over fuzz input: the input is one read from the relay (at
// most WECHAT_RECV_SIZE bytes are taken, as the socket read would), handled as the client thread
// does, then the edits and keys it asked for carried out as the main loop does, on a quiet
// machine with a small catalogue and an ordered list. The list and the queue must stay whole;
// otherwise the run aborts. The machine root must be set (plat_set_root) and the prepare step
// run once. Shared by the fuzz target and the test that replays its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

int relay_frame_fuzz_prepare();
// Drops what the prepare step made for the marquee (a test's end; the fuzz target keeps it).
void relay_frame_fuzz_finish();
// The send state the frame asked for (0: none).
int relay_frame_fuzz_one(const uint8_t* data, size_t size);
// A priority order of one song: the seed.
std::string relay_frame_fuzz_seed();
