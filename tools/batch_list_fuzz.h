// One run of the batch lists' record reader over fuzz input, as the batch add and delete screens
// read a list: the input's first byte picks the list's name ("add_song.txt", "add_song_8.txt",
// "del_song.txt" or "del_song_8.txt"), the rest is the list file. Every whole record is read,
// its line end tested, its number taken; an add list's number looks for its media file beside
// the list and gives its place in the store, and an eight-digit add record is narrowed as it is
// recorded. A number or path that breaks the readers' promises aborts. The machine root must be
// set (plat_set_root); the list goes to "/mnt/net2/usb/". Shared by the fuzz target and the
// tests that replay its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes the folder of the list and a media file for the number 12345 in it.
int batch_list_fuzz_prepare();
// Records read whole.
int batch_list_fuzz_one(const uint8_t* data, size_t size);

// An eight-digit add list with a good record, a bad number and a short tail: the seed.
std::string batch_list_fuzz_seed();
