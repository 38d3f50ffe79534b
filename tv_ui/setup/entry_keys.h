// Text and number entry of the setup pages, as the key dispatcher hands keys to them.
// Main thread only.
#pragma once

// Song-number digits and Delete on pages 35, 49, 51, 67, 565, 800-809 and 816.
void Proc_SongNOInput(char IR_KEY);
// The input-method key (92), the symbol key (24) and Delete of the singer name entry.
void Proc_ChangeInputMethod(void);
void Proc_SymbolInput(void);
void Proc_SingerNameDel(void);
// Typing and Delete of the personalized message (page 68).
void Proc_PersonalizedMsgInput(char IR_KEY);
void Proc_PersonalizedMsgDel(void);
// Delete and the save key (25) of the song information editor (page 816).
void Proc_SongInfo_BackSpace(void);
void Save_SongInfo(void);
