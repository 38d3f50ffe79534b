// The song information editor's page (816) as its page keys and its text entry share it: the
// rows of the sub-page shown, where their values stand, the text rows and their cursor.
// Main thread only.
#pragma once

// One text row of the editor: its buffer of width bytes (and a NUL) and where it is drawn.
struct SongTextRow {
    char* text;  // null: the chosen row takes no text
    int width;
    int x, y;
};

// The chosen row when it is a text row (rows 4 and 5 of sub-pages 1 and 2).
SongTextRow song_editor_text_row(void);
// Where the cursor goes on entering a text row: behind its text, or on its last byte when the
// text fills the row.
int song_text_end(const SongTextRow& row);
// Redraws a text row's value on its yellow box, with the red cursor at TVSetup_NInputPoint
// when cursor is set.
void song_text_draw(const SongTextRow& row, bool cursor);
// Right (or the pause timer's Right) in a text row: the pending letter or pinyin letter ends
// and its cursor moves on.
void song_text_right(void);
// The chosen text row lets its multi-tap and pinyin state go (the row is left or entered).
void song_text_idle(void);
