// Titles and labels of the classic touch pages, one row per use, three columns (simplified,
// traditional, English) indexed by g_Language_Index. Compiled as GBK like every text here.
#include "strings/vexo_all_strings.h"

const char* const g_VGA_String_Tip[68][3] = {
    // Singer pages: the category page, then the singer lists by category '1'..'8'.
    {"歌星点歌", "歌星點歌", "Singer"},
    {"大陆男星", "大陸男星", "C.N Male"},
    {"大陆女星", "大陸女星", "C.N Female"},
    {"港台男星", "港臺男星", "H&T Male"},
    {"港台女星", "港臺女星", "H&T Female"},
    {"海外男星", "海外男星", "More Male"},
    {"海外女星", "海外女星", "More Female"},
    {"团体歌星", "團體歌星", "Group"},
    {"全部歌星", "全部歌星", "All"},
    {"歌名点歌", "歌名點歌", "Song Name"},
    // 10: the language page and its lists (11-21).
    {"语种点歌", "語種點歌", "Language"},
    {"国语", "國語", "Chinese"},
    {"粤语", "粵語", "Cantonese"},
    {"闽南语", "閩南語", "Minnan"},
    {"英语", "英語", "English"},
    {"日语", "日語", "Japanese"},
    {"韩语", "韓語", "Korean"},
    {"越南语", "越南語", "Vietnamese"},
    {"柬埔寨语", "柬埔寨語", "Cambodian"},
    {"印度语", "印度語", "Indian"},
    {"马来语", "馬來語", "Malaysia"},
    {"印尼语", "印尼語", "Indonesia"},
    // 22: other languages, the advanced page, numbers, favourites, handwriting.
    {"其他语种", "其他語種", "Others"},
    {"高级点歌", "高級點歌", "Advanced"},
    {"编号点歌", "編號點歌", "Number"},
    {"我的收藏", "我的收藏", "One Night"},
    {"手写点歌", "手寫點歌", "Hand Write"},
    // 27: song types (28-35).
    {"特色歌曲", "特色歌曲", "Feature"},
    {"合唱歌曲", "合唱歌曲", "Chorus"},
    {"生日歌曲", "生日歌曲", "Birthday"},
    {"小品", "小品", "Opuscul."},
    {"革命歌曲", "革命歌曲", "Revolut."},
    {"怀旧金曲", "懷舊金曲", "Oldie"},
    {"喜庆歌曲", "喜慶歌曲", "Celebra."},
    {"戏曲", "戲曲", "Opera"},
    {"儿童歌曲", "兒童歌曲", "Children's"},
    // 36: movies, then the dance page and its dances (38-45).
    {"电影金曲", "電影金曲", "Movies"},
    {"舞曲", "舞曲", "Dance"},
    {"流行舞曲", "流行舞曲", "Hit Dance"},
    {"迪斯科", "迪斯科", "Disco"},
    {"恰恰", "恰恰", "Chacha"},
    {"布鲁斯", "布魯斯", "Blues"},
    {"探戈", "探戈", "Tango"},
    {"华尔兹", "華爾茲", "Waltz"},
    {"吉特巴", "吉特巴", "Jitterbug"},
    {"慢迪斯科", "慢迪斯科", "Slow Disco"},
    // 46: the chart page and its charts (47-53).
    {"排行榜", "排行榜", "Hit Songs"},
    {"国语排行", "國語排行", "Chinese Top"},
    {"粤语排行", "粵語排行", "Canton Top"},
    {"闽南语排行", "閩南語排行", "Minnan Top"},
    {"英语排行", "英語排行", "English Top"},
    {"日语排行", "日語排行", "Japan Top"},
    {"新歌排行", "新歌排行", "New Song"},
    {"总排行", "總排行", "All Top"},
    // 54: the ordered and played songs.
    {"已点歌曲", "已點歌曲", "Ordered"},
    {"已唱歌曲", "已唱歌曲", "Played"},
    // 56: word-count labels of the search keypad.
    {"一字部", "一字部", "1 word"},
    {"二字部", "二字部", "2 words"},
    {"三字部", "三字部", "3 words"},
    {"四字部", "四字部", "4 words"},
    {"五字部", "五字部", "5 words"},
    {"六字部", "六字部", "6 words"},
    {"七字部", "七字部", "7 words"},
    {"多字部", "多字部", "more words"},
    // 64: unused; 65 and 67: the preview's tips; 66: unused.
    {"", "", ""},
    {"歌曲文件不存在", "歌曲文件不存在", "File does not exist"},
    {"", "", ""},
    {"解码器使用中  ", "解碼器使用中  ", "Decoder in use"},
};

// Said on both touch skins when a handwritten character leaves the list of songs or singers
// empty.
const char* const hand_no_song_string[3] = {"没有以此字开头的歌曲", "沒有以此字開頭的歌曲", "No matching song"};
const char* const hand_no_singer_string[3] = {"没有以此字开头的歌星", "沒有以此字開頭的歌星", "No matching singer"};
