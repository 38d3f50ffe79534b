// The built-in layouts of the four list panels: row 0 the panel on the screen, the other rows
// relative to its corner (the handwriting pad, row 13, on the screen). The packs hold only the
// pictures of the first `rows` rows, in order.
#pragma once

// x, y, w, h (also read by the skin generator, which draws the panels at these places).
struct LayoutRect {
    int x, y, w, h;
};

struct SearchLayout {
    const char* pack;  // "newpinyin", ...
    int rows;          // pictures (search.cur_total)
    int line_x, line_y;  // the input line's corner (search.select_c)
    int count;           // rectangles in rect
    LayoutRect rect[30];
};

// The layout of method 0 (pinyin initials), 1 (word count), 2 (handwriting) or 3 (strokes).
const SearchLayout& search_layout(int method);
