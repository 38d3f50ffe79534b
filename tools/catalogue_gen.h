// Generates song catalogues for tests and benchmarks: the list files of the data directory and
// of the song drives in their exact record widths, the singer files, the cloud-only list, the
// server's new-song list, a stroke dictionary and the partition and mount tables that make the
// drives appear. Names are plausible GBK text (common Chinese characters converted with iconv,
// Latin names for the English and Korean songs). Files go under the current machine root.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/song_data.h"

struct CatalogueShape {
    unsigned seed = 1;
    int data_songs = 100;            // songs in the data directory's two lists
    std::vector<int> drive_songs;    // songs on drive 2, drive 3, ... (drive 1 holds no lists)
    int five_digit_percent = 30;     // share of songs with five-digit numbers (the short lists)
    int cloud_songs = 0;             // cloud-only songs ("song_vexo_diff_app.txt")
    int server_new_songs = 0;        // "newsong_server.txt": cloud songs the server calls new
    bool cloud_lists_only = false;   // only the two cloud lists (a root whose catalogue stays)
    int singers = 20;                // singers of the data directory's singer file
    std::vector<int> drive_singers;  // singers in the singer files of drive 2, 3, ...
    int song_only_singers = 0;       // singers that only songs name (no singer file has them)
    bool stroke_dictionary = true;   // "/mnt/vod_tolm/font/sdic.dat"
    // New songs of each drive with songs: up to this many of its eight-digit songs in
    // "NewAddSong_8.txt" and of its five-digit songs in "NewAddSong.txt"; the first new song of
    // the first such drive is listed as new on the next one too.
    int drive_new_songs = 0;
};

struct GeneratedCatalogue {
    // Names of the singer files (GBK, ten bytes, blank-padded): the data directory's, then
    // drive 2's and so on, each in file order.
    std::vector<std::string> singers;
    int local_songs = 0;               // songs written to local lists (all numbers distinct)
    int cloud_songs = 0;
    std::vector<std::string> files;    // machine paths written
    struct Lists {
        std::string dir;                // a list directory written ("/mnt/net2/vod_tolm")
        int songs;
    };
    std::vector<Lists> lists;
    // Drive 1's list directory is the data directory under a second name (the link a started
    // machine makes): its lists were not written again.
    bool drive1_is_data_dir = false;
};

// Writes the catalogue under the machine root; returns what it wrote. Throws std::runtime_error
// when a file cannot be written or iconv has no GBK.
GeneratedCatalogue make_catalogue(const CatalogueShape& shape);

// The byte the generated dictionary holds for a GBK code: the class 1 to 5 of the character's
// first stroke, 0 for a character the stroke dictionary lacks (tools/stroke_classes.h).
int generated_strokes(uint16_t gbk_code);

// The stroke dictionary's bytes: one count a GBK code from 0x8140 to 0xFEFE.
std::string generated_stroke_dictionary();

// UTF-8 text as GBK bytes (iconv); throws when it cannot be converted.
std::string to_gbk(const std::string& utf8);
// The same in another of iconv's codes ("CP949" for the Korean song names).
std::string to_charset(const std::string& utf8, const char* code);

// A machine path's directories (mkdir -p under the root), and a whole file written there;
// the writer throws std::runtime_error when the file cannot be written.
void make_machine_dirs(const std::string& path);
void write_machine_file(const std::string& path, const std::string& bytes);

// A song in the eight-digit lists' 173-byte form: the same fields, the wider ones blank-padded.
SONGDATA_8 widen_song(const SONGDATA& s);
