// One run of the cloud sheet's split into sorted-list chunks over fuzz input: the first byte
// chooses the chunk size (1 to 8 records), the rest is the sheet. The chunks are read back and
// checked (whole records, at most a chunk's rows, eight-digit numbers, none of the local songs),
// then removed; a failed check aborts. Shared by the fuzz target and the tests that replay it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Records written to the chunks. Makes its machine root on the first call when none is set.
size_t cloud_sheet_fuzz_one(const uint8_t* data, size_t size);

// A sheet of local, missing and misnumbered songs: the seed.
std::string cloud_sheet_fuzz_seed();
