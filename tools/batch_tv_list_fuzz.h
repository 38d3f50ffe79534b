// Runs of the TV batch tools' two list readers over fuzz input, as the batch add and the batch
// delete read a list from a USB disk. The input's first byte picks the list's name (its low bit:
// the five- or the eight-digit list), the rest is the list file, written to "/mnt/net2/usb/".
// - add: ReadADDSongTxt, then every record read through the checks the add makes of it (its
//   number, the line end put over a record's last two bytes when it is filed, its place in the
//   store, an eight-digit record narrowed);
// - delete: the deletion list's group reader over a stand-in catalogue of a few numbers, with
//   stand-in deletions that check what it hands out.
// A broken promise aborts. The machine root must be set (plat_set_root). Shared by the fuzz
// targets and the tests that replay their corpora.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes the list's folder.
int batch_tv_list_fuzz_prepare();
// Records read.
int batch_tv_add_fuzz_one(const uint8_t* data, size_t size);
// Numbers handed out for deletion.
int batch_tv_del_fuzz_one(const uint8_t* data, size_t size);

// An eight-digit add list: a good record, a number with a slash, another good record, a short tail.
std::string batch_tv_add_fuzz_seed();
// An eight-digit deletion list: catalogue numbers, one twice, one unknown, an LF-only line.
std::string batch_tv_del_fuzz_seed();
