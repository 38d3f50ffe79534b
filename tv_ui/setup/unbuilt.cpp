// The setup pages of later work: each page family's keys, openers and text entries log once and
// do nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/unbuilt.h"
#include "library/record/roman_word.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"


