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
