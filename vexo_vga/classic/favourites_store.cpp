// The favourites as the lists read them; the store that loads and saves them is built with the
// favourites pages.
#include "vexo_vga/classic/song_list.h"

SONGDATA VGA_Collection_Song_List[COLLECTION_MAX];  // main thread
int g_collection_song_count;
