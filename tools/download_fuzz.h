// Runs of the download thread's three readers of outside input over fuzz input, each checking
// what it gives back (a failed check aborts): the address-echo reply scan, the queue-file loader
// and the extension cut from a song's URL. Shared by the fuzz targets and the tests that replay
// their corpora.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The echo scan of one reply line (the input, cut at the reply buffer's size): 1 when an address
// was found.
int echo_scan_fuzz_one(const uint8_t* data, size_t size);
std::string echo_scan_fuzz_seed();

// The queue file (the input, written whole) loaded into the table: the records loaded. Needs a
// machine root (download_fuzz_prepare).
int queue_file_fuzz_one(const uint8_t* data, size_t size);
std::string queue_file_fuzz_seed();

// The extension cut from a URL (the input, up to its first NUL): 1 when one was kept.
int song_extension_fuzz_one(const uint8_t* data, size_t size);
std::string song_extension_fuzz_seed();

// Prepares the machine root that the queue file goes into: 0 when done.
int download_fuzz_prepare();
