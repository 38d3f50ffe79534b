// Song-number entry of the remote: digits typed on the TV, OK or insert-first orders them.
#pragma once
#include <atomic>
#include <cstdint>

// The number being typed (main thread only); its length is also read by the player's
// song-start display, so it is atomic.
extern char Enter_NO[9];
extern std::atomic<uint32_t> Enter_Count;
extern uint8_t SongNOInputted;
// Hidden service code: 1 after it was confirmed, until the next OK or insert-first key, and
// the whole-second time of that confirmation.
extern int set_service_flag;
extern int flag_service_timeout;

constexpr const char* SERVICE_CODE = "73164";
constexpr const char* RANDOM_PLAY_NO = "99998";
constexpr const char* PUBLIC_PLAY_NO = "99999";

// The notice a digit typed with the list full shows ("歌曲已满,请稍后输入", 5 s), over a cleared
// TV page. Main thread.
void number_entry_full_notice(void);
// Takes keys 21, 48 to 57, 81 and 85 of the plain song screen.
void Proc_NOInput(unsigned char IR_KEY);
// A short number (5 to 7 digits typed) filled out to eight with leading zeros, as OK orders it.
// True when the entry now holds eight digits.
bool number_entry_fill_short(void);
// Empties the entry (Enter_Count, Enter_NO, SongNOInputted).
void number_entry_clear(void);
// The setup pages' song number as it is typed, with a '_' for every digit still wanted, so the
// page shows that a number has eight digits: "123_____". out holds 9 bytes.
void number_entry_slots(char* out);
