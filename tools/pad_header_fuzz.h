// One run of the pad file service over fuzz input: the input is what one client sends on its
// connection before closing its side (at most 64 KiB are taken), served as the service thread
// serves a connection, in a data directory holding a song list, the setup password, the Wi-Fi
// files, a settings file, a file of the pads' folder and a second name of the password's file
// there. Whatever the request, no file but those of the pads' folder may change, no secret may be
// sent and none copied into the folder; otherwise the run aborts. The machine root must be set (plat_set_root) and
// the prepare step run once. Shared by the fuzz target and the test that replays its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

int pad_header_fuzz_prepare();
// The bytes the client received.
int pad_header_fuzz_one(const uint8_t* data, size_t size);
// A read of the song list from byte 4: the seed.
std::string pad_header_fuzz_seed();
