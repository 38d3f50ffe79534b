// The basic-settings page (4): the item changes, cursor and page keys of sub-pages 1-5 (the
// network sub-page's own keys live with it). Main thread only.
#pragma once

constexpr char BASIC_KEY_NEXT_PAGE = 20, BASIC_KEY_PREV_PAGE = 23, BASIC_KEY_LEFT = 28, BASIC_KEY_DOWN = 29,
               BASIC_KEY_UP = 68, BASIC_KEY_RIGHT = 72, BASIC_KEY_OK = 81;

// Left or right on the item under the cursor of sub-pages 1-4.
void basic_page_change(char key);
// Up or down on sub-pages 1-4: along the items, across to the neighbouring sub-page at either end.
void basic_page_move(char key);
// The next (20) or previous (23) sub-page of 1-5; the previous one opens on its last item.
void basic_page_turn(char key);
