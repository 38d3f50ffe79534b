// The song information editor's fields: the text buffers taken from a record and the value
// cycles of its choice fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/song_fields.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"

namespace {
const std::string ZHANG = "\xD5\xC5";  // a Chinese character (GBK)

// A record field of n bytes: text, then spaces.
template <size_t N>
void put(char (&field)[N], const std::string& text) {
    // The spaces go in first, so a shorter text is padded and an empty one gives a blank field. No
    // terminator is written. A longer text is cut at N bytes: "ABCDEFGHI" plus ZHANG is 11 bytes,
    // so a 10-byte field ends in the first half of the character.
    memset(field, ' ', N);
    memcpy(field, text.data(), std::min(text.size(), N));
}

TEST(SongFields, CopyTakesTheTextsAsAnEntryDoes) {
    // The fields end differently. Two spaces end a name, so "LOVE  SONG" gives "LOVE", while the
    // single space in "AB CD" stays. In the singer's word one space already ends it ("zj lh" gives
    // "zj"), but the song's word keeps "ab cd".
    struct Case {
        std::string singer, name, singer_word, song_word;
        std::string want_singer, want_name, want_singer_word, want_song_word;
    } cases[] = {
        {"AB CD", "LOVE  SONG", "zj lh", "ab cd", "AB CD", "LOVE", "zj", "ab cd"},
        {"ABCDEFGHIJ", "12345678901234567890", "abcde", "abcdefghij", "ABCDEFGHIJ", "12345678901234567890",
         "abcde", "abcdefghij"},
        // a GBK character whose second byte would fall outside the field is left out
        {"ABCDEFGHI" + ZHANG, ZHANG + ZHANG + " A", "", "", "ABCDEFGHI", ZHANG + ZHANG + " A", "", ""},
        {"", "", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        put(g_Setup_SongData.Singer, c.singer);
        put(g_Setup_SongData.SongName, c.name);
        put(g_Setup_SongData.SingerWord, c.singer_word);
        put(g_Setup_SongData.SongWord, c.song_word);
        // Filling the whole buffer leaves no old terminator in it, so the empty and the
        // full-length singer pass only if the copy writes its own.
        memset(Song_Info_Singer, 'x', sizeof Song_Info_Singer);
        Copy_SongInfo();
        EXPECT_EQ(Song_Info_Singer, c.want_singer) << c.singer;
        EXPECT_EQ(Song_Info_SongName, c.want_name) << c.name;
        EXPECT_EQ(Song_Info_SingerWord, c.want_singer_word) << c.singer_word;
        EXPECT_EQ(Song_Info_SongWord, c.want_song_word) << c.song_word;
    }
}

TEST(SongFields, ChoiceCyclesWrapBothWays) {
    Change_Message();
    struct Case {
        // A code outside its cycle steps back into it: Channel 'f' goes right to '1' and left to
        // 'e', and Tone 'X' goes right to 'M' and left to 'F'.
        SongField field;
        char code;
        bool right;
        char want;
    } cases[] = {
        {SongField::Channel, '1', true, '2'},   {SongField::Channel, 'd', true, 'e'},
        {SongField::Channel, 'e', true, '1'},   {SongField::Channel, 'f', true, '1'},
        {SongField::Channel, 'j', true, '1'},   {SongField::Channel, 'j', false, 'i'},
        {SongField::Channel, 'f', false, 'e'},  {SongField::Channel, '1', false, 'e'},
        {SongField::Area, '7', true, 'A'},      {SongField::Area, 'A', true, '1'},
        {SongField::Area, '1', false, 'A'},     {SongField::Area, '8', true, 'A'},
        {SongField::Language, '6', true, 'E'},  {SongField::Language, 'E', true, '8'},
        {SongField::Language, '7', true, '8'},  {SongField::Language, '7', false, '6'},
        {SongField::Language, '1', false, 'B'}, {SongField::Language, 'B', true, '1'},
        {SongField::Tone, 'M', true, 'F'},      {SongField::Tone, 'F', true, 'O'},
        {SongField::Tone, 'O', true, 'M'},      {SongField::Tone, 'X', true, 'M'},
        {SongField::Tone, 'M', false, 'O'},     {SongField::Tone, 'F', false, 'M'},
        {SongField::Tone, 'X', false, 'F'},     {SongField::WordCount, '9', true, '1'},
        {SongField::WordCount, '1', false, '9'}, {SongField::WordCount, ':', true, '1'},
        {SongField::Dance, '8', true, ' '},     {SongField::Dance, ' ', false, '8'},
        {SongField::Mode, '9', true, ' '},      {SongField::Mode, ' ', true, '1'},
    };
    // The field is printed as a number because a scoped enum has no stream output of its own.
    for (const Case& c : cases)
        EXPECT_EQ(song_field_step(c.field, c.code, c.right), c.want)
            << (int)c.field << " '" << c.code << "' " << (c.right ? "right" : "left");
}

TEST(SongFields, VolumeStepsWithinItsRange) {
    // A step of 5 that would leave 10 to 100 is refused, not clamped: 96 stays 96 because 101 is
    // too high, and 14 stays 14 because 9 is too low.
    struct Case {
        int volume;
        bool right;
        int want;
    } cases[] = {{95, true, 100}, {100, true, 100}, {96, true, 96}, {15, false, 10}, {10, false, 10}, {14, false, 14}};
    for (const Case& c : cases) EXPECT_EQ(song_volume_step(c.volume, c.right), c.want) << c.volume;
}
}  // namespace
