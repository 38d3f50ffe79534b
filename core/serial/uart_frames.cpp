// Frames of the two serial links, the input snapshot and its publishing.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/boot/main_held.h"
#include "core/serial/uart_link.h"
#include "core/log/vexo_debug.h"
#include "core/serial/vexo_rtc.h"
#include "core/vexo_uart.h"
#include "tv_ui/vexo_proc_ir.h"
#include "tv_ui/tv_osd.h"

// Snapshot lock: guards g_Kernel_To_User, the touch ring, the key queue and the identity answer.
// Held by a reader only to store a completed frame and by Copy to take the snapshot.
Kernel_To_User g_Kernel_To_User;
Kernel_To_User g_Tmp;
uint16_t DataX_Buf[16], DataY_Buf[16];
uint8_t DataFlag_Buf[16], DataFlag1_Buf[16], DataFlag2_Buf[16];
uint32_t g_current_save_index, g_current_read_index;

// Published input: main thread only.
uint16_t DataX = 0xFFFF, DataY = 0xFFFF;
uint8_t DataFlag, DataFlag1, DataFlag2;
uint8_t Box_SN[2], Box_Key_Borad, Box_Mouse[3], Box_Wall_Borad, Box_IR, Box_Fire, Box_Study_Data[4],
    Box_Reset_Flag;

const uint8_t WallBoardToNormallKey[23][2] = {
    {0x44, 0x0E}, {0x4F, 0x19}, {0x54, 0x62}, {0x11, 0x02}, {0x13, 0x03}, {0x09, 0x4F},
    {0x0B, 0x4B}, {0x45, 0x7C}, {0x4E, 0x59}, {0x40, 0x1B}, {0x41, 0x18}, {0x42, 0x7E},
    {0x43, 0x7D}, {0x27, 0x27}, {0x05, 0x7B}, {0x47, 0x45}, {0x15, 0x43}, {0x8B, 0x70},
    {0x0C, 0x71}, {0x0A, 0x72}, {0x06, 0x73}, {0x07, 0x74}, {0x08, 0x75},
};

namespace {
std::mutex g_snapshot_lock;
uint8_t g_identity[13];                      // guarded by g_snapshot_lock

// Remote keys of both links and wall-board keys (mapped) in arrival order, waiting for Box_IR to
// be free: a guest types ahead while the main loop draws. Written by the readers, taken by the
// main thread; guarded by g_snapshot_lock. A full queue drops the newest key.
struct KeyQueue {
    static constexpr unsigned kSize = 16;
    uint8_t key[kSize];
    unsigned head, count;
    bool head_again;  // the key at the head was put back by vexo_uart_key_again
};
KeyQueue g_keys;
// The key in Box_IR was put back and taken again: it was logged when it first came. Main thread.
bool g_box_ir_again;

void queue_key(uint8_t code) {
    if (g_keys.count == KeyQueue::kSize) {
        DPRINTF(1, "key queue full: 0x%02x dropped", code);
        return;
    }
    g_keys.key[(g_keys.head + g_keys.count++) % KeyQueue::kSize] = code;
}

// A wall-board key waits as the remote key it stands for; one with no such key only shows in
// Box_Wall_Borad.
void queue_wall_key(uint8_t wall) {
    for (const auto& row : WallBoardToNormallKey) {
        if (row[0] == wall) {
            queue_key(row[1]);
            return;
        }
    }
}

uint8_t take_queued_key(bool* again) {
    std::lock_guard<std::mutex> lk(g_snapshot_lock);
    *again = false;
    if (g_keys.count == 0) return 0;
    const uint8_t code = g_keys.key[g_keys.head];
    g_keys.head = (g_keys.head + 1) % KeyQueue::kSize;
    g_keys.count--;
    *again = std::exchange(g_keys.head_again, false);
    return code;
}
std::atomic<uint32_t> g_identity_count{0};  // raised after g_identity is stored

// A reader's frame in progress: lead byte (0 = idle), bytes of the frame seen so far (lead
// included) and the payload bytes. Reader thread only.
struct Frame {
    uint8_t CodeType;
    uint8_t DataCount;
    uint8_t Data[13];
};
Frame g_frame[2];

struct Lead {
    uint8_t code;
    uint8_t length;  // with the lead byte
};
constexpr Lead kFrontPanelLeads[] = {{0x8A, 2}, {0x8B, 2}, {0x8C, 4}, {0xC3, 8}, {0xDA, 5}, {0xA0, 14}};
constexpr Lead kKeyBoxLeads[] = {{0x90, 3}, {0x91, 2}, {0x92, 4}, {0x93, 6}, {0x94, 2}, {0x97, 2},
                                 {0x9B, 2}, {0xD0, 2}, {0xDA, 5}, {0xAA, 8}, {0x55, 10}};

template <size_t N>
uint8_t frame_length(const Lead (&leads)[N], uint8_t code) {
    for (const Lead& l : leads)
        if (l.code == code) return l.length;
    return 0;
}

// A sample in the ring that is neither a press nor a release: a move, which may be dropped.
bool ring_move(uint32_t i) { return DataFlag_Buf[i] == 0 && DataFlag2_Buf[i] == 0; }

// Makes room in a full ring for a press or a release by dropping the newest move sample; false
// when every unread sample is a press or a release (caller holds the lock).
bool ring_drop_newest_move() {
    constexpr uint32_t n = 16;
    const uint32_t read = g_current_read_index, save = g_current_save_index;
    for (uint32_t i = (save + n - 1) % n; i != (read + n - 1) % n; i = (i + n - 1) % n) {
        if (!ring_move(i)) continue;
        for (uint32_t j = i, k = (i + 1) % n; k != save; j = k, k = (k + 1) % n) {
            DataX_Buf[j] = DataX_Buf[k];
            DataY_Buf[j] = DataY_Buf[k];
            DataFlag_Buf[j] = DataFlag_Buf[k];
            DataFlag1_Buf[j] = DataFlag1_Buf[k];
            DataFlag2_Buf[j] = DataFlag2_Buf[k];
        }
        g_current_save_index = (save + n - 1) % n;
        return true;
    }
    return false;
}

// Stores one touch sample in the ring (caller holds the lock). Unread samples are never
// overwritten: in a full ring a move is dropped, and a press or a release takes the place of the
// newest move, so that the strokes of a pen stay apart when the main loop falls behind.
void store_touch(uint8_t xl, uint8_t xh, uint8_t yl, uint8_t yh, uint8_t state) {
    if ((g_current_save_index + 1) % 16 == g_current_read_index) {
        const bool press_or_release = state == 0x81 || state == 0x84;
        if (!press_or_release || !ring_drop_newest_move()) {
            DPRINTF(3, "touch ring full: sample 0x%02x dropped", state);
            return;
        }
    }
    uint32_t i = g_current_save_index;
    DataX_Buf[i] = (uint16_t)(xl + 256 * xh);
    DataY_Buf[i] = (uint16_t)(yl + 256 * yh);
    DataFlag_Buf[i] = state == 0x81 ? state : 0;
    DataFlag1_Buf[i] = state == 0x82 ? state : 0;
    DataFlag2_Buf[i] = state == 0x84 ? state : 0;
    g_current_save_index = (i + 1) % 16;
}

// Byte pos (1 = first after the lead) of a key-box frame; false when it ends the frame early.
bool key_box_byte(Frame& f, unsigned pos, uint8_t ch) {
    const uint8_t* d = f.Data;
    std::lock_guard<std::mutex> lk(g_snapshot_lock);
    Kernel_To_User& k = g_Kernel_To_User;
    switch (f.CodeType) {
    case 0x90: if (pos == 2) memcpy(k.Box_SN, d, 2); break;
    case 0x91: k.Box_Key_Borad = ch; break;
    case 0x92: if (pos == 3) memcpy(k.Box_Mouse, d, 3); break;
    case 0x93: if (pos == 5) store_touch(d[0], d[1], d[2], d[3], d[4]); break;
    case 0x94: k.Box_Fire = ch; break;
    case 0x97: queue_key(ch); break;
    case 0x9B: k.Box_Reset_Flag = ch; break;
    case 0xD0:
        k.Box_Wall_Borad = ch;
        queue_wall_key(ch);
        break;
    case 0xDA: if (pos == 4) memcpy(k.Box_Study_Data, d, 4); break;
    case 0xAA:  // 0x55, X low, X high, Y low, Y high, state, one more byte
        if (pos == 1 && ch != 0x55) return false;
        if (pos == 6) store_touch(d[1], d[2], d[3], d[4], d[5]);
        break;
    case 0x55:  // 0x54, state, X low, X high, Y low, Y high, three bytes not looked at
        if (pos == 1 && ch != 0x54) return false;
        if (pos == 9) store_touch(d[2], d[3], d[4], d[5], d[1]);
        break;
    }
    return true;
}

void front_panel_frame(const Frame& f) {
    const uint8_t* d = f.Data;
    std::lock_guard<std::mutex> lk(g_snapshot_lock);
    Kernel_To_User& k = g_Kernel_To_User;
    switch (f.CodeType) {
    case 0x8A: queue_key(d[0]); break;
    case 0x8B: k.Box_Key_Borad = d[0]; break;
    case 0x8C: memcpy(k.PIC_Mouse, d, 3); break;
    case 0xC3: memcpy(k.PIC_Rtc, d, 7); break;
    case 0xDA: memcpy(k.Box_Study_Data, d, 4); break;
    case 0xA0:
        memcpy(k.PIC_Magic, d, 13);
        memcpy(g_identity, d, 13);
        g_identity_count.fetch_add(1, std::memory_order_release);
        break;
    }
}

// Common part of both state machines: returns the position of ch in the frame (1 = first
// byte after the lead) and its length, or 0 when ch started a frame or was dropped.
template <size_t N>
unsigned next_byte(Frame& f, const Lead (&leads)[N], uint8_t ch, unsigned* length) {
    if (f.CodeType == 0) {
        if (frame_length(leads, ch) != 0) {
            f.CodeType = ch;
            f.DataCount = 1;
        }
        return 0;
    }
    unsigned pos = f.DataCount++;
    f.Data[pos - 1] = ch;  // frames are at most 14 bytes long: pos <= 13
    *length = frame_length(leads, f.CodeType);
    return pos;
}
}  // namespace

void vexo_uart_reset_frames(int link) { g_frame[link] = Frame{}; }

void vexo_uart_drop_keys(void) {
    {
        std::lock_guard<std::mutex> lk(g_snapshot_lock);
        g_keys.count = 0;
        g_keys.head_again = false;
    }
    Box_IR = 0;
    g_box_ir_again = false;
}

unsigned vexo_uart_keys_waiting(void) {
    std::lock_guard<std::mutex> lk(g_snapshot_lock);
    return g_keys.count;
}

void vexo_uart_key_again(uint8_t code) {
    std::lock_guard<std::mutex> lk(g_snapshot_lock);
    if (g_keys.count == KeyQueue::kSize) {
        g_keys.count--;  // as when full: the newest key goes
        DPRINTF(1, "key queue full: 0x%02x dropped", g_keys.key[(g_keys.head + g_keys.count) % KeyQueue::kSize]);
    }
    g_keys.head = (g_keys.head + KeyQueue::kSize - 1) % KeyQueue::kSize;
    g_keys.key[g_keys.head] = code;
    g_keys.count++;
    g_keys.head_again = true;
}

bool vexo_uart_key_taken_again(void) { return g_box_ir_again; }

uint32_t vexo_pic_identity_count(void) { return g_identity_count.load(std::memory_order_acquire); }

void vexo_pic_identity_take(uint8_t out[13]) {
    std::lock_guard<std::mutex> lk(g_snapshot_lock);
    memcpy(out, g_identity, sizeof g_identity);
}

void proc_key1(unsigned char ch) {
    Frame& f = g_frame[UART_KEY_BOX];
    unsigned length = 0;
    unsigned pos = next_byte(f, kKeyBoxLeads, ch, &length);
    if (pos == 0) return;
    if (!key_box_byte(f, pos, ch) || pos + 1 >= length) f.CodeType = 0;
}

void proc_key2(unsigned char ch) {
    Frame& f = g_frame[UART_FRONT_PANEL];
    unsigned length = 0;
    unsigned pos = next_byte(f, kFrontPanelLeads, ch, &length);
    if (pos == 0) return;
    if (f.CodeType == 0xC3 && pos >= 2) printf("rtc=%02x\n", ch);
    if (pos + 1 < length) return;
    front_panel_frame(f);  // whole frames only: a snapshot never holds half a clock
    f.CodeType = 0;
}

void Copy(struct Kernel_To_User* out, int len) {
    std::lock_guard<std::mutex> lk(g_snapshot_lock);
    Kernel_To_User& k = g_Kernel_To_User;
    k.DataX = 0xFFFF;
    k.DataY = 0xFFFF;
    uint32_t r = g_current_read_index;
    if (len > 0 && r != g_current_save_index) {
        k.DataFlag = DataFlag_Buf[r];
        k.DataFlag1 = DataFlag1_Buf[r];
        k.DataFlag2 = DataFlag2_Buf[r];
        k.DataX = DataX_Buf[r];
        k.DataY = DataY_Buf[r];
        DataFlag_Buf[r] = DataFlag1_Buf[r] = DataFlag2_Buf[r] = 0;
        g_current_read_index = (r + 1) % 16;
    }
    *out = k;
    k = Kernel_To_User{};
}

namespace {
void publish_usb_mouse() {
    if (Usb_Mouse[4].load(std::memory_order_acquire) != 1 || Box_Mouse[0] != 0) return;
    do {
        Usb_Mouse[4].store(0, std::memory_order_relaxed);
        if (Usb_Mouse[3].load(std::memory_order_relaxed) == 0) {
            for (int i = 0; i < 3; i++) Box_Mouse[i] = Usb_Mouse[i].load(std::memory_order_relaxed);
        } else {
            Box_Mouse[0] = 0x5C;
            Box_Mouse[1] = 0;
            Box_Mouse[2] = Usb_Mouse[3].load(std::memory_order_relaxed);
        }
    } while (Usb_Mouse[4].load(std::memory_order_acquire) == 1);  // the newest packet wins
}
}  // namespace

void Vexo_Uart_Read_Datax(const char*, int, int mode) {
    vexo_main_held_turn();  // a loop that reads the keys itself holds the main loop
    Copy(&g_Tmp, mode);
    const Kernel_To_User& t = g_Tmp;
    DataX = t.DataX;
    DataY = t.DataY;
    DataFlag = t.DataFlag;
    DataFlag1 = t.DataFlag1;
    DataFlag2 = t.DataFlag2;
    memcpy(Box_SN, t.Box_SN, sizeof Box_SN);
    Box_Key_Borad = t.Box_Key_Borad;

    if (t.Box_Reset_Flag != 0 && ForService_Flag != 0) {
        ForService_Flag = 0;
        TV_FillSurface(470, 110, 154, 38, 0xFF00FE00);
    }
    if (Box_Mouse[0] == 0) {
        memcpy(Box_Mouse, t.Box_Mouse, sizeof Box_Mouse);
        if (Box_Mouse[0] == 0) memcpy(Box_Mouse, t.PIC_Mouse, sizeof Box_Mouse);
    }
    Box_Wall_Borad = t.Box_Wall_Borad;
    if (Box_IR == 0) {
        Box_IR = take_queued_key(&g_box_ir_again);
        if (Box_IR != 0 && !g_box_ir_again) DPRINTF(3, "Box_IR = 0x%02x", Box_IR);
    }
    Box_Fire = t.Box_Fire;
    memcpy(Box_Study_Data, t.Box_Study_Data, sizeof Box_Study_Data);
    Box_Reset_Flag = t.Box_Reset_Flag;
    if (t.PIC_Rtc[5] != 0) memcpy(RTC_TIME, t.PIC_Rtc, sizeof t.PIC_Rtc);
    publish_usb_mouse();
}

void vexo_proc_kb(void) {
    if (Box_Key_Borad == 0) return;
    printf("Box_Key_Borad=%x\n", Box_Key_Borad);
    Box_Key_Borad = 0;
}
