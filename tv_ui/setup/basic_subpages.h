// The small pages opened from the basic settings: the score page (sub-page 14), machine
// information (page 76) and amplifier key learning (sub-page 15). Main thread only.
#pragma once

// Score page: draws it and makes it current; its cursor and value keys (68, 29, 28, 72).
void Show_ScoreSetting_Menu(void);
void Proc_ScoreSetting(char key);

// Machine information: the song count and the free space of the song drives.
void Show_MachineInfo(void);
// Mebibytes of blocks x block_size, as the page prints them (a signed 32-bit number).
int setup_free_mb(unsigned long long blocks, unsigned long long block_size);

// Amplifier key learning: the page (the caller sets sub-page 15 and choice 0), its keys (the
// arrows move the choice, 81 learns the chosen function), and the file of the learned codes.
void Show_BoxT26LearnPage(void);
void Proc_BoxT26Learn(char IR_KEY);
// false when the file could not be written (the writer logged why; the codes stay learned in
// memory until the restart).
[[nodiscard]] bool Save_BoxT26KeyValue(void);
// An entry holds a code when any of its four bytes is non-zero (address 0 is a real address).
bool amp_code_stored(int function);
