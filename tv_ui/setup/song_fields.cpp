#include "tv_ui/setup/song_fields.h"

#include <cstring>

#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/name_field.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"

// Main thread only.
char Song_Info_Singer[11];
char Song_Info_SongName[21];
char Song_Info_SingerWord[6];
char Song_Info_SongWord[11];

namespace {
// One field of the record into its buffer (out holds n + 1 bytes).
void take(char* out, const char* field, int n, bool first_space) {
    char text[21] = {};
    memcpy(text, field, (size_t)n);
    memset(out, 0, (size_t)n + 1);
    if (first_space) {
        for (int i = 0; i < n && text[i] != '\0' && text[i] != ' '; i++) out[i] = text[i];
        return;
    }
    name_field_take(out, text, n);
}

// Step within a cycle; a code outside it comes in at `enter_right` / `enter_left`.
char step(const char* cycle, char code, bool right, char enter_right, char enter_left) {
    const char* at = code != '\0' ? strchr(cycle, code) : nullptr;
    if (at == nullptr) return right ? enter_right : enter_left;
    const size_t n = strlen(cycle), i = (size_t)(at - cycle);
    return right ? cycle[(i + 1) % n] : cycle[(i + n - 1) % n];
}

// The vocal channels: right from "e" or any later type goes to "1", left from "1" to "e".
char step_channel(char code, bool right) {
    int i = 0;
    while (i < 19 && TypeMessage[i].type != code) i++;
    constexpr int LAST = 13;  // "e"
    if (i == 19) return right ? TypeMessage[0].type : TypeMessage[LAST].type;
    if (right) return i >= LAST ? TypeMessage[0].type : TypeMessage[i + 1].type;
    return i == 0 ? TypeMessage[LAST].type : TypeMessage[i - 1].type;
}
}  // namespace

void Copy_SongInfo(void) {
    const SONGDATA& s = g_Setup_SongData;
    take(Song_Info_Singer, s.Singer, 10, false);
    take(Song_Info_SongName, s.SongName, 20, false);
    take(Song_Info_SingerWord, s.SingerWord, 5, true);
    take(Song_Info_SongWord, s.SongWord, 10, false);
}

char song_field_step(SongField field, char code, bool right) {
    switch (field) {
        case SongField::Channel: return step_channel(code, right);
        // "8" (all singers) stands between "7" and "A" without being in the cycle.
        case SongField::Area:
            return code == '8' ? (right ? 'A' : '7') : step("1234567A", code, right, '1', 'A');
        // "7" shares its language with "E" and leaves the cycle on either side of it.
        case SongField::Language:
            return code == '7' ? (right ? '8' : '6') : step("123456E89AB", code, right, '1', 'B');
        case SongField::Tone:
            if (code != 'M' && code != 'F') return right ? 'M' : 'F';
            return right ? (code == 'M' ? 'F' : 'O') : (code == 'M' ? 'O' : 'M');
        case SongField::WordCount:
            return step("123456789", code > '9' ? '9' : code, right, '1', '9');
        case SongField::Dance: return step(" 12345678", code, right, ' ', '8');
        case SongField::Mode: return step(" 123456789", code, right, ' ', '9');
    }
    return code;
}

int song_volume_step(int volume, bool right) {
    if (right) return volume < 96 ? volume + 5 : volume;
    return volume > 14 ? volume - 5 : volume;
}
