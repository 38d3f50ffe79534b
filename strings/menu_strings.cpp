// Texts of the TV song-selection menus, the song types, the 3-D chart titles and the tables
// that are never switched.
#include "strings/vexo_all_strings.h"

// Row i here and row i of eMainMenu1 must mean the same entry, because Change_Message copies one
// table or the other by position. It finds them by adding c or e to the name of the active table,
// so the three names change together. The printed digit is only text: row 0 shows 1, row 9 shows
// 0, and rows from 10 on show none.
StringSource<19> cMainMenu1 = {
    "1.歌星点歌",  // 0
    "2.拼音点歌",  // 1
    "3.语别点歌",  // 2
    "4.歌曲类别",  // 3
    "5.舞曲精华",  // 4
    "6.笔画点歌",  // 5
    "7.我的最爱",  // 6
    "8.新歌推荐",  // 7
    "9.金曲排行",  // 8
    "0.新歌排行",  // 9
    "已点歌曲",  // 10
    "国语排行",  // 11
    "粤语排行",  // 12
    "闽南排行",  // 13
    "英语排行",  // 14
    "高级点歌",  // 15
    "  总排行",  // 16
    "手写点歌",  // 17
    "日语排行",  // 18
};
StringSource<19> eMainMenu1 = {
    "1.Singer",  // 0
    "2.Spelling",  // 1
    "3.Language",  // 2
    "4.Feature",  // 3
    "5.Dance",  // 4
    "6.Stroke",  // 5
    "7.Favorites",  // 6
    "8.New Song",  // 7
    "9.Pop Song",  // 8
    "0.Beverage",  // 9
    "Ordered",  // 10
    "CHINESE TOP",  // 11
    "CANTONESE TOP",  // 12
    "MINNAN TOP",  // 13
    "ENGLISH TOP",  // 14
    "Senior",  // 15
    "ALL TOP",  // 16
    "HANDWRITE",  // 17
    "JAPAN TOP",  // 18
};
// Holds pointers to the literals, not copies. A pointer read before a language switch therefore
// stays valid but keeps showing the old language.
StringTable<19> MainMenu1;

// Rows 8 and 9 name the same singer groups as rows 2 and 3 under the digits 5 and 6, so an entry
// is identified by its row, not by its text.
StringSource<10> cSingerMenu = {
    "1.大陆男星",  // 0
    "2.大陆女星",  // 1
    "3.港台男星",  // 2
    "4.港台女星",  // 3
    "5.海外男星",  // 4
    "6.海外女星",  // 5
    "7.团体歌星",  // 6
    "8.全部歌星",  // 7
    "5.港台男星",  // 8
    "6.港台女星",  // 9
};
StringSource<10> eSingerMenu = {
    "1.C.N Male",  // 0
    "2.C.N Female",  // 1
    "3.H&T Male",  // 2
    "4.H&T Female",  // 3
    "5.More Male",  // 4
    "6.More Female",  // 5
    "7.Group",  // 6
    "8.ALL",  // 7
    "3.H&T Male",  // 8
    "4.H&T Female",  // 9
};
StringTable<10> SingerMenu;

// The digits restart at row 8 and row 11 shows 9. Digit 1 thus belongs to both row 0 and row 8,
// and only rows 0 to 7 follow the rule digit = row + 1.
StringSource<12> cLangMenu = {
    "1.国语歌曲",  // 0
    "2.粤语歌曲",  // 1
    "3.闽南歌曲",  // 2
    "4.英语歌曲",  // 3
    "5.日文歌曲",  // 4
    "6.韩文歌曲",  // 5
    "7.越南歌曲",  // 6
    "8.柬埔寨歌",  // 7
    "1.印度歌曲",  // 8
    "2.马来歌曲",  // 9
    "3.印尼歌曲",  // 10
    "9.其它语别",  // 11
};
StringSource<12> eLangMenu = {
    "1.CHINESE",  // 0
    "2.CANTONESE",  // 1
    "3.MINNAN",  // 2
    "4.ENGLISH",  // 3
    "5.JAPANESE",  // 4
    "6.KOREAN",  // 5
    "7.VIETNAMESE",  // 6
    "8.CAMBODIAN",  // 7
    "1.INDIAN",  // 8
    "2.MALAYSIA",  // 9
    "3.INDONESIA",  // 10
    "9.OTHERS",  // 11
};
StringTable<12> LangMenu;

// Row i stands for titles of i + 1 characters, and the last row takes all longer ones.
StringSource<9> cChineseMenu = {
    "1.一字部",  // 0
    "2.二字部",  // 1
    "3.三字部",  // 2
    "4.四字部",  // 3
    "5.五字部",  // 4
    "6.六字部",  // 5
    "7.七字部",  // 6
    "8.八字部",  // 7
    "9.多字部",  // 8
};
StringSource<9> eChineseMenu = {
    "1.1 word",  // 0
    "2.2 words",  // 1
    "3.3 words",  // 2
    "4.4 words",  // 3
    "5.5 words",  // 4
    "6.6 words",  // 5
    "7.7 words",  // 6
    "8.8 words",  // 7
    "9.more words",  // 8
};
StringTable<9> ChineseMenu;

StringSource<3> cSpareMenu = {
    "1.字首点歌",
    "2.快速拼音点歌",
    "3.笔画点歌",
};
StringSource<3> eSpareMenu = {
    "1.First Chr",
    "2.Quick Spell",
    "3.Stroke",
};
StringTable<3> SpareMenu;

StringSource<9> cSongTypeMenu = {
    "1.合唱歌曲",  // 0
    "2.生日歌曲",  // 1
    "3.电影欣赏",  // 2
    "4.相声小品",  // 3
    "5.革命歌曲",  // 4
    "6.怀旧歌曲",  // 5
    "7.喜庆歌曲",  // 6
    "8.戏曲欣赏",  // 7
    "9.儿童歌曲",  // 8
};
StringSource<9> eSongTypeMenu = {
    "1.Chorus",  // 0
    "2.Birthday",  // 1
    "3.Movies",  // 2
    "4.Opuscul.",  // 3
    "5.Revolut.",  // 4
    "6.Oldie",  // 5
    "7.Celebra.",  // 6
    "8.Opera",  // 7
    "9.Nursery",  // 8
};
StringTable<9> SongTypeMenu;

// Two ASCII spaces take the place of one full-width character in the two-character names, which
// keeps them as wide as the others.
StringSource<8> cDanceMenu = {
    "1.串  烧",  // 0
    "2.迪士高",  // 1
    "3.恰  恰",  // 2
    "4.普鲁士",  // 3
    "5.探  戈",  // 4
    "6.华尔兹",  // 5
    "7.吉特巴",  // 6
    "8.慢  摇",  // 7
};
StringSource<8> eDanceMenu = {
    "1.Hit",  // 0
    "2.Disco",  // 1
    "3.Chacha",  // 2
    "4.Blues",  // 3
    "5.Tango",  // 4
    "6.Waltz",  // 5
    "7.Jitterbug",  // 6
    "8.Slow Disco",  // 7
};
StringTable<8> DanceMenu;

StringSource<3> cMyLoveMenu = {
    "确定",
    "取消",
    "注销",
};
StringSource<3> eMyLoveMenu = {
    "Enter",
    "Cancel",
    "Log Off",
};
StringTable<3> MyLoveMenu;

StringSource<2> cCollectMenu = {
    "收藏",
    "点播",
};
StringSource<2> eCollectMenu = {
    "Col.",
    "Ord.",
};
StringTable<2> CollectMenu;

StringSource<1> cMyLove_Msg = {"请输入多于四位数"};
StringSource<1> eMyLove_Msg = {"No less 4 words."};
StringTable<1> MyLove_Msg;

StringSource<1> cMyLove_Log = {"请注册："};
// The colon is a full-width character, so even the English text needs drawing code that handles
// double-byte characters.
StringSource<1> eMyLove_Log = {"Logging："};
StringTable<1> MyLove_Log;

StringSource<5> cINPUT = {
    "[123]",
    "[abc]",
    "[ABC]",
    "[拼音]",
    "[笔画]",
};
StringSource<5> eINPUT = {
    "[123]",
    "[abc]",
    "[ABC]",
    "[Spe.]",
    "[Stroke]",
};
StringTable<5> INPUT;

// Here the number is row + 1 throughout, so row 9 shows 10, unlike cMainMenu1. The order of the
// charts differs from that menu too, and rows cannot be shared between them.
StringSource<12> cTOP_3th = {
    "1.国语排行",  // 0
    "2.粤语排行",  // 1
    "3.闽南语排行",  // 2
    "4.情歌对唱排行",  // 3
    "5.英语排行",  // 4
    "6.日语排行",  // 5
    "7.新歌排行",  // 6
    "8.总排行",  // 7
    "9.印尼排行",  // 8
    "10.马来排行",  // 9
    "11.印度排行",  // 10
    "",  // 11
};
StringSource<12> eTOP_3th = {
    "1.Chinese Top",  // 0
    "2.Cantonese Top",  // 1
    "3.Hokkien Top",  // 2
    "4.Antiphonal",  // 3
    "5.English Top",  // 4
    "6.Japanese Top",  // 5
    "7.New songs Top",  // 6
    "8.All Top",  // 7
    "9.印尼排行",  // 8
    "10.马来排行",  // 9
    "11.印度排行",  // 10
    "",  // 11
};
StringTable<12> TOP_3th;

// The codes run '1' to '9' and then 'a' to 'j', so '1' is row 0, 'a' is row 9 and 'j' is row 18.
// Code and text are copied together, which means both languages need the same code in the same
// row.
const SONGTYPE_MESSAGE cTypeMessage[19] = {
    {'1', "VCD(左无人声)"},
    {'2', "VCD(右无人声)"},
    {'3', "DVD(单声轨,左无人声)"},
    {'4', "DVD(单声轨,右无人声)"},
    {'5', "DVD(0x80无人声,0x81有人声)"},
    {'6', "DVD(0x80有人声,0x81无人声)"},
    {'7', "DVD(0xc0无人声,0xc1有人声)"},
    {'8', "DVD(0xc0有人声,0xc1无人声)"},
    {'9', "XVID单声轨(左无人声)"},
    {'a', "XVID单声轨(右无人声)"},
    {'b', "XVID双声轨(第0轨无人声)"},
    {'c', "XVID双声轨(第1轨无人声)"},
    {'d', "ISO-MPEG4(左无人声)"},
    {'e', "ISO-MPEG4(右无人声)"},
    {'f', "DVD(0x88无人声,0x89有人声)"},
    {'g', "DVD(0x88有人声,0x89无人声)"},
    {'h', "DVD(0xa0无人声,0xa1有人声)"},
    {'i', "DVD(0xa0有人声,0xa1无人声)"},
    {'j', "MP3"},
};
// Names the track without vocals where the Chinese text describes both: code '6' has vocals on
// 0x80 and none on 0x81, hence 81 here.
const SONGTYPE_MESSAGE eTypeMessage[19] = {
    {'1', "VCD(No vocal in left)"},
    {'2', "VCD(No vocal in right)"},
    {'3', "DVD(No vocal in left)"},
    {'4', "DVD(No vocal in right)"},
    {'5', "DVD(No vocal in 80)"},
    {'6', "DVD(No vocal in 81)"},
    {'7', "DVD(No vocal in c0)"},
    {'8', "DVD(No vocal in c1)"},
    {'9', "XVID (No vocal in left)"},
    {'a', "XVID (No vocal in right)"},
    {'b', "XVID Double(No vocal in 0)"},
    {'c', "XVID Double(No vocal in 1)"},
    {'d', "MPEG4(No vocal in left)"},
    {'e', "MPEG4(No vocal in right)"},
    {'f', "DVD(No vocal in 88)"},
    {'g', "DVD(No vocal in 89)"},
    {'h', "DVD(No vocal in a0)"},
    {'i', "DVD(No vocal in a1)"},
    {'j', "MP3"},
};
SONGTYPE_MESSAGE TypeMessage[19];

// Not switched, as each language is named in its own words. Row 2 agrees with the Language value
// '2' that Change_Message tests for English.
StringSource<4> SetupValue2 = {
    "简体",
    "繁体",
    "English",
    "Deutsch",
};

StringSource<10> TV_NUMBER = {
    "① ",
    "② ",
    "③ ",
    "④ ",
    "⑤ ",
    "⑥ ",
    "⑦ ",
    "⑧ ",
    "⑨ ",
    "◎ ",
};

// Indexed by the digit of the key. The letters come first and the digit last, so key 7 gives P, Q,
// R, S and then 7; rows differ in length.
StringSource<10> KEY_TABLE = {
    " 0",
    "1",
    "ABC2",
    "DEF3",
    "GHI4",
    "JKL5",
    "MNO6",
    "PQRS7",
    "TUV8",
    "WXYZ9",
};

// Groups the alphabet strictly by threes, unlike KEY_TABLE: S is letter 18 counted from 0, so it
// sits in row 18 / 3 = 6, while KEY_TABLE has it under key 7.
StringSource<9> QKeyTable = {
    "1.ABC",
    "2.DEF",
    "3.GHI",
    "4.JKL",
    "5.MNO",
    "6.PQR",
    "7.STU",
    "8.VWX",
    "9.YZ",
};

// The five basic strokes in their customary order: horizontal, vertical, left-falling, dot,
// turning.
StringSource<5> StrokeTable = {
    "一",
    "丨",
    "丿",
    "丶",
    "乛",
};

// The byte pairs ascend, so neighbouring rows can bound a group: 15 rows bound 14 groups. Keep the
// order when editing.
StringSource<15> korea_word = {
    "\xB0\xA1",  // 가
    "\xB3\xAA",  // 나
    "\xB4\xD9",  // 다
    "\xB6\xF3",  // 라
    "\xB8\xB6",  // 마
    "\xB9\xD9",  // 바
    "\xBB\xE7",  // 사
    "\xBE\xC6",  // 아
    "\xC0\xDA",  // 자
    "\xC2\xF7",  // 차
    "\xC4\xAB",  // 카
    "\xC5\xB8",  // 타
    "\xC6\xC4",  // 파
    "\xC7\xCF",  // 하
    "\xC8\xFF",  // end of the table
};

// The new-song file in row 5 breaks the numbering: row 4 is top5, but row 6 is top6.
StringSource<9> top_string_8 = {
    "top1_8.txt",
    "top2_8.txt",
    "top3_8.txt",
    "top4_8.txt",
    "top5_8.txt",
    "top_new_8.txt",
    "top6_8.txt",
    "top7_8.txt",
    "top_8.txt",
};
