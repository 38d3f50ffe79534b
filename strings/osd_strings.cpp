// Texts that the TV display, the TV menus, the player and the system core draw.
#include "strings/vexo_all_strings.h"

// Texts are picked by row number, so a row inserted in the middle would shift the meaning of all
// rows after it. Add new rows at the end, and raise the size here, in emsg and in msg together: a
// size raised without a text leaves a null pointer in the last row. Rows 43 to 50 also follow the
// order of the link states, so they must stay together and in sequence.
StringSource<51> cmsg = {
    "输入",  // 0
    "暂停",  // 1
    "全部",  // 2
    "男调",  // 3
    "女调",  // 4
    "合调",  // 5
    "人声",  // 6
    "歌曲已满,请稍后输入",  // 7
    "调别",  // 8
    "新增",  // 9
    "无此歌曲",  // 10
    "音量",  // 11
    "插播",  // 12
    "无歌星资料",  // 13
    "无歌曲资料",  // 14
    "公播画面",  // 15
    "静音",  // 16
    "系统密码:",  // 17
    "密码错误",  // 18
    "Quorel点歌机 现正播放：",  // 19
    "下曲播放：",  // 20
    "分",  // 21
    "秒",  // 22
    "已播",  // 23
    "来宾请掌声鼓励！",  // 24
    "歌词",  // 25
    "无法连接网络",  // 26
    "请更改查询条件",  // 27
    "原唱",  // 28
    "伴唱",  // 29
    "导唱",  // 30
    "已点歌曲",  // 31
    "已收藏",  // 32
    "歌星",  // 33
    "歌名",  // 34
    "点播成功",  // 35
    "首",  // 36
    "无法写入",  // 37
    "评分：",  // 38
    "删除",  // 39
    "当前已经是最新版本",  // 40
    "下载完成，请重启",  // 41
    "现正播放：",  // 42
    // 43..50: the cloud link states AREA_ABNORMAL .. DISK_ERROR (net/ftp_server.h)
    "您所购买的产品不在授权的区域内，因此无法提供云端服务，谢谢！",  // 43
    "机器未注册",  // 44
    "机号失效",  // 45
    "发送数据错误",  // 46
    "网络异常",  // 47
    "访问云服务器失败",  // 48
    "硬盘空间不足",  // 49
    "磁盘写入错误",  // 50
};
// Rows 17, 19, 20, 38 and 42 are labels ending in a colon, some with a space after it. That space
// is part of the text and keeps the label apart from whatever follows.
StringSource<51> emsg = {
    "Input",  // 0
    "Pause",  // 1
    "All",  // 2
    "Male",  // 3
    "Female",  // 4
    "Mixed",  // 5
    "VOCAL",  // 6
    "ListFull",  // 7
    "Tone",  // 8
    "Add.",  // 9
    "No Song",  // 10
    "Vol.",  // 11
    "Ins.",  // 12
    "No Singer",  // 13
    "No Data",  // 14
    " Public",  // 15
    "Mute",  // 16
    "Password:",  // 17
    "Error",  // 18
    "Tarvenu Karaoke Machine  now playing: ",  // 19
    "Next Play:",  // 20
    "Min.",  // 21
    "Sec.",  // 22
    "Played",  // 23
    "Guest Clap!",  // 24
    "Lyr.",  // 25
    "Check Network",  // 26
    "INPUT AGAIN",  // 27
    "Org.",  // 28
    "Comp.",  // 29
    "Audio",  // 30
    "Ordered Song",  // 31
    "Collect",  // 32
    "Singer",  // 33
    "Name",  // 34
    "Ord.",  // 35
    "pcs",  // 36
    "No write ",  // 37
    "Score : ",  // 38
    "Del.",  // 39
    "It's the newest version now!",  // 40
    "Download success, please restart!",  // 41
    "now playing: ",  // 42
    "The product is not in an authorized region, so the service is not available. Thank you!",  // 43
    "Not registered",  // 44
    "Machine no error",  // 45
    "Send data error",  // 46
    "Net exception",  // 47
    "Connect server fail",  // 48
    "Out of space",  // 49
    "Disk error",  // 50
};
// Filled by Change_Message with pointers from cmsg or emsg. Until its first call the rows are
// null, so nothing may draw from this table earlier.
StringTable<51> msg;

StringSource<2> cTvset_effect = {
    "恢复音效设置",
    "恢复出厂设置",
};
// Both rows read alike in English; the Chinese texts tell them apart. Row 0 restores the
// sound-effect settings and row 1 the factory settings.
StringSource<2> eTvset_effect = {
    "Default",
    "Default",
};
StringTable<2> Tvset_effect;

// Rows 0 and 2 are captions, the others are states or refusals. Row 5 tells the user that the disc
// tray can be moved only from the system settings.
StringSource<6> cTvset_film = {
    "影片预览",  // 0
    "处理中",  // 1
    "影片格式",  // 2
    "无法支持",  // 3
    "歌曲播放中",  // 4
    "系统设定中才可出入仓",  // 5
};
StringSource<6> eTvset_film = {
    "Profile",  // 0
    "Process",  // 1
    "Format",  // 2
    "No use",  // 3
    "Playing ...",  // 4
    "CDROM use while system set",  // 5
};
StringTable<6> Tvset_film;

StringSource<1> cTvset_service = {" 服务 "};
StringSource<1> eTvset_service = {"Serv."};
// Also declared in strings/message_tables.h as a plain array of one pointer, so its type and size
// must change in both places.
StringTable<1> Tvset_service;

StringSource<5> ccall_msg = {
    "系统设置",
    "请输入密码：",
    "信息设为跑马灯",
    "*:评分  ->",
    "*:基本分->",
};
StringSource<5> ecall_msg = {
    "System Setup",
    "Input Password",
    "Msg for Scroll",
    "*:Socre  ->",
    "*:Base Score ->",
};
StringTable<5> call_msg;

// The spaces are deliberate padding: in GBK, where a Chinese character takes two bytes, rows 0 to
// 8 are each six bytes long. Labels of equal width can replace one another in the same spot, so
// keep the width when changing a text.
StringSource<11> cExternalCommandMsg = {
    "标  准",  // 0
    "唱  将",  // 1
    "快  歌",  // 2
    "慢  歌",  // 3
    " MIC+ ",  // 4
    " MIC- ",  // 5
    "标准调",  // 6
    "升  调",  // 7
    "降  调",  // 8
    "功放音量+",  // 9
    "功放音量-",  // 10
};
StringSource<11> eExternalCommandMsg = {
    " Std. ",  // 0
    "Expert",  // 1
    " F.S. ",  // 2
    " S.S. ",  // 3
    " MIC+ ",  // 4
    " MIC- ",  // 5
    "S.Key",  // 6
    "Key Up",  // 7
    "Key Dn",  // 8
    " VOL+ ",  // 9
    " VOL- ",  // 10
};
StringTable<11> ExternalCommandMsg;

// Rows 0 to 4 name the scene being played, and row 5 says that the function cannot be used. The
// trailing spaces of row 5 bring it to the width of the other rows.
StringSource<6> cSceneMsg = {
    "场景音效播放中：会议",  // 0
    "场景音效播放中：车站",  // 1
    "场景音效播放中：马路",  // 2
    "场景音效播放中：餐厅",  // 3
    "场景音效播放中：工地",  // 4
    "无法使用            ",  // 5
};
StringSource<6> eSceneMsg = {
    "Playing：in meeting",  // 0
    "Playing：at station ",  // 1
    "Playing：street     ",  // 2
    "Playing : restaurant",  // 3
    "Playing：at site    ",  // 4
    "Can't use          ",  // 5
};
StringTable<6> SceneMsg;

// The mode counts from 1: mode 1 gives row 0 and mode 6 gives row 5, while 0, 7 or a negative mode
// gives null, which the caller has to expect. A valid mode also yields null before Change_Message
// has filled SceneMsg. The pointer belongs to the language active at the call, so fetch it again
// after a switch.
const char* scene_text(int mode) { return mode >= 1 && mode <= 6 ? SceneMsg[mode - 1] : nullptr; }

// ON comes before OFF, so a flag cannot serve as the row directly: an enabled effect needs row 0
// and a disabled one row 1.
StringSource<6> cBBE_Msg = {
    "开",  // 0
    "关",  // 1
    "环绕",  // 2
    "低音",  // 3
    "高音",  // 4
    "缺省值",  // 5
};
StringSource<6> eBBE_Msg = {
    "ON",  // 0
    "OFF",  // 1
    "Surround",  // 2
    "Low",  // 3
    "High",  // 4
    "Default",  // 5
};
StringTable<6> BBE_Msg;

StringSource<2> cSurround_SoundEffect = {
    "效果一",
    "效果二",
};
StringSource<2> eSurround_SoundEffect = {
    "Eff_1",
    "Eff_2",
};
StringTable<2> Surround_SoundEffect;

// Row 0 stands for the factory values and row 1 for those set by the operator of the venue.
StringSource<2> cBBE_DefaultMsg = {
    "出厂默认值",
    "业者设置值",
};
StringSource<2> eBBE_DefaultMsg = {
    "Default",
    "Customer",
};
StringTable<2> BBE_DefaultMsg;

// The right channel, row 2, comes before the left one, row 3. In the same way rows 4 and 5 are
// rewind then fast forward, and rows 6 and 7 repeat the whole disc or a single track.
StringSource<10> cDVDMode_Msg = {
    "选时",  // 0
    "章节",  // 1
    "右声道",  // 2
    "左声道",  // 3
    "快退",  // 4
    "快进",  // 5
    "全碟重复",  // 6
    "单曲重复",  // 7
    "请确认光驱状态",  // 8
    "光盘出仓",  // 9
};
StringSource<10> eDVDMode_Msg = {
    "Time",  // 0
    "Chp.",  // 1
    "R Track",  // 2
    "L Track",  // 3
    "Back",  // 4
    "Fast",  // 5
    "All Rep.",  // 6
    "Single Rep.",  // 7
    "Disc ok?",  // 8
    "Disk exit",  // 9
};
StringTable<10> DVDMode_Msg;

// A single text is still an array of one, which lets Change_Message switch it with the same
// template as the large tables; readers take row 0.
StringSource<1> cTrack_Msg = {"声道"};
StringSource<1> eTrack_Msg = {"Track"};
StringTable<1> Track_Msg;

StringSource<1> cLack_Disk = {"无光盘，请确认!"};
StringSource<1> eLack_Disk = {"No Disc!"};
StringTable<1> Lack_Disk;

StringSource<1> cG_Stings_Booting = {"启动中..."};
StringSource<1> eG_Stings_Booting = {"Running..."};
// The boot banner reads this table, so Change_Message has to run before the banner is drawn. As
// with Tvset_service, strings/message_tables.h repeats the declaration and has to agree with it.
StringTable<1> G_Stings_Booting;

StringSource<1> cLoadAllSingerMsg = {"资料读取中，请稍候"};
StringSource<1> eLoadAllSingerMsg = {"Data loading,wait"};
StringTable<1> LoadAllSingerMsg;

StringSource<1> cNo_SongFindMsg = {"无此歌曲编号!!"};
StringSource<1> eNo_SongFindMsg = {"No song!!"};
StringTable<1> No_SongFindMsg;

StringSource<1> cInput_SongNOMsg = {"请输入歌号"};
StringSource<1> eInput_SongNOMsg = {"Input song number"};
StringTable<1> Input_SongNOMsg;

// The words in brackets name remote-control keys. Rows 0 and 1 explain how to start and leave the
// video, and row 2 reports that there is none.
StringSource<3> cAdd_Song_Viedo_Message = {
    "[开始]:播放加歌视频",
    "[返回]:退出视频播放",
    "加歌视频不存在",
};
StringSource<3> eAdd_Song_Viedo_Message = {
    "[Start]PlayAddSongVideo",
    "[Return]Finish playing",
    "No AddSong Video",
};
StringTable<3> Add_Song_Viedo_Message;

// A USB disk as the drive choosers list it, by its place among them (1, 2, ...).
StringSource<1> cUsbDiskName = {"U盘%d"};
// A printf format: both languages need exactly one integer conversion, because the same argument
// is used whichever is active. Place 2 reads USB disk 2.
StringSource<1> eUsbDiskName = {"USB disk %d"};
StringTable<1> UsbDiskName;

// Three action labels share one string, with only spaces between them, so they cannot be fetched
// or highlighted by row.
StringSource<1> cpreview_str = {"优先  点播  收藏"};
StringSource<1> epreview_str = {"Pri. order col. "};
StringTable<1> preview_str;

// Rows 0 and 1 are messages and the menu starts at row 2, so the printed number is row - 1: music
// is row 4 and shows 3.
StringSource<10> cUSBMODE_MSG = {
    "不支持此文件格式",  // 0
    "无可用资料",  // 1
    "1.视频",  // 2
    "2.图片",  // 3
    "3.音乐",  // 4
    "4.目录模式",  // 5
    "5.光盘模式",  // 6
    "",  // 7: unused
    "",  // 8: unused
    "",  // 9: unused
};
StringSource<10> eUSBMODE_MSG = {
    "No support file format",  // 0
    "No file",  // 1
    "1.Video",  // 2
    "2.Picture",  // 3
    "3.Music",  // 4
    "4.Dir. Mode",  // 5
    "5.Disc Mode",  // 6
    "",  // 7: unused
    "",  // 8: unused
    "",  // 9: unused
};
StringTable<10> USBMODE_MSG;

// The leading mark is part of each text here and in cSystem_BasicSetingMenu, so a caller that
// needs the bare name has to skip two characters.
StringSource<4> cMain_Setup_Menu = {
    "*:系统密码设定",
    "*:增删歌曲",
    "*:歌曲资料维护",
    "*:系统基本设置",
};
StringSource<4> eMain_Setup_Menu = {
    "*:Sys. Pwd Set",
    "*:Add/Del Song",
    "*:Data Maintain",
    "*:Basic Setting",
};
StringTable<4> Main_Setup_Menu;

// Several entries are close in wording and must not be swapped: row 6 is the amplifier volume and
// row 15 the system volume, while row 7 saves the sound effects and row 8 restores them. Row 13
// teaches the machine the amplifier's remote codes.
StringSource<21> cSystem_BasicSetingMenu = {
    "*:语别",  // 0
    "*:云端加入本地",  // 1
    "*:公播画面设置",  // 2
    "*:个性化信息",  // 3
    "*:更新系统程序",  // 4
    "*:歌星图片",  // 5
    "*:功放音量",  // 6
    "*:音效记录",  // 7
    "*:音效恢复",  // 8
    "*:下曲提示",  // 9
    "*:接唱音量",  // 10
    "*:智能搜歌",  // 11
    "*:外设装置",  // 12
    "*:功放学习",  // 13
    "*:触摸屏校准",  // 14
    "*:系统音量",  // 15
    "*:本机信息",  // 16
    "*:微信点歌",  // 17
    "*:评分设置",  // 18
    "*:HDMI&AV",  // 19
    "*:无线设置->",  // 20
};
StringSource<21> eSystem_BasicSetingMenu = {
    "*:Lang",  // 0
    "*:Show Cloud",  // 1
    "*:Public Setting",  // 2
    "*:Per. Message",  // 3
    "*:Update Sys Prog",  // 4
    "*:Picture",  // 5
    "*:AMP Vol",  // 6
    "*:BBE Save",  // 7
    "*:BBE Org.",  // 8
    "*:Next Msg",  // 9
    "*:Song Vol",  // 10
    "*:Search Song",  // 11
    "*:OtherDev",  // 12
    "*:AMP Study",  // 13
    "*:Touch Screen ",  // 14
    "*:Sys Vol",  // 15
    "*:Local Msg",  // 16
    "*:Wechat",  // 17
    "*:Score Setting",  // 18
    "*:HDMI&AV",  // 19
    "*:Wifi Set->",  // 20
};
StringTable<21> System_BasicSetingMenu;

// Rows 0, 1 and 6 are format hints, row 6 being the date with the hour added. Row 10 repeats the
// first half of row 4 without the cancel key. Row 5 is shown while the clock is being set, and row
// 11 says that a restart is needed afterwards.
StringSource<20> cRTC_MSG = {
    "(年/月/日)",  // 0
    "(时/分)",  // 1
    "重新设置请按[更改]",  // 2
    "[左/右]移动栏位 [上/下]调整时间",  // 3
    "[输入]修改完成 [返回]取消设置",  // 4
    "时间重置中，请稍候!!",  // 5
    "(年/月/日:时)",  // 6
    "系统时间",  // 7
    "",  // 8: unused
    "请移除USB装置并重新启动机器",  // 9
    "[输入]修改完成",  // 10
    "系统时间已更新，请重新启动机器",  // 11
    "",  // 12: unused
    "",  // 13: unused
    "",  // 14: unused
    "",  // 15: unused
    "",  // 16: unused
    "",  // 17: unused
    "",  // 18: unused
    "",  // 19: unused
};
// The return key is called [Esc] here but [Back] in esetup_umsg, so a text moved between the two
// tables needs its key name checked.
StringSource<20> eRTC_MSG = {
    "(Y/M/D)",  // 0
    "(H/M)",  // 1
    "Setting press [Del]",  // 2
    "[L/R]Move [Up/Dn]Modify Time",  // 3
    "[Enter]Save [Esc]Cancel",  // 4
    "Set time，wait!!",  // 5
    "(Y/M/D:H)",  // 6
    "Sys. Time",  // 7
    "",  // 8: unused
    "Take out USB and Restart Power",  // 9
    "[Enter]Save",  // 10
    "Need restart power before refresh Sys. time.",  // 11
    "",  // 12: unused
    "",  // 13: unused
    "",  // 14: unused
    "",  // 15: unused
    "",  // 16: unused
    "",  // 17: unused
    "",  // 18: unused
    "",  // 19: unused
};
StringTable<20> RTC_MSG;

// Some rows are parts of a group. Rows 15 and 16 read as one sentence over two lines: press start
// to update, or return to leave. Rows 19 to 25 belong to the loader and romfs updates, with the
// warning not to cut the power in row 20. Disk captions begin at row 37 with the main disk, and
// device n follows at row 37 + n, so device 3 is row 40.
StringSource<50> csetup_umsg = {
    "歌星名重复",  // 0
    "此类歌星资料已满",  // 1
    "新密码不符",  // 2
    "",  // 3: unused
    "",  // 4: unused
    "处理中...",  // 5
    "无备份列表",  // 6
    "密码记录中...",  // 7
    "歌号重复",  // 8
    "请按[导唱]键切换符号",  // 9
    "无字典",  // 10
    "无此拼音",  // 11
    "检查光盘与U盘中...",  // 12
    "并未侦测到可用的光盘或U盘",  // 13
    "请按[返回]离开",  // 14
    "请按[开始]进行更新",  // 15
    "或是[返回]离开",  // 16
    "指令文件不存在",  // 17
    "请按[返回]离开",  // 18
    "指令:更新loader",  // 19
    "更新期间不可关闭电源",  // 20
    "将于重启后生效",  // 21
    "无法开启loader装置!",  // 22
    "指令:更新romfs",  // 23
    "无法开启romfs装置!",  // 24
    "无法取得文件大小!",  // 25
    "复原失败",  // 26
    "终端需要重启才能生效!",  // 27
    "请重启！",  // 28
    "VUV遥控器【方向键】：选择项目",  // 29
    "VUV遥控器【输入键】：设置键值",  // 30
    "VUV遥控器【返回键】：退出",  // 31
    "设置成功",  // 32
    "按键不一致，设置失败",  // 33
    "未按任何键，设置失败",  // 34
    "歌曲总数:",  // 35
    "硬盘剩余空间:",  // 36
    "主硬盘:",  // 37
    "设备一:",  // 38
    "设备二:",  // 39
    "设备三:",  // 40
    "无装置",  // 41
    "备份失败",  // 42
    "复原失败",  // 43
    "请点击画面上的红点",  // 44
    "IP设置成功",  // 45
    "IP设置失败",  // 46
    "正在获取...",  // 47
    "文件不存在",  // 48
    "",  // 49: unused
};
// Row 2 is broader than its Chinese counterpart, which says that the new passwords do not match.
// Rows 33 and 34 are two different failures of key learning: the presses did not agree, or no key
// was pressed.
StringSource<50> esetup_umsg = {
    "The Same Singer",  // 0
    "Singer Info is full ",  // 1
    "Error!",  // 2
    "",  // 3: unused
    "",  // 4: unused
    "Process...",  // 5
    "No update list",  // 6
    "Password save",  // 7
    "The Same No.",  // 8
    "change sign:[Audio]",  // 9
    "No dictionary",  // 10
    "No Spell",  // 11
    "Check Disk & USB...",  // 12
    "No avalidable Disc & USB",  // 13
    "Cancel press [Back]",  // 14
    "Refesh press [Start]",  // 15
    "Or Cancel press [Back]",  // 16
    "No file",  // 17
    "Cancel press [Back]",  // 18
    "Active:Refresh loader",  // 19
    "Refresh During no power off",  // 20
    "Avaliable need restart",  // 21
    "No start loader device!",  // 22
    "Active:Refresh romfs",  // 23
    "No start romfs device!",  // 24
    "NO gain file size!",  // 25
    "Restore fail",  // 26
    "The Machine need restart!",  // 27
    "Please Restart !",  // 28
    "VUV Remote【Arrow】：Select ",  // 29
    "VUV Remote【Input】：Set Key",  // 30
    "VUV Remote【Back】：Exit",  // 31
    "Set success",  // 32
    "The key no Same ,Set fail",  // 33
    "No press  any key，Set fail",  // 34
    "Song total:",  // 35
    "Avaliable HDD space :",  // 36
    "Master HDD:",  // 37
    "Device 1:",  // 38
    "Device 2:",  // 39
    "Device 3:",  // 40
    "No Device",  // 41
    "Backup Failed",  // 42
    "Restore Failed",  // 43
    "Please press the red dot on the screen",  // 44
    "Set IP success",  // 45
    "Set IP Failed",  // 46
    "Acquiring...",  // 47
    "File not exist",  // 48
    "",  // 49: unused
};
// Rows 14 and 18 hold the same text in either language, and rows 26 and 43 both report a failed
// restore, so search for uses by row number before changing one of them.
StringTable<50> setup_umsg;

// Rows do not follow the screen order. The first menu shows 1 to 5 from rows 3, 4, 1, 2 and 67.
// The action menu has two forms: rows 19, 20 and 21 with the hint in row 23, or, without the
// delete action, rows 19 and 22 with the hint in row 24. Row 22 therefore repeats row 21 under the
// number 2, and both must be changed together.
StringSource<70> cSMARTDELETESONG_MSG = {
    "请按[1-5]选择列表方式",  // 0
    "3.查看历史删歌列表",  // 1
    "4.删除历史删歌列表",  // 2
    "1.所有歌曲",  // 3
    "2.未点播歌曲",  // 4
    "选取%.3d笔,从选取列表中移除",  // 5
    "选取%.3d笔,统计删除空间按[已点]",  // 6
    "请开始选取删歌列表",  // 7
    "已删除约 %d 兆容量",  // 8
    "删除空间计算中",  // 9
    "总删除空间约 %d 兆",  // 10
    "选取或取消按[1-6]",  // 11
    "整页全选按[优先]",  // 12
    "整页取消按[重唱]",  // 13
    "回上层或离开按[返回]",  // 14
    "计算删除容量按[已点]",  // 15
    "选取完成按[跳下曲]",  // 16
    "离开按[返回]",  // 17
    "功能选择",  // 18
    "1. 查看删歌列表",  // 19
    "2. 执行歌曲删除",  // 20
    "3. 导出删歌列表",  // 21
    "2. 导出删歌列表",  // 22
    "取消按[返回] 功能选择按[1-3]",  // 23
    "离开按[返回] 功能选择按[1-2]",  // 24
    "删除总曲数:",  // 25
    "删除按[开始]",  // 26
    "取消按[返回]",  // 27
    "请勿关闭电源",  // 28
    "歌曲删除后即无法点播",  // 29
    "删除完成共%d首",  // 30
    "导出总曲数:",  // 31
    "USB装置已存在删歌列表",  // 32
    "覆盖按[开始]",  // 33
    "列表接续按[输入]",  // 34
    "列表导出中，请稍候",  // 35
    "暂时无法操作",  // 36
    "导出删歌列表失败",  // 37
    "请勿移除USB装置",  // 38
    "或关闭电源",  // 39
    "列表DEL_SONG.TXT导出完成",  // 40
    "歌单资料处理中",  // 41
    "请稍候!!",  // 42
    "历史列表",  // 43
    "无历史列表",  // 44
    "翻页按[上下页]",  // 45
    "离开按[返回] 列表导出按[开始]",  // 46
    "删除历史列表",  // 47
    "历史删歌列表共有%d首歌曲",  // 48
    "删除历史列表按[开始]",  // 49
    "历史列表已删除",  // 50
    "主菜单",  // 51
    "选取列表",  // 52
    "说明按[导唱] 下一步按[跳下曲]",  // 53
    "歌曲已删除，是否导出列表",  // 54
    "导出按[开始]或按任意键离开",  // 55
    "离开按[返回] 翻页按[上下页]",  // 56
    "离开按[返回] 移除歌曲按[1-6]",  // 57
    "移除歌曲",  // 58
    "移除数:",  // 59
    "确认移除按[输入]",  // 60
    "取消移除按[返回]",  // 61
    "选取列表尚未执行删除",  // 62
    "离开按[返回]或按任意键继续",  // 63
    "超过选取限制",  // 64
    "尚未选取删除歌曲",  // 65
    "请开始选取删歌列表",  // 66
    "5.编号删歌",  // 67
    "",  // 68: unused
    "",  // 69: unused
};
// Rows 5, 6, 8, 10, 30 and 48 are printf formats and take one integer each, so their conversions
// must match the Chinese rows. The precision in %.3d pads with zeros: 7 prints as 007. Rows 32 to
// 34 form one question about a list already on the USB device: row 33 overwrites it and row 34
// appends to it. Rows 38 and 39 are one warning split over two lines.
StringSource<70> eSMARTDELETESONG_MSG = {
    "Press [1-5] select :",  // 0
    "3.Show del songlist",  // 1
    "4.Remove del songlist",  // 2
    "1.All songs",  // 3
    "2.No order songs",  // 4
    "Select %.3d,remove it from list",  // 5
    "Select %.3d,del space [Order]",  // 6
    "Select del songs list",  // 7
    "Del songs %d M",  // 8
    "Del space ...",  // 9
    "All del space %d M",  // 10
    "Select  press [1-6]",  // 11
    "Select all press [Priority]",  // 12
    "Cancel  page [Repeat]",  // 13
    "Back [Esc]",  // 14
    "Count del size [Order]",  // 15
    "Select Finish [Next]",  // 16
    "Back [Esc]",  // 17
    "Select Item",  // 18
    "1. Show del songlist",  // 19
    "2. Del songs",  // 20
    "3. Copy del songlist",  // 21
    "2. Copy del songlist",  // 22
    "Back [Esc],Item Select [1-3]",  // 23
    "Back [Esc],Item Select [1-2]",  // 24
    "Del sel songs:",  // 25
    "Del [Start]",  // 26
    "Cancel [Esc]",  // 27
    "No Power off",  // 28
    "No order deleted songs",  // 29
    "Del finish %d songs",  // 30
    "Copy all songs:",  // 31
    "USB Device exist  del songist",  // 32
    "Recover [Start]",  // 33
    "Connect Songlist [Enter]",  // 34
    "Copy del songlist ...",  // 35
    "No operation",  // 36
    "Copy del songlist fail",  // 37
    "NO remove USB device",  // 38
    "Or turn off power",  // 39
    "Copy DEL_SONG.TXT finish",  // 40
    "Process...",  // 41
    "Pls wait...",  // 42
    "Del songlist",  // 43
    "Null list",  // 44
    "Page [Up/Dn page]",  // 45
    "Back [Esc],copy list [Start]",  // 46
    "Remove del songlist",  // 47
    "Del songlist have %d songs",  // 48
    "Remove del songlist [Start]",  // 49
    "list delect",  // 50
    "Main",  // 51
    "Select list ",  // 52
    "Explain [Audio],Next [Next]",  // 53
    "Songs deleted,if copy list?",  // 54
    "Copy[Start],Back press any key",  // 55
    "Back [Esc],Page [Up/Dn page]",  // 56
    "Back [Esc],Del song [1-6]",  // 57
    "Del song",  // 58
    "Del song count:",  // 59
    "Yes [Enter]",  // 60
    "Cancel [Esc]",  // 61
    "Select list ,No deleted.",  // 62
    "Back[Esc],Continue any key",  // 63
    "excess sel limit",  // 64
    "No sel song",  // 65
    "sel deleted songlist",  // 66
    "5.No. Delete",  // 67
    "",  // 68: unused
    "",  // 69: unused
};
// Shares its format rows with both languages, so pass an integer only to those rows and draw the
// others as plain text.
StringTable<70> SMARTDELETESONG_MSG;
