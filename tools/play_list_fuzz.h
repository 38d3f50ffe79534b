// What the fuzz targets of the ordering paths (the tablet service, the WeChat relay) share: a
// small catalogue, the ordered list and the download queue set to a known state before each
// input, and the check that they are whole after it (counts in bounds, the ring's ends
// consistent); a broken list aborts the run.
#pragma once

// Twenty local songs with their media on drive 1 and five cloud songs as the catalogue (once,
// after the root is prepared).
void play_list_fuzz_catalogue();
// A list of three songs across the ring's end and a queue of two, whatever the last input left.
void play_list_fuzz_reset();
void play_list_fuzz_check();
