// The setup home: the tabs' tables, the switch between tabs with its memory report, and the
// way out of setup.
#include "vexo_vga/setup/setup_home.h"

#include "core/log/vexo_debug.h"

namespace {
// The free memory at the last switch of tabs, kept for the whole run (main thread).
int g_memory_at_switch = 0;

// All four lists run in tab order, so one index picks matching functions and state; a new tab
// needs its entry at the same position in each. The state pointers lead into home itself, so the
// record must stay where it was allocated.
void fill_tables(setup_home_stru* home) {
    const setup_tab_init_func inits[] = {init_set_pswd_sub_screen, init_system_setup_sub_screen, init_add_del_song_home,
                                         init_adjust_song_sub_screen};
    const setup_tab_deinit_func deinits[] = {deinit_set_pswd_sub_screen, deinit_system_setup_sub_screen,
                                             deinit_add_del_song_home, deinit_adjust_song_sub_screen};
    const setup_tab_action_func actions[] = {set_pswd_action, system_setup_action, add_del_song_home_action,
                                             adjust_song_action};
    void* const states[] = {&home->pswd_sub, &home->sys_sub, &home->add_del_song, &home->adjust_sub};
    for (int i = 0; i < VGA_SETUP_SUB_COUNT; i++) {
        home->init_func[i] = inits[i];
        home->deinit_func[i] = deinits[i];
        home->paramenter[i] = states[i];
        home->action[i] = actions[i];
    }
}

// Guards the table lookups: an index from pop data or a tab's answer passes here before it becomes
// cur_sub_page.
bool valid_tab(int tab) { return tab >= 0 && tab < VGA_SETUP_SUB_COUNT; }

int init_tab(setup_home_stru* home, void* data) {
    const int tab = home->cur_sub_page;
    return home->init_func[tab](home->paramenter[tab], data);
}

void deinit_tab(setup_home_stru* home) {
    const int tab = home->cur_sub_page;
    home->deinit_func[tab](home->paramenter[tab]);
}

// deinit_tab goes by cur_sub_page, so the old tab must be torn down before the number changes.
// Free memory is read between the two tabs, when neither holds widgets, which makes the readings
// of successive switches comparable.
void switch_tab(setup_home_stru* home, int tab) {
    deinit_tab(home);
    home->cur_sub_page = tab;
    const int now = Get_MemoryStatus();
    DPRINTF(1, "Memory size %d Bytes", now);
    if (now != g_memory_at_switch) {
        DPRINTF(1, "Memory before %d Bytes now %d Bytes", g_memory_at_switch, now);
        g_memory_at_switch = now;
    }
    init_tab(home, setup_new_pop_data(SETUP_HOME_POP_DATA_SWITCH_PAGE, setup_tab_para(tab)));
}
}  // namespace

void init_setup_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_setup_entry, vga_setup_exit, vga_setup_action, nullptr, SCREEN_ID_SETUP_HOME, nullptr};
}

int vga_setup_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    if (flag == SCR_ENTRY_POP_AND_PUSH_FLAG) return 0;
    auto* home = static_cast<setup_home_stru*>(setup_record(flag, para, sizeof(setup_home_stru)));
    if (home == nullptr) {
        // With no record there is no tab to hand the data to, so it is released here.
        setup_free_pop_data(data);
        return 0;
    }
    if (flag == SCR_ENTRY_NEW_FLAG) {
        DPRINTF(1, "Memory size %d Bytes", Get_MemoryStatus());
        fill_tables(home);
        home->cur_sub_page = VGA_SETUP_SUB_SYS_SETUP;
        init_tab(home, nullptr);
        return 0;
    }
    auto* pop = static_cast<setup_home_pop_stru*>(data);
    // Other pop actions, or an index out of range, leave the tab that was current; the data still
    // goes to that tab's init.
    if (pop != nullptr && pop->action == SETUP_HOME_POP_DATA_SWITCH_PAGE && valid_tab(setup_tab_index(pop->para)))
        home->cur_sub_page = setup_tab_index(pop->para);
    init_tab(home, data);
    return 0;
}

int vga_setup_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    auto* home = *static_cast<setup_home_stru**>(para);
    // The tabs' states lie inside the record, so the tab is deinitialised before the record is
    // freed. A push keeps the record, and with it cur_sub_page for the return.
    if (home != nullptr && setup_frees_widgets(flag)) deinit_tab(home);
    setup_free_record(flag, para);
    return 0;
}

int vga_setup_action(void* para, int event) {
    auto* home = *static_cast<setup_home_stru**>(para);
    if (home == nullptr) return setup_skinless_release(false, event, SCREEN_ID_SETUP_HOME) ? 1 : 0;
    // Preset to no action, so a tab that leaves ret alone causes neither a switch nor an exit.
    setup_sub_ret_stru ret{SETUP_SUB_ACTION_NULL, nullptr};
    const int tab = home->cur_sub_page;
    home->action[tab](home->paramenter[tab], event, &ret);
    if (ret.action == SETUP_SUB_ACTION_SWITCH_PAGE && valid_tab(setup_tab_index(ret.para))) {
        // The switch waits until the tab's action has returned, because it tears down the widgets
        // that action was using.
        switch_tab(home, setup_tab_index(ret.para));
        return 1;
    }
    if (ret.action == SETUP_SUB_ACTION_EXIT) {
        // The pop can free the record through vga_setup_exit, so home is not used after it.
        screen_pop_all();
        return 1;
    }
    return 0;
}
