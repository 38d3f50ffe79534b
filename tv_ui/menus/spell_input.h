// The input line of the initials (code 21) and stroke (code 23) screens: its field, cursor,
// multi-tap letters and strokes (main thread only).
#pragma once

// Clears WInput and the multi-tap state (also InputTimer when timer is set).
void spell_input_clear(bool timer);
// The empty field with the cursor at its origin.
void spell_input_empty_field(void);
// The singers/songs selector for WSpare_Mode.
void spell_input_selector(void);
void spell_input_letter(char key);
void spell_input_stroke(char key);
void spell_input_right(void);
void spell_input_delete(void);
// The cursor at byte or letter position p: shown red, or erased in the field colour.
void spell_input_cursor(int p, bool shown);
