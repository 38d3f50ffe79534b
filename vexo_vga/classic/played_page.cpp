// The songs played so far, a list page of the category family reached from the queue page.
// Main thread.
#include <cstdio>

#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/list_family.h"
#include "vexo_vga/classic/queue_pages.h"

namespace {
constexpr int kPlayedList = 11, kTitleRow = 55;
const category_list::Page kPlayed{Vexo_VGA_Init_Played,  Vexo_VGA_Proc_Played, Vexo_VGA_Proc_Played_Mouse,
                                  Vexo_VGA_Init_Inquery, kTitleRow,            kPlayedList};
}  // namespace

void Vexo_VGA_Init_Played(int entry) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    category_list::enter(kPlayed, entry, true);
}

void Vexo_VGA_Proc_Played(void) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    category_list::action(kPlayedList);
}

void Vexo_VGA_Proc_Played_Mouse(void) { find_pages::song_list_hit(); }
