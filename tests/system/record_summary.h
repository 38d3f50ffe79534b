// The summary page a recording run ends on (the disc's, the stick's, the detail page's). Its log
// line "add_songcount = " is written as the page begins to be drawn; its rows come last, so a
// test looks at the page once they show.
#pragma once
#include "system/tv_picture.h"

// The first `rows` rows of the summary drawn: from y 176, 37 apart, each from x 75, a song entered
// in white and one not recorded in yellow, both edged in black on the page's pale panel.
inline bool record_summary_rows_drawn(const TvPicture& page, int rows) {
    const auto edge = [](uint32_t c) { return tv_channel(c, 16) < 0x20 && tv_channel(c, 8) < 0x20 && tv_channel(c, 0) < 0x20; };
    for (int r = 0; r < rows; r++)
        if (!page.has(75, 176 + 37 * r, 330, 208 + 37 * r, edge)) return false;
    return true;
}
