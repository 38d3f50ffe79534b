// The song information editor's fields: its text buffers taken from the record being edited,
// and the value cycles the Left and Right keys step its choice fields through. Main thread only.
#pragma once

// The editor's text buffers (NUL-terminated): singer 10 bytes, name 20, singer initials 5,
// name initials 10. Song_Info_Singer and Song_Info_SongName are declared in setup_menu.h.
extern char Song_Info_SingerWord[6];
extern char Song_Info_SongWord[11];
// The number of the song being edited (the save finds it by this), and the texts shown for
// the choice fields (wide enough for the English tables' texts whole).
extern char Song_Info_SongNo[9];
extern char Song_Info_Country[16];
extern char Song_Info_Language[16];
extern char Song_Info_SongTone[16];
extern char Song_Info_SongCnt[16];
extern char Song_Info_Dance[16];
extern char Song_Info_SongMode[16];
extern char Song_Info_SongType[5];

// The choice fields of a record that Left and Right step.
enum class SongField { Channel, Area, Language, Tone, WordCount, Dance, Mode };

// Copy_SongInfo (song_number.h) fills the four text buffers from g_Setup_SongData as an entry
// takes them: trailing spaces dropped (the singer initials end at their first space), a GBK
// character never split.
// The code after (right) or before (left) code in the field's cycle; both wrap.
char song_field_step(SongField field, char code, bool right);
// The editor's volume: +5 while below 96, -5 while above 14.
int song_volume_step(int volume, bool right);
