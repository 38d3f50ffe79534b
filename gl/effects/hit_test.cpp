// Which GL-drawn item lies under the pointer (main thread).
#include "gl/effects/effects.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// Looks up the current pointer position in a fixed table of screen boxes chosen by mode; the first
// box that holds the point wins. For the disks and main icons a box is only a place on the screen,
// and iocn_pos_index, the carousel's position, turns it into the item now shown there.
struct Box {
    int left, top, right, bottom;
};
// The edges do not count: x = 473 and x = 474 both fall between the first two hot cards.
bool inside(const Box& b, int x, int y) { return x > b.left && x < b.right && y > b.top && y < b.bottom; }
Box from_rect(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

int chart_disk(int x, int y) {
    static const Box kDisks[9] = {from_rect(475, 370, 340, 211), from_rect(759, 283, 289, 168),
                                  from_rect(237, 283, 289, 168), from_rect(966, 173, 212, 136),
                                  from_rect(75, 173, 212, 136),  from_rect(280, 82, 200, 126),
                                  from_rect(816, 82, 200, 126),  from_rect(454, 63, 172, 100),
                                  from_rect(651, 63, 172, 100)};
    // The place of each box in kDisks. Where boxes overlap the earlier one wins, so their order
    // matters. With iocn_pos_index 3, box 1 has place 0 and gives 0 - 3 + 9 = 6, returned as 55,
    // the character '7'.
    static const int kPlace[9] = {8, 0, 7, 1, 6, 5, 2, 4, 3};
    for (int i = 0; i < 9; i++)
        if (inside(kDisks[i], x, y)) return pos_mod(kPlace[i] - iocn_pos_index + 9, 9) + 49;
    return -1;
}

// Here the position is added: box 4 at iocn_pos_index 5 gives 9 mod 7 = 2.
int main_icon(int x, int y) {
    static const Box kIcons[7] = {{32, 222, 146, 438},  {157, 209, 314, 451},  {326, 202, 525, 458},
                                  {536, 181, 744, 459}, {755, 202, 954, 458},  {966, 209, 1123, 451},
                                  {1134, 222, 1248, 438}};
    for (int i = 0; i < 7; i++)
        if (inside(kIcons[i], x, y)) return pos_mod(iocn_pos_index + i, 7);
    return -1;
}

int hot_card(int x, int y) {
    static const Box kCards[3] = {{204, 190, 473, 432}, {474, 190, 789, 432}, {790, 190, 1059, 432}};
    for (int i = 0; i < 3; i++)
        if (inside(kCards[i], x, y)) return i;
    return -1;
}
}  // namespace

int get_icon_index(int mode) {
    int x = g_cur_mousex, y = g_cur_mousey;
    switch (mode) {
    case 0: return chart_disk(x, y);
    case 1: return main_icon(x, y);
    case 2: return hot_card(x, y);
    default: return -1;
    }
}
