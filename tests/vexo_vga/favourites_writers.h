// The TV's favourites list as the screen that changes the favourites under a touch favourites
// page: the TV deletes one favourite while the touch page shows the list as it was, then the
// guest taps the remove button of a row drawn before.
#pragma once
#include <string>
#include <vector>

#include "support/manual_clock.h"
#include "tv_ui/menus/tv_favourites.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/classic/favourites_store.h"

namespace favourites_writers {
struct Case {
    const char* what;
    int removed;  // the entry the TV deletes
    int tapped;   // the entry whose row the guest taps (its list position when drawn)
};
// Thirteen favourites; the pages show nine rows (classic) or six (3-D).
constexpr int kFavourites = 13;
inline constexpr Case kCases[] = {
    {"the next song, same page", 1, 2},
    {"the next song moves back onto the 3-D page before", 5, 6},
    {"the next song moves back onto the classic page before", 8, 9},
    {"a song before the one deleted", 4, 2},
    {"the song the TV deleted: nothing more goes", 3, 3},
    {"the last song, behind the one deleted", 11, 12},
};

inline std::vector<std::string> numbers() {
    std::vector<std::string> out;
    for (int k = 0; k < g_collection_song_count; k++) out.emplace_back(VGA_Collection_Song_List[k].SongNo, 8);
    return out;
}

// The TV's favourites list on the page of entry k, its delete key, then k's digit.
inline void tv_deletes(int k) {
    LovePage = k / 6;
    TVShow_MyLoveList(0);
    Proc_TVMyLoveList(85);
    Proc_TVMyLoveList((unsigned char)('1' + k % 6));
}

// The list the tap must leave: the TV's list without the song the row showed, if it is there.
inline std::vector<std::string> expected(const std::vector<std::string>& before, const Case& c) {
    std::vector<std::string> out;
    for (int k = 0; k < (int)before.size(); k++)
        if (k != c.removed && k != c.tapped) out.push_back(before[(size_t)k]);
    return out;
}
}  // namespace favourites_writers
