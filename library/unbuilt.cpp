// Disc and USB media services that are not built yet: each logs once and returns a neutral result.
#include <cstdio>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "core/drives/drives.h"
#include "core/setup.h"
#include "core/unbuilt.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/disc.h"
#include "library/record/roman_word.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"


