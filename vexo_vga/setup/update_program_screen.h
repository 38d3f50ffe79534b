// The program update screen (1004) of the touch setup: runs the instruction file of a USB disk
// or a disc inside its action (the main loop stands still meanwhile), and the board-flash image
// writer it shares with the start-up cloud update. Main thread only.
#pragma once
#include "vexo_vga/setup/setup_screen.h"

enum UPDATE_PROGRAM_STATE {
    UPDATE_PROGRAM_PRE = 0,       // waiting for confirm
    UPDATE_PROGRAM_UPDATING = 1,  // the update runs on the next pass
    UPDATE_PROGRAM_FINISH = 2,    // done: waits for the power-off
};

struct setup_update_program_stru {
    pic_stru bg_pic;
    tabbar_stru head_tabbar;  // option 1 current
    pic_button_stru exit;     // leaves setup
    pic_button_stru back;
    pic_button_stru confirm;  // starts the update
    label_stru tip;           // the screen's one message line
    UPDATE_PROGRAM_STATE state;
    label_stru note;  // under tip: what the run's result must also say (images written unchecked)
};

void init_update_program_screen_para(screen_stru* scr);
int vga_update_program_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
int vga_update_program_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
// 1 when a button or tab was used or an update ran, else 0.
int vga_update_program_action(void* para, int event);
void vga_draw_update_program(void* para);

// Runs the drive's instruction file, its messages in the screen's tip, each line's result in the
// log: the number of lines that failed when the file was read to its end, -1 when no drive or
// no file was found or a flash write failed. A run that a flash write stopped leaves its result in
// the tip (the lines done and failed, and that the rest did not run); summary (n bytes, may be
// null) gets the result of a run read to its end. Flash images written unchecked are said in note.
int update_program(setup_update_program_stru* screen, char* summary = nullptr, size_t n = 0);
// Writes the image into the board flash from address on (erase before every 64 KiB, 256-byte
// blocks). callback (may be null) gets -1, 0 and then the per cent after each full block when it
// changed. 0; -1 when the image is missing or shorter than 256 bytes, larger than its area (then
// nothing is erased), the device does not open, or a flash step fails.
int write_uart_file(unsigned address, const char* file_path, void (*callback)(int, void*), void* para);
// The screen's progress callback: para is the tip label.
void progress_display(int percent, void* label);
