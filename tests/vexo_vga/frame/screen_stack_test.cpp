// The screen stack: which screen is told what, in which order, result blocks between screens,
// and the return to the page below when the stack empties.
#include <optional>
#include <string>
#include <vector>

#include "core/setup.h"
#include "net/zav_thread_communication.h"
#include "playback/vexo_player_tv.h"
#include "support/manual_clock.h"
#include "support/player_stand_in.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/frame/setup_stack_rig.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
// What the test screens were told, e.g. "1000 entry 0", "1001 exit 1", "1000 block 4",
// "1000 action 2".
std::vector<std::string> g_calls;

// The return value is the id, so the result of a push or pop shows which screen was entered.
// `para` is the address of the screen's own pointer: a new entry hangs 64 bytes on it, a return
// entry leaves it as it was. A result block belongs to the screen that receives it, so it is freed
// here once its first int is logged.
int test_entry(SCREEN_ID_ENUM id, SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    g_calls.push_back(std::to_string(id) + " entry " + std::to_string(flag));
    void** slot = static_cast<void**>(para);
    if (flag == SCR_ENTRY_NEW_FLAG) NEXUS_Memory_Allocate(64, nullptr, slot);
    if (data != nullptr) {
        g_calls.push_back(std::to_string(id) + " block " + std::to_string(*static_cast<int*>(data)));
        NEXUS_Memory_Free(data);
    }
    return (int)id;
}
// The callbacks are plain function pointers and are not told which screen they serve, so the id is
// compiled in as a template argument.
template <SCREEN_ID_ENUM Id>
int entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    return test_entry(Id, flag, para, data);
}
// Frees what the new entry allocated when the flag is one of the two tested. On another flag the
// memory has to stay, since a return entry allocates nothing in its place.
template <SCREEN_ID_ENUM Id>
int exit_(SCR_EXIT_FLAG_ENUM flag, void* para) {
    g_calls.push_back(std::to_string(Id) + " exit " + std::to_string(flag));
    void** slot = static_cast<void**>(para);
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        NEXUS_Memory_Free(*slot);
        *slot = nullptr;
    }
    return 0;
}
template <SCREEN_ID_ENUM Id>
int action(void*, int event) {
    g_calls.push_back(std::to_string(Id) + " action " + std::to_string(event));
    return 0;
}
template <SCREEN_ID_ENUM Id>
screen_stru screen() {
    return screen_stru{entry<Id>, exit_<Id>, action<Id>, nullptr, Id, nullptr};
}
screen_stru A = screen<SCREEN_ID_SETUP_HOME>();
screen_stru B = screen<SCREEN_ID_SETUP_INPUT_PSWD>();
screen_stru C = screen<SCREEN_ID_SETUP_SYSTEM_INFO>();

int g_page_backs;
void page_back(int) { g_page_backs++; }
void page_init(int) {}
void page_mouse(void) {}

class ScreenStack : public TouchScreen {
protected:
    std::optional<SetupStackOpened> opened;
    void SetUp() override {
        TouchScreen::SetUp();
        Vexo_Create_Tmp_Vga_Surface(0);
        g_calls.clear();
        opened.emplace(page_back, page_init, page_mouse);
    }
    // Screens a test left open are popped first, so that their exit calls free their memory while
    // the rig and the surfaces still exist.
    void TearDown() override {
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
        plat_memory_set_fail(false);
        opened.reset();
        TouchScreen::TearDown();
    }
    // The stack's ids from the top down.
    static std::vector<int> ids() {
        std::vector<int> out;
        for (screen_stru* s = cur_screen_ptr; s != nullptr; s = s->pre_screen) out.push_back(s->id);
        return out;
    }
    // Two ints from the allocator whose free function test_entry uses. Only the kind reaches the
    // log: block(4, 1) is logged as "block 4". Whoever is entered with the block then owns it.
    static void* block(int kind, int answer) {
        void* b = nullptr;
        NEXUS_Memory_Allocate(2 * sizeof(int), nullptr, &b);
        static_cast<int*>(b)[0] = kind;
        static_cast<int*>(b)[1] = answer;
        return b;
    }
    static bool restored() { return VEXO_ESC_PROC == page_back && VEXO_CUR_PROC_MOUSE == page_mouse; }
};

TEST_F(ScreenStack, PushAndPopTellEachScreenItsPart) {
    ManualClock clock;
    EXPECT_EQ(screen_not_null(), 0);
    EXPECT_EQ(screen_push(&A, nullptr), 1000);
    EXPECT_EQ(screen_push(&B, nullptr), 1001);
    EXPECT_EQ(ids(), (std::vector<int>{1001, 1000}));
    EXPECT_EQ(screen_pop(block(4, 1)), 1000);
    // Pushing B covers A first (exit 1) and then enters B (entry 0). The pop ends B (exit 0)
    // before A is entered again (entry 1); the block travels with that entry, so the last two
    // lines come from one call.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1000 entry 0", "1000 exit 1", "1001 entry 0", "1001 exit 0",
                                                  "1000 entry 1", "1000 block 4"}));
    EXPECT_EQ(screen_not_null(), 1);
    EXPECT_FALSE(restored());  // the stack is still open
    EXPECT_EQ(vga_setup_flag, 1);
}

TEST_F(ScreenStack, EmptyingTheStackRestoresThePageOnce) {
    struct Case {
        const char* name;
        int (*empty)();
        std::vector<std::string> calls;  // after the three pushes
    };
    // The top screen is told exit 0 and those under it exit 2, from the top down. No entry call
    // comes between them: a screen that is about to go is not entered again first.
    const Case cases[] = {
        {"pop all", [] { return screen_pop_all(); }, {"1002 exit 0", "1001 exit 2", "1000 exit 2"}},
        {"pop to an id not on the stack", [] { return screen_pop_to_scr_id(nullptr, SCREEN_ID_ADVERTISEMENT); },
         {"1002 exit 0", "1001 exit 2", "1000 exit 2"}},
        {"pop n past the bottom", [] { return screen_pop_n(5, nullptr); },
         {"1002 exit 0", "1001 exit 2", "1000 exit 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ManualClock clock;
            screen_push(&A, nullptr);
            screen_push(&B, nullptr);
            screen_push(&C, nullptr);
        }
        g_calls.clear();
        g_control_msg = 0;
        // The case before this one ended with vga_setup_flag 0, g_control_msg 2 and page_back as
        // the escape handler, so these are set to their open-stack values again before the stack
        // is emptied.
        vga_setup_flag = 1;
        VEXO_ESC_PROC = esc_func;
        g_paused_flag = true;  // the opener paused the song
        {
            PlayerStandIn player;
            c.empty();
            // One element: the key goes out once for the whole stack, although three screens were
            // closed.
            EXPECT_EQ(player.taken(), (std::vector<int>{89}));
        }
        EXPECT_FALSE(g_paused_flag);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(cur_screen_ptr, nullptr);
        EXPECT_TRUE(restored());
        EXPECT_EQ(vga_setup_flag, 0);
        EXPECT_EQ(g_control_msg, 2);
    }
}

TEST_F(ScreenStack, PopToAnIdStopsAtThatScreen) {
    ManualClock clock;
    screen_push(&A, nullptr);
    screen_push(&B, nullptr);
    screen_push(&C, nullptr);
    g_calls.clear();
    // The top's own id removes nothing and enters it again.
    EXPECT_EQ(screen_pop_to_scr_id(nullptr, SCREEN_ID_SETUP_SYSTEM_INFO), 1002);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1002 entry 1"}));
    g_calls.clear();
    EXPECT_EQ(screen_pop_to_scr_id(block(4, 2), SCREEN_ID_SETUP_HOME), 1000);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1002 exit 0", "1001 exit 2", "1000 entry 1", "1000 block 4"}));
    EXPECT_EQ(ids(), (std::vector<int>{1000}));
}

TEST_F(ScreenStack, ResetReplacesTheTopInPlace) {
    ManualClock clock;
    screen_push(&A, nullptr);
    screen_push(&B, nullptr);
    g_calls.clear();
    EXPECT_EQ(reset_screen(&C, nullptr), 1002);
    // A hears nothing here: it was covered before and stays covered, so it gets neither an exit
    // nor a return entry.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1001 exit 0", "1002 entry 0"}));
    EXPECT_EQ(ids(), (std::vector<int>{1002, 1000}));
}

TEST_F(ScreenStack, AFailedAllocationLeavesTheStackAsItWas) {
    ManualClock clock;
    screen_push(&A, nullptr);
    g_calls.clear();
    plat_memory_set_fail(true);
    // The push has to find out that it has no memory before it tells the top screen anything. Told
    // first, A would be covered with no screen above it.
    EXPECT_EQ(screen_push(&B, nullptr), -1);
    plat_memory_set_fail(false);
    EXPECT_TRUE(g_calls.empty());  // A was not covered
    EXPECT_EQ(ids(), (std::vector<int>{1000}));
}

TEST_F(ScreenStack, TheBackHandlersAndTheEventCodes) {
    ManualClock clock;
    screen_push(&A, nullptr);
    g_calls.clear();
    // Low four bits 9: a press (also while moving), 8: a release or a bare move, else none.
    for (int code : {0x09, 0x19, 0x08, 0x00, 0x0A})
        g_msflag = code, proc_mouse();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1000 action 1", "1000 action 1", "1000 action 2", "1000 action 0",
                                                  "1000 action 0"}));
    // esc_func1 closes an advertisement: only the handlers come back, playback is not touched.
    g_calls.clear();
    esc_func1(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1000 exit 0"}));
    EXPECT_TRUE(restored());
    // Emptying the stack with the pop functions ends with vga_setup_flag 0 and g_control_msg 2;
    // here both keep the values the rig gave them.
    EXPECT_EQ(vga_setup_flag, 1);
    EXPECT_EQ(g_control_msg, 0);
}
}  // namespace
