// One run of a cloud JSON call's reply path over fuzz input: the input is cut into chunks as the
// transfer delivers them (each chunk a length byte, then that many bytes), the chunks collected
// into the reply buffer, the text parsed and read into every kind of result record, each string
// read whole, the document released. Shared by the fuzz target and the tests that replay it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Bytes of the collected reply text.
size_t cloud_reply_fuzz_one(const uint8_t* data, size_t size);

// A reply of every member the records read, in chunks: the seed.
std::string cloud_reply_fuzz_seed();
