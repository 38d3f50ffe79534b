// The information feedback screen (1020): a guest's name, telephone number, address, advice and
// up to 200 missing songs (two rows a page over 100 pages), written with the handwriting pad and
// sent to the cloud as one signed request. Opened by the service panel of the 3-D skin over its
// page. Main thread only; the request is synchronous.
#pragma once
#include "net/cloud/cloud_query.h"
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"
#include "vexo_vga/widgets/vexo_widgets.h"

constexpr int FEEDBACK_ROWS = 200;
constexpr int FEEDBACK_PAGES = 100;
constexpr int FEEDBACK_SONG_LEN = 20, FEEDBACK_SINGER_LEN = 10, FEEDBACK_NAME_LEN = 20, FEEDBACK_TEL_LEN = 20,
              FEEDBACK_ADDR_LEN = 50, FEEDBACK_ADVICE_LEN = 200;
// How long the result stays before the screen reacts again (ms).
constexpr unsigned FEEDBACK_RESULT_PAUSE_MS = 2000;

struct vga_info_feedback_stru {
    pic_stru bg_pic;
    pic_button_stru exit;
    pic_button_stru pre_page, next_page;
    pic_button_stru submit;
    label_stru page_label;  // "page/100"
    textinput_stru song_text[2];
    textinput_stru singer_text[2];
    textinput_stru name_text;
    textinput_stru tel_text;
    textinput_stru addr_text;
    textinput_stru suggestion;  // style 4
    char song_str[FEEDBACK_ROWS][FEEDBACK_SONG_LEN + 1];  // row r of page p at 2p + r
    char singer_str[FEEDBACK_ROWS][FEEDBACK_SINGER_LEN + 1];
    int page;
    int press_flag;
    int input_flag;       // not used by this screen
    char* string_input;   // not used by this screen
    popup_label_stru name_pop, tel_pop, tip_pop;
    textinput_stru* selected_input;  // where the pad writes
    handwrite_input_stru input;
};

void init_info_feedback_screen_para(screen_stru* scr);
int vga_info_feedback_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* exchage_ptr);
int vga_info_feedback_exit(SCR_EXIT_FLAG_ENUM flag, void* para);
int vga_info_feedback_action(void* para, int flag);
void vga_draw_info_feedback(void* para_ptr);
// Copies the four row fields of the page shown into song_str / singer_str.
void save_absence_string(void* para_ptr);

// The request of a filled form, built from the cloud base URL: 0, or -1 when the fields alone
// (name, telephone, address, advice) do not fit. Rows that do not fit are left off.
int info_feedback_request(const vga_info_feedback_stru* s, const char* base, cloud_query_stru* q);
