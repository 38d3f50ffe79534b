// The stack of touch-screen screens (setup, service, advertisement and feedback): each screen is
// three functions and a context; the top one gets the pointer events and may hand a result
// block to the one below when it closes. While the stack is open its handlers stand in for the
// page contract's, and the page below is put back when it empties. Main thread only.
#pragma once

enum SCR_ENTRY_FLAG_ENUM {
    SCR_ENTRY_NEW_FLAG = 0,  // first entry: make the context, store it in the slot, draw
    SCR_ENTRY_POP_FLAG = 1,  // the screen above left: take the context from the slot, redraw
    SCR_ENTRY_POP_AND_PUSH_FLAG = 2,
};

enum SCR_EXIT_FLAG_ENUM {
    SCR_EXIT_EXIT_FLAG = 0,      // leaves for good: restore the area, release surfaces, free context
    SCR_EXIT_PUSH_FLAG = 1,      // covered: restore and release surfaces, keep the context
    SCR_EXIT_POP_ONLY_FLAG = 2,  // removed while covered: free the context only
    SCR_EXIT_POP_AND_PUSH_FLAG = 3,
};

enum SCREEN_ID_ENUM {
    SCREEN_ID_SETUP_HOME = 1000,
    SCREEN_ID_SETUP_INPUT_PSWD = 1001,
    SCREEN_ID_SETUP_SYSTEM_INFO = 1002,
    SCREEN_ID_SETUP_MACHINE_INFO = 1003,
    SCREEN_ID_SETUP_UPDATE_PROGRAM = 1004,
    SCREEN_ID_SETUP_VIDEO_OUTPUT = 1005,
    SCREEN_ID_SETUP_SET_IP = 1006,
    SCREEN_ID_SETUP_SET_TIME = 1010,
    SCREEN_ID_SETUP_ADD_DEL_SONG = 1011,
    SCREEN_ID_SETUP_FILE_SELECT = 1012,
    SCREEN_ID_SETUP_BATCH_ADD_SONG = 1013,
    SCREEN_ID_SETUP_SET_ROUTER = 1014,
    SCREEN_ID_SETUP_SELECT_WIFI = 1015,
    SCREEN_ID_SETUP_SCREEN_CALIBRATION = 1016,
    SCREEN_ID_SETUP_CONFIRM_CANCEL = 1017,
    SCREEN_ID_SETUP_UPDATE_ONLINE = 1018,
    SCREEN_ID_ADVERTISEMENT = 1019,
    SCREEN_ID_INFO_FEEDBACK = 1020,
};

// One stack entry. The functions get the address of the entry's para slot, so an entry called
// with NEW stores its new context there.
typedef struct _screen_stru {
    int (*entry_func)(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data);
    int (*exit_func)(SCR_EXIT_FLAG_ENUM flag, void* para);
    int (*action)(void* para, int event);
    void* para;
    SCREEN_ID_ENUM id;
    struct _screen_stru* pre_screen;  // the entry below; null at the bottom
} screen_stru;

// The top of the stack; null when no screen is shown.
extern screen_stru* cur_screen_ptr;

// State saved by the opener while the stack is open, read by exit_restore.
extern char sys_lang_bak;               // the UI language at opening
extern int Ftp_Pause_Start_Flag_bak;    // the download pause state at opening

// Copies the template into a new entry on top (the old top gets exit PUSH) and calls its entry
// with NEW; -1, with the stack as it was, when the entry cannot be allocated.
int screen_push(screen_stru* scr, void* ptr);
// The pops expect a non-empty stack. The removed top gets exit EXIT, screens below it exit
// POP_ONLY; the new top gets entry POP with ptr (a result block it frees), or exit_restore
// runs when the stack emptied (screen_pop1: only the three page handlers are put back).
int screen_pop(void* ptr);
int screen_pop1(void* ptr);
int screen_pop_all(void);
int screen_pop_n(int n, void* ptr);
int screen_pop_to_scr_id(void* ptr, SCREEN_ID_ENUM id);
// Replaces the top in place (its slot and the entry below stay) and enters it with NEW.
int reset_screen(screen_stru* push_scr_ptr, void* ptr);
int screen_not_null(void);

// The records of the setup-password, advertisement and feedback screens.
void init_input_setup_pswd_screen(screen_stru* scr);
void init_adv_screen_para(screen_stru* scr);
void init_info_feedback_screen_para(screen_stru* scr);

// Page-contract handlers while the stack is open.
void esc_func(int entry);   // screen_pop(null): the setup stack's back
void esc_func1(int entry);  // screen_pop1(null): the advertisement and feedback screens' back
void init_func(int entry);  // nothing: tells others no page of the page contract is current
void proc_mouse(void);      // the top screen's action with this pass's event (0, 1 press, 2 release)

// Returns from the setup stack to the saved page, or to a rebuilt 3-D main page when the
// UI language changed meanwhile; resumes playback and saves the setup record.
void exit_restore(void);
