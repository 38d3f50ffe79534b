// One run of the tablet service's request handling over fuzz input: the input is one datagram
// (at most 1024 bytes are taken, as the socket would), handed to proc_data_palm from a loopback
// sender on a quiet machine with a small catalogue, an ordered list and a download queue. The
// list and the queue must stay whole (counts in bounds, the ring's ends consistent); otherwise
// the run aborts. The machine root must be set (plat_set_root) and the prepare step run once.
// Shared by the fuzz target and the tests that replay its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

int palm_request_fuzz_prepare();
// The reply's length (0: none).
int palm_request_fuzz_one(const uint8_t* data, size_t size);
// An order of two songs: the seed.
std::string palm_request_fuzz_seed();
