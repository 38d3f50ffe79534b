// The favourites store: one list of songs per member number, kept in two files per member
// ("love<no>.txt" with 65-byte records of five-digit songs, "love<no>_8.txt" with whole 68-byte
// records). The TV favourites, the classic and the 3-D pages all work on the one list loaded
// here. Main thread only.
#pragma once
#include "core/setup.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vga_pages.h"  // g_Register_Number: the member whose list is loaded

// A member number that may name files: 1 to 11 ASCII digits. Anything else never becomes a
// path.
bool favourites_member_valid(const char* no);
// The member numbers a guest logs in with, on the TV, both touch skins and the tablets: 5 to 11
// ASCII digits, the text ending at a NUL or after max bytes.
constexpr size_t kMemberDigitsMin = 5, kMemberDigitsMax = 11;
bool favourites_member_accepted(const char* text, size_t max);
// Loads member no's favourites into VGA_Collection_Song_List, replacing what was there; an
// unknown member or an invalid number gives an empty list.
void Vexo_VGA_Make_Collection_List(const char* no);
// Writes the list to member no's two files, each replaced whole, and syncs: true when both hold
// it. When either file cannot be made or written, neither is touched (the failure logged here,
// once, as the error). An invalid number writes nothing.
[[nodiscard]] bool Vexo_VGA_Collection_Save(const char* no);

// The favourites the lists offer to order: the entries whose song the catalogue holds (local or
// in the cloud). A song deleted from the library stays in the member's files, so it comes back
// when it is recorded again or its drive is plugged again, but no list shows it meanwhile.
// offered[k] tells for entry k; returns how many entries are offered.
int favourites_offered(bool (&offered)[COLLECTION_MAX]);

// Unsaved: the list could not be saved, and the change was taken back (the list as its files).
enum class FavouriteAdd { Added, Full, Present, Unsaved };
// Appends a song unless the list is full or holds its number, and saves the list for
// g_Register_Number.
[[nodiscard]] FavouriteAdd favourites_add(const SONGDATA& rec);
enum class FavouriteRemove { Removed, NotListed, Unsaved };
// Removes entry index, closes the gap, clears the record behind the last one and saves the list
// for g_Register_Number.
[[nodiscard]] FavouriteRemove favourites_remove(int index);

// ---- a favourites page over a list that changes under it ----
// The TV, the song lists and the pages of both skins all edit the one list: a page's rows may
// show a list that another screen changed since. Every change of the list (loaded, added,
// removed) is counted; the favourites list a page shows (VGA_Make_SongList, type 12) keeps the
// count it was built at and the song number of each of its positions.
uint32_t favourites_changes(void);
// The shown list was built now: its positions' songs and the change count are kept.
void favourites_rows_built(void);
// Whether the favourites changed since the shown list was built.
bool favourites_rows_stale(void);
// Held by a page around the rebuild that follows a change made elsewhere (the main loop saw it
// before any tap): while it lives, the positions whose song the rebuild changed are stamped, and
// a tap on one within PLAY_LIST_ROW_SETTLE_MS is no edit, as on the ordered-songs page: the
// finger was aimed at what the row showed before.
class FavouritesFollow {
public:
    FavouritesFollow();
    ~FavouritesFollow();
    FavouritesFollow(const FavouritesFollow&) = delete;
    FavouritesFollow& operator=(const FavouritesFollow&) = delete;
};
// A followed rebuild showed another page (the page shown is gone): every row changed under the
// guest's eyes.
void favourites_rows_all_moved(void);
// The list position a tap on position pos acts on. With the list unchanged, pos itself (-1 when
// its song changed under the guest's eyes a moment ago). Changed:
// rebuild (the page's own rebuilding and repaint from the list) runs first, and the position is
// where the song that pos showed stands now, or -1 when it has left the list (or pos showed
// none): a tap acts on the song the row showed, never on whatever now sits at its index.
int favourites_tap_position(int pos, void (*rebuild)(void));
