// One run of the tablet service over fuzz input: the input is a row of datagrams, each from one
// of four loopback senders, read into the service's backlog and served in its passes (each
// sender's share a pass, the rest waiting for the next) on a quiet machine with a small
// catalogue, an ordered list and a download queue; after the input the passes go on until
// nothing waits. A datagram is a control byte (bits 0-1 the sender, bit 7 set: a pass after it,
// bit 6 set: then the touch screen switches between the classic skin and the 3-D one),
// its length (16 bits, little-endian; at most 1024 bytes are taken, as the socket would) and its
// bytes; the last one takes what is left. Every command byte is handled, the scene commands
// (48..52) with the scene panel of the touch skin too. The list and the queue must stay whole
// (counts in bounds, the ring's ends consistent), a pass must serve no sender over its share
// and every datagram must be served or dropped; otherwise the run aborts. The machine root must be set (plat_set_root) and the prepare step run once.
// Shared by the fuzz target and the tests that replay its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

int palm_request_fuzz_prepare();
// The datagrams served.
int palm_request_fuzz_one(const uint8_t* data, size_t size);
// An order of two songs from one tablet and, in the same pass, a second tablet's question what
// the machine is: the seed.
std::string palm_request_fuzz_seed();
// One datagram of the input: from sender 0..3, the pass ending after it or not.
std::string palm_request_fuzz_datagram(int sender, bool pass_ends, const std::string& bytes);
