// The two-button dialog (confirm, cancel) of the setup screens, shown as a screen of the screen
// stack over whatever the touch screen shows; it puts back what it covered when it goes.
// A concrete dialog's entry names its picture file and calls vga_confirm_cancel_entry, its exit
// is vga_confirm_cancel_exit, its action calls vga_confirm_cancel_action and acts on the
// answer; its id is SCREEN_ID_SETUP_CONFIRM_CANCEL. Main thread only.
#pragma once
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/widgets/vexo_button.h"
#include "vexo_vga/widgets/vexo_pic.h"

typedef struct _confirm_cancel_stru {
    pic_stru bg_pic;              // the dialog picture and its place on the screen
    NEXUS_SurfaceHandle bg_bak;   // the screen behind the dialog; null when none
    pic_button_stru confirm;
    pic_button_stru cancel;
} confirm_cancel_stru;

// The picture file is a widget stream: the dialog picture, then the confirm and the cancel
// button cut from it. NEW makes the context in the slot, POP takes it from there; 0, or -1
// (nothing drawn) when the file cannot be opened.
int vga_confirm_cancel_entry(char* path, SCR_ENTRY_FLAG_ENUM flag, void* para, void* exchage_ptr);
// EXIT and PUSH put the covered area back and release the surfaces; EXIT and POP_ONLY free
// the context. 0.
int vga_confirm_cancel_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
// 1 when confirm was clicked on this event, 2 cancel, else 0.
int vga_confirm_cancel_action(void* para, int flag);
void vga_draw_confirm_cancel(confirm_cancel_stru* para_ptr);
