// The demo machine's catalogue: a few hundred songs that fill every list a guest can open (each
// language, word count, song category, dance and singer category, and the HD song type 'h'),
// Chinese, Latin and Korean names, singers of every category, a play log for the charts, new
// songs and one member's favourites. The songs' media files are hard links to a handful of clips, so the root stays
// small. Written under the current machine root (plat_set_root).
#pragma once
#include <string>
#include <vector>

struct DemoCatalogue {
    int songs = 0;                   // catalogue songs, the four fixed demo songs included
    std::vector<std::string> files;  // machine paths of the lists written
};

// The languages of the song records, each with at least one song.
inline constexpr char kDemoLanguages[] = "123456789ABE";
// The favourites' member number: five digits, the fewest a guest's log-in takes.
inline constexpr char kDemoMember[] = "88888";

// Writes the lists into "/mnt/vod_tolm" (the same lists on drive 1), the singer file, the play
// log of serial number sn, drive 1's new songs and the member's favourites, and links every
// song's media file to one of clips (host paths, taken in turn). The fixed demo songs (12001 to
// 12003 and 12345) are listed too; their own clips are the caller's. Throws std::runtime_error
// when a file or link cannot be made.
DemoCatalogue make_demo_catalogue(const std::string& sn, const std::vector<std::string>& clips);
