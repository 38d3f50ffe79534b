// Texts of the setup menus, the touch-screen setup pages and the song-library tools.
#include "strings/record_failure_strings.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/list_copy_strings.h"
#include "strings/restart_ahead_strings.h"
#include "strings/song_missing_strings.h"
#include "strings/vexo_all_strings.h"

// Holds the words of the setup pages and the song tools in Chinese and English, from passwords and
// Wi-Fi to recording, deleting and program updates. The texts come in sets of three: a source
// starting with c for Chinese, one starting with e for English, and a table under the bare name,
// which is given no text in its definition. A text is known by its row number, so row n has to
// mean the same thing in both languages. Inserting a row in the middle shifts the later ones and
// changes what existing indices show. Rows with %d or %s are printf formats, and both languages
// must take the same arguments in the same order.
StringSource<7> cPassWord_Setup_Menu = {
    "系统密码设定",  // 0
    "输入旧密码",  // 1
    "输入新密码",  // 2
    "第一遍",  // 3
    "第二遍",  // 4
    "取消",  // 5
    "确认",  // 6
};
// Rows 1 and 2 name the old and the new password, while rows 3 and 4 label the two entries of the
// new one. The English "Check" is therefore the second typing, not a button; the buttons are rows
// 5 and 6.
StringSource<7> ePassWord_Setup_Menu = {
    "Sys. Pwd Set",  // 0
    "Old Password",  // 1
    "New Password",  // 2
    "First ",  // 3
    "Check",  // 4
    "Cancel",  // 5
    "Ok",  // 6
};
StringTable<7> PassWord_Setup_Menu;

StringSource<1> cInputNewPassWordMsg = {"请输入新密码"};
StringSource<1> eInputNewPassWordMsg = {"Enter new Pwd"};
StringTable<1> InputNewPassWordMsg;

StringSource<1> csave_failmsg = {"密码修改错误"};
StringSource<1> esave_failmsg = {"Error"};
StringTable<1> save_failmsg;

// Success and failure of a password change are separate one-row tables, not two rows of one, so
// each is read at row 0 and a result flag cannot serve as the index.
StringSource<1> csave_sucessmsg = {"密码保存成功"};
StringSource<1> esave_sucessmsg = {"Success"};
StringTable<1> save_sucessmsg;

// A setting or password change that did not reach its file: 0 the data disk is full, 1 another
// write failure; 2 what then holds for settings already in use: the change, until a restart;
// 3 and 4 both at once on one line, for a narrow place.
StringSource<5> csetting_unsaved_msg = {"硬盘空间不足，未保存", "写入失败，未保存", "改动在重启前有效",
                                        "硬盘已满未保存，重启前有效", "写入失败未保存，重启前有效"};
StringSource<5> esetting_unsaved_msg = {"Not saved: disk full", "Not saved: I/O error", "Changes last until restart",
                                        "Disk full: in use until restart", "Not saved: in use until restart"};
// The one-line rows follow from the reason: row 3 + reason says the same as row reason with row 2
// under it. For a write failure (reason 1), a wide place shows rows 1 and 2, a narrow one row 3 +
// 1 = 4. A new reason would break this sum unless the rows are laid out anew.
StringTable<5> setting_unsaved_msg;
// The password page's word that the reset code put the default password back.
StringSource<1> cpassword_reset_msg = {"已恢复默认密码"};
StringSource<1> epassword_reset_msg = {"Password reset"};
StringTable<1> password_reset_msg;

StringSource<6> cdelete_unsaved_msg = {"硬盘空间不足，未删除", "写入失败，未删除", "%d 首未删除：硬盘空间不足",
                                       "%d 首未删除：写入失败", "写入失败：重启后删完", "%d 首写入失败：重启后删完"};
// Rows 2, 3 and 5 take one integer, the number of songs; rows 0, 1 and 4 take none. The single and
// batch forms are not a fixed distance apart: 0 goes with 2 and 1 with 3, but 4 goes with 5, so
// adding 2 to a single-song row fails for row 4.
StringSource<6> edelete_unsaved_msg = {"Not deleted: disk full", "Not deleted: I/O error", "%d not deleted: disk full",
                                       "%d not deleted: I/O error", "I/O error: done at restart",
                                       "%d: I/O error, done at restart"};
StringTable<6> delete_unsaved_msg;
// Row 1 takes one integer and belongs under row 0. Row 2 stands for the opposite outcome, so it
// must not be followed by row 1, which would report songs as deleted.
StringSource<3> cdelete_recovered_msg = {"断电中断的删歌已完成", "%d 首歌曲已删除", "断电中断的删歌未完成"};
StringSource<3> edelete_recovered_msg = {"Deletion cut by power off: done", "%d songs deleted",
                                         "Deletion cut by power off: not done"};
StringTable<3> delete_recovered_msg;
// The number of tries is written into row 1 as a word in Chinese and as a digit in English, not
// passed as an argument. If the limit on tries changes, both texts have to change with it.
StringSource<2> ccloud_update_msg = {"程序更新未完成，下次开机再试", "程序更新三次未完成，已放弃"};
StringSource<2> ecloud_update_msg = {"Update not done: tried again at start", "Update failed 3 times: given up"};
StringTable<2> cloud_update_msg;

// Row 0 speaks of one song and takes no argument; row 1 takes one integer, the count. The count
// stands first in Chinese and last in English, so the number must go through the format and not be
// joined on by hand.
StringSource<2> csong_missing_msg = {"歌曲文件不存在，暂不能播放", "%d首歌曲没有文件"};
StringSource<2> esong_missing_msg = {"Song file missing: can't play now", "Songs without a file: %d"};
StringTable<2> song_missing_msg;
// Row 0 announces the loss of the ordered songs and row 1 what to do about it, so row 1 makes
// sense only under row 0.
StringSource<2> crestart_ahead_msg = {"机器即将重启，已点歌曲清空", "重启后请重新点歌"};
StringSource<2> erestart_ahead_msg = {"Restart ahead: ordered songs end", "Order again after the restart"};
StringTable<2> restart_ahead_msg;

// The rows are reasons, used as an index, and their order must match the codes of the copy. A
// missing list and a missing backup are kept apart because a backup reads the list while a restore
// reads the backup.
StringSource<6> clist_copy_why_msg = {"找不到数据硬盘", "歌单文件不存在", "备份文件不存在",
                                      "硬盘空间不足",   "读取文件失败",   "写入文件失败"};
StringSource<6> elist_copy_why_msg = {"No data disk", "List missing", "Backup missing",
                                      "Disk full",    "Read error",   "Write error"};
StringTable<6> list_copy_why_msg;

// A wrong password typed in, as opposed to save_failmsg, which is for a change of password that
// went wrong.
StringSource<1> cErrorPwd = {"密码输入错误"};
StringSource<1> eErrorPwd = {"Error!!"};
StringTable<1> ErrorPwd;

StringSource<5> cAdd_Del_SongMenu = {
    "*:影音光盘加歌",
    "*:批量加歌",
    "*:智能删歌",
    "*:批量删歌",
    "*:USB歌曲录制",
};
StringSource<5> eAdd_Del_SongMenu = {
    "*:VCD Disc Add",
    "*:Data Disc Add",
    "*:Smart Delete",
    "*:Delete by Data",
    "*:USB Save Song ",
};
StringTable<5> Add_Del_SongMenu;

StringSource<5> cSongInformationMenu = {
    "*:歌曲音量调整",
    "*:歌星资料维护",
    "*:歌曲资料维护",
    "*:手动备份歌单",
    "*:手动复原歌单",
};
StringSource<5> eSongInformationMenu = {
    "*:Volume Adjust",
    "*:Maintain Singer",
    "*:Maintain Song",
    "*:Backup Songlist",
    "*:Restore Songlist",
};
StringTable<5> SongInformationMenu;

// The key digits are part of the texts. If the page gives an action to another key, both languages
// must be changed, or the help line will name the wrong key.
StringSource<2> cSinger_ListHelpList = {
    "1:修改 2:删除 3:新增 返回:退出",
    "4:调整(上) 7:调整(下)",
};
StringSource<2> eSinger_ListHelpList = {
    "1:Edit 2:Del 3:Add BACK:Cancel",
    "4:Adj.(Up) 7:Adj.(Dn)",
};
StringTable<2> Singer_ListHelpList;

// Rows 0 to 5 are pairs by region, male on the even row and female on the odd one: row 3 is region
// 3 / 2 = 1 (Hong Kong and Taiwan) and, being odd, female. Groups have no such split, so row 6
// stands outside the pattern.
StringSource<7> cSetupSingerMenuItem = {
    "*:大陆男星",  // 0
    "*:大陆女星",  // 1
    "*:港台男星",  // 2
    "*:港台女星",  // 3
    "*:海外男星",  // 4
    "*:海外女星",  // 5
    "*:团体歌星",  // 6
};
StringSource<7> eSetupSingerMenuItem = {
    "*:M.L Male",  // 0
    "*:M.L Female",  // 1
    "*:HK&TW Male",  // 2
    "*:HK&TW F.M",  // 3
    "*:For. Male",  // 4
    "*:For. Female",  // 5
    "*:Group",  // 6
};
StringTable<7> SetupSingerMenuItem;

StringSource<2> cSaveSingerTxt = {
    "是否保存修改？",
    "确定请按[输入],放弃请按[返回]",
};
// The English text uses a full-width question mark, so it is not plain ASCII. Code that draws,
// cuts or measures the English rows cannot count one byte as one character.
StringSource<2> eSaveSingerTxt = {
    "Saving Modify？",
    "Yes :[Enter], No :[Back]",
};
StringTable<2> SaveSingerTxt;

StringSource<1> cSINGER_INPUT_MSG = {"完成请按[输入],取消请按[返回]"};
StringSource<1> eSINGER_INPUT_MSG = {"Yes :[Enter], Cancel :[Back]"};
StringTable<1> SINGER_INPUT_MSG;

// Rows 0 and 1 label the two fields, and rows 2 to 4 are hints. The range 10 to 100 and the digit
// counts are fixed text and must follow the page's own limits. By row 4, a 5-digit number is
// completed with three zeros to reach 8, while a 4-digit one is too short for that.
StringSource<5> cSongVolumeControlItem = {
    "*:歌号:",
    "*:音量:",
    "请按[输入]键,记录资料",
    "音量调整范围(10--100)",
    "歌号8位，5至7位按[输入]补0",  // 4: the number the page takes
};
StringSource<5> eSongVolumeControlItem = {
    "*:No.:",
    "*:VOL.:",
    "Press [Enter] save record",
    "Adjust scope(10--100)",
    "8 digits, or 5-7 and [Enter]",
};
StringTable<5> SongVolumeControlItem;

StringSource<14> cSong_AllInformation = {
    "歌号:",  // 0
    "声道:",  // 1
    "地区:",  // 2
    "主唱:",  // 3
    "歌名:",  // 4
    " 语  言 :",  // 5
    " 调  别 :",  // 6
    " 字  部 :",  // 7
    "歌星拼音:",  // 8
    "歌曲拼音:",  // 9
    "舞曲:",  // 10
    "类型:",  // 11
    "[上页/下页]:翻页",  // 12
    "[返回]:取消,[下曲]:编辑完成",  // 13
};
// "Name:" in row 3 is the singer, and the song's title is "Song:" in row 4, as the Chinese rows
// show. Rows 0 to 11 are field labels; rows 12 and 13 are key hints and have no value beside them.
StringSource<14> eSong_AllInformation = {
    "NO.:",  // 0
    "Mode:",  // 1
    "Area:",  // 2
    "Name:",  // 3
    "Song:",  // 4
    " Lan. :",  // 5
    " Tone :",  // 6
    " Word :",  // 7
    "Singer Spell:",  // 8
    "Song Spell:",  // 9
    "H.D.:",  // 10
    "Type:",  // 11
    "[Up/DnPage]:Select Page",  // 12
    "[BACK]:Cancel [NEXT]:Edit OK",  // 13
};
StringTable<14> Song_AllInformation;

// Rows 0 and 1 label settings, rows 2 to 4 are column headings, and row 5 is a note, so a loop
// over the whole table would mix three kinds of text.
StringSource<6> cTVSetup_PublicPlayMenu = {
    "*多公播:",  // 0
    "*音量:",  // 1
    "序号",  // 2
    "编号",  // 3
    "声道",  // 4
    "注:公播无法设定MP3歌曲",  // 5
};
StringSource<6> eTVSetup_PublicPlayMenu = {
    "*Multi:",  // 0
    "*Vol.:",  // 1
    "Num",  // 2
    "No.",  // 3
    "Vocal",  // 4
    "PS:Can't set MP3 song",  // 5
};
StringTable<6> TVSetup_PublicPlayMenu;

// Off is row 0 and on is row 1, so a 0/1 setting can be the index as it is.
StringSource<2> cSetupValue3 = {
    "关",
    "开",
};
StringSource<2> eSetupValue3 = {
    "OFF",
    "ON",
};
StringTable<2> SetupValue3;

// The order is the reverse of SetupValue3: on is row 0 and off is row 1. A setting of 1 used
// directly as the index would read "OFF" here. The space in " ON" gives it the same length as
// "OFF", so one overwrites the other fully.
StringSource<2> cON_OFF_MSG = {
    "开",
    "关",
};
StringSource<2> eON_OFF_MSG = {
    " ON",
    "OFF",
};
StringTable<2> ON_OFF_MSG;

// The rows run from none to strong, so a higher index means a stronger setting.
StringSource<4> cset_manvoice = {
    "无",
    "小",
    "中",
    "大",
};
StringSource<4> eset_manvoice = {
    "No",
    "S",
    "M",
    "L",
};
StringTable<4> set_manvoice;

// Off is the last row here, not row 0 as in SetupValue3 and SysPeripheral_Device; row 0 is the
// factory setting. Testing the index for zero does not tell whether the effect is off.
StringSource<3> cAudio_Effect = {
    "出厂值",
    "自订值",
    "BBE关",
};
StringSource<3> eAudio_Effect = {
    "Ori.",
    "Custom",
    "BBE Off",
};
StringTable<3> Audio_Effect;

StringSource<2> cPS2_INPUT_Txt = {
    "标准",
    "智能",
};
StringSource<2> ePS2_INPUT_Txt = {
    "STD",
    "Fuzzy",
};
StringTable<2> PS2_INPUT_Txt;

// Rows 1 and 2 are the same device at two settings and differ only in the number in brackets,
// which the user needs in order to choose between them.
StringSource<4> cSysPeripheral_Device = {
    "关",
    "触摸屏(19200)",
    "触摸屏(9600)",
    "BOX-T26",
};
StringSource<4> eSysPeripheral_Device = {
    "OFF",
    "T_S(19200)",
    "T_S(9600)",
    "BOX-T26",
};
StringTable<4> SysPeripheral_Device;

StringSource<2> cVGA_DemandMode = {
    "关",
    "开",
};
StringSource<2> eVGA_DemandMode = {
    "Disable",
    "Enable",
};
StringTable<2> VGA_DemandMode;

// These two rows are labels for separate items, not the off and on states that VGA_DemandMode
// holds, so a setting's value is no index here.
StringSource<2> cCoin_InputerString = {
    "投币器",
    "扣款秒数",
};
StringSource<2> eCoin_InputerString = {
    "Jukebox",
    "Dec. Sec.",
};
StringTable<2> Coin_InputerString;

StringSource<6> cTV_video_format = {
    "自动",  // 0
    "HDMI(1080p)",  // 1
    "HDMI(1080i)",  // 2
    "HDMI(720p)",  // 3
    "AV(480i)",  // 4
    "720p+480i",  // 5: never active
};
StringSource<6> eTV_video_format = {
    "Auto",  // 0
    "HDMI(1080p)",  // 1
    "HDMI(1080i)",  // 2
    "HDMI(720p)",  // 3
    "AV(480i)",  // 4
    "720p+480i",  // 5: never active
};
// The table has five rows against six in each source, so its valid indices are 0 to 4. Row 5 of
// the sources has no place in it, and a loop over this table must take its own size and not that
// of a source.
StringTable<5> TV_video_format;

// A newly chosen output format does not show at once. This line tells the user so, since the
// unchanged picture would otherwise look like a setting that was not taken.
StringSource<1> cOutputModeMsg = {"输出设定重启后生效"};
StringSource<1> eOutputModeMsg = {"Effective after restart"};
StringTable<1> OutputModeMsg;

StringSource<1> cTouchScreen_Adjust = {"请点击触摸屏"};
StringSource<1> eTouchScreen_Adjust = {"Touch Screen Area"};
StringTable<1> TouchScreen_Adjust;

StringSource<8> cBoxT26Learn = {
    "音量+",  // 0
    "音量-",  // 1
    "MIC+",  // 2
    "MIC-",  // 3
    "升调",  // 4
    "原调",  // 5
    "降调",  // 6
    "静音",  // 7
};
StringSource<8> eBoxT26Learn = {
    "Vol+",  // 0
    "Vol-",  // 1
    "MIC+",  // 2
    "MIC-",  // 3
    "Key+",  // 4
    "Ori.",  // 5
    "Key-",  // 6
    "Mute",  // 7
};
StringTable<8> BoxT26Learn;

// Rows 2 and 3 are unfinished phrases: the Chinese ends where a key's name must follow, such as
// row 0 of BoxT26Learn for volume up. Row 2 asks for the first press and row 3 for the second; the
// English uses the same words for both.
StringSource<4> cBoxT26LearnMsg = {
    "已储存键值",
    "无储存键值",
    "请按功放遥控器的",
    "请再按功放遥控器的",
};
StringSource<4> eBoxT26LearnMsg = {
    "Save key",
    "no save key",
    "Press  Amplifier remote",
    "Press  Amplifier remote",
};
StringTable<4> BoxT26LearnMsg;

// Rows 13 and 14 are one sentence cut in two, so they must be shown together and in this order.
// Row 6 fixes the password at 8 digits in the text, and row 7 says that the return key saves,
// unlike other pages here where it cancels.
StringSource<21> cWifiMsg = {
    "网卡模式",  // 0
    "路由模式",  // 1
    "未启动",  // 2
    "密码状态",  // 3
    "路由模式设置",  // 4
    "*:密码设置->",  // 5
    "请输入8位数字密码",  // 6
    "按返回键保存并生效",  // 7
    "正在搜索，请稍等...",  // 8
    "正在连接，请稍等...",  // 9
    "已连接到",  // 10
    "未连接",  // 11
    "连接失败，请核对密码!",  // 12
    "请按左右键选择路由/网卡",  // 13
    "模式,按输入键进入设置",  // 14
    "请检查无线网卡是否插上!",  // 15
    "请按左右键开/关WIFI密码",  // 16
    "正在启动WIFI，请稍等...",  // 17
    "网卡模式设置",  // 18
    "连接成功",  // 19
    "未找到无线网络",  // 20
};
StringSource<21> eWifiMsg = {
    "Wlan Card",  // 0
    "Route",  // 1
    "Not Started ",  // 2
    "Passwd Status",  // 3
    "Route Mode Set",  // 4
    "*:Passwd Set:",  // 5
    "Enter the password for 8 digits",  // 6
    "Press the return key to save",  // 7
    "Searching...",  // 8
    "Connecting...",  // 9
    "Client Connected",  // 10
    "Not Connected",  // 11
    "Connection faile! ",  // 12
    "Please press the or so key selection routingEthernet",  // 13
    "mode,Press enter key to enter setup",  // 14
    "Please check whether the wireless network card plug in",  // 15
    "Press L/R Key on/off WIFI password",  // 16
    "Starting...",  // 17
    "WLAN Sard Set",  // 18
    "Connection success",  // 19
    "No network found",  // 20
};
StringTable<21> WifiMsg;

StringSource<1> cPROCESSING = {"进行中,请稍候!!!"};
StringSource<1> ePROCESSING = {"Process ,wait!!!"};
StringTable<1> PROCESSING;

StringSource<1> cSaveAllSettingInfoMsg = {"保存资料中，请稍候"};
StringSource<1> eSaveAllSettingInfoMsg = {"Data saving , wait!"};
StringTable<1> SaveAllSettingInfoMsg;

StringSource<1> cBackUpOkMsg = {"备份成功!!!"};
StringSource<1> eBackUpOkMsg = {"Backup Success"};
StringTable<1> BackUpOkMsg;

StringSource<1> cResumeOk = {"恢复成功!!!"};
StringSource<1> eResumeOk = {"Restore Success"};
StringTable<1> ResumeOk;

// Not finished is row 0 and finished is row 1, so a 0/1 success result fits as the index.
// DELSONG_MSG has its success in row 0 instead.
StringSource<2> cmodify_string = {
    "校准未完成",
    "校准完成",
};
StringSource<2> emodify_string = {
    "No success",
    "Finish",
};
StringTable<2> modify_string;

// Rows 8 to 21 go by instruction: 8 to 11 update, 12 to 16 create, 17 to 19 copy, 20 and 21
// delete. This is why a failed copy has two rows, 10 within an update and 18 for the copy
// instruction itself. Rows 24 to 27 serve a form that sends a name and a telephone number.
StringSource<34> cProgram_update = {
    "*:更新系统程序",  // 0
    "警告：请谨慎使用！",  // 1
    "程序更新中请勿关闭电源",  // 2
    "继续请按[输入]",  // 3
    "更新",  // 4
    "失败",  // 5
    "取消请按[返回]",  // 6
    "请确认U盘已经插好",  // 7
    "指令：更新",  // 8
    "更名 %s 失败!",  // 9
    "拷贝 %s 失败!",  // 10
    "已更新",  // 11
    "指令：建立",  // 12
    "建立 %s 失败!",  // 13
    "已建立",  // 14
    "建立 %s 完成",  // 15
    "无法建立",  // 16
    "指令：拷贝",  // 17
    "拷贝%s失败!",  // 18
    "已拷贝",  // 19
    "指令：删除",  // 20
    "丢失",  // 21
    "速度:",  // 22
    "提示:更新中",  // 23
    "请输入姓名",  // 24
    "请输入电话号码",  // 25
    "信息发送成功",  // 26
    "信息发送失败",  // 27
    "%d 条指令失败!",  // 28
    "已完成 %d 条指令，%d 条失败",  // 29
    "闪存写入失败，其后的指令未执行",  // 30
    "映像不完整未写入，其后指令未执行",  // 31
    "%d 个映像未经核对",  // 32
    "返回",  // 33
};
// Rows 9, 10, 13, 15 and 18 take one string; rows 28 and 32 take one integer. Row 29 takes two,
// done first and failed second: 12 and 3 give "Lines done 12, failed 3". Rows 30 and 31 tell of a
// run that stopped early, while rows 28 and 29 count failures among the lines.
StringSource<34> eProgram_update = {
    "*:Update Program",  // 0
    "Warning：Be careful use！",  // 1
    "No Power off if update program",  // 2
    "Continue press [Enter]",  // 3
    "Update",  // 4
    "Fail",  // 5
    "Cancel press [Back]",  // 6
    "USB plug in ?",  // 7
    "Instruction: Refresh",  // 8
    "Rename %s fail!",  // 9
    "Copy %s fail!",  // 10
    "refresh",  // 11
    "Instruction: Found",  // 12
    "Found %s fail!",  // 13
    "found",  // 14
    "Found %s finish",  // 15
    "No found",  // 16
    "Instruction: Copy",  // 17
    "Copy %s fail!",  // 18
    "copy",  // 19
    "Instruction: Delete",  // 20
    "lose",  // 21
    "Speed:",  // 22
    "Updating",  // 23
    "Please Input your name",  // 24
    "Please input tel number",  // 25
    "Send success",  // 26
    "Send error",  // 27
    "%d lines failed!",  // 28
    "Lines done %d, failed %d",  // 29
    "Flash failed: rest not run",  // 30
    "Image cut short, rest not run",  // 31
    "%d image(s) not checked",  // 32
    "Back",  // 33
};
StringTable<34> Program_update;

// The empty rows 6 and 7 hold their places so that the numbers after them stay put. Rows with
// equal words, such as 28 and 44, are separate places and can be reworded apart. Rows 45 to 52
// label the fields, rows 53 to 64 prompt for them, and rows 67 to 71 are the complaints: 540000
// lies outside the range of row 54, which is the case row 68 words.
StringSource<80> cAdd_Song = {
    "歌单重新读取中...",  // 0
    "光盘资料读取中...",  // 1
    "光盘非标准VCD/DVD格式",  // 2
    "请重新确认光盘来源!!",  // 3
    "光盘读取失败...",  // 4
    "请确认是否置入光盘!!",  // 5
    "",  // 6: unused
    "",  // 7: unused
    "请确认是否置入光盘",  // 8
    "硬盘空间读取中...",  // 9
    "硬盘空间读取失败",  // 10
    "  硬盘空间不足",  // 11
    "全选[优先]",  // 12
    "全消[重唱]",  // 13
    "选取[输入] 离开[返回] 录制[开始]",  // 14
    "DVD 歌曲录制",  // 15
    "VCD 歌曲录制",  // 16
    "1.快速录制",  // 17
    "2.详细录制",  // 18
    "按数字键选择，或按回车键离开",  // 19
    "请勿关闭电源、出仓",  // 20
    "取消录制",  // 21
    "请按[导唱]键切换符号",  // 22
    "无拼音档，请联络经销商",  // 23
    "请选择歌曲",  // 24
    "快速录制",  // 25
    "录制过程可按删除键中止",  // 26
    "确定请按开始，取消请按回车",  // 27
    "录制歌曲编号中，请稍候!!",  // 28
    "按[回车]键离开！",  // 29
    " 男调",  // 30
    " 女调",  // 31
    " 团体",  // 32
    " 合调",  // 33
    "无",  // 34
    "读取错误",  // 35
    "读取失败",  // 36
    "写入错误",  // 37
    "读取错误",  // 38
    "写入错误",  // 39
    "硬盘空间不足",  // 40
    " 光盘入仓准备中...",  // 41
    "请确认是否置入光盘",  // 42
    "中断录制请按[删除]键",  // 43
    "录制歌曲编号中，请稍候!!",  // 44
    "歌号：",  // 45
    "调别：",  // 46
    "歌名：",  // 47
    "歌星：",  // 48
    "语言：",  // 49
    "地区：",  // 50
    "舞曲：",  // 51
    "类别：",  // 52
    "请输入歌号！",  // 53
    "歌号范围：500000 ─ 533333",  // 54
    "请选择调别！",  // 55
    "请输入歌名！",  // 56
    "请按[导唱]键切换符号",  // 57
    "无拼音档，请联络经销商",  // 58
    "请输入歌星名！",  // 59
    "请按左、右选择语言！",  // 60
    "请按左、右选择地区！",  // 61
    "请按左、右选择舞曲类型！",  // 62
    "请按左、右选择歌曲类别！",  // 63
    "请按左、右选择字部！",  // 64
    "输入完成",  // 65
    "请按[开始]键开始录制",  // 66
    "歌号重复",  // 67
    "超出范围",  // 68
    "请选择调别",  // 69
    "无此拼音",  // 70
    "输入已满",  // 71
    "USB装置侦测中...",  // 72
    "未侦测到USB装置",  // 73
    "搜寻USB歌曲列表",  // 74
    "未搜寻到可录制歌曲",  // 75
    "剩余",  // 76
    "约",  // 77
    "分后完成",  // 78
    "秒后完成",  // 79
};
// "Song" in row 47 is the title and "Name" in row 48 the singer. Rows 78 and 79 are the minute and
// second endings of the time left, so a number belongs in front of them. Several rows hold
// full-width marks, so these texts are not plain ASCII either.
StringSource<80> eAdd_Song = {
    "Read Songlist...",  // 0
    "Read Disc...",  // 1
    "Nonstandard VCD/DVD",  // 2
    "Wrong Disc!!",  // 3
    "Read Disc failed...",  // 4
    "Confirm Disc in CDRom!!",  // 5
    "",  // 6: unused
    "",  // 7: unused
    "Confirm Disc in CDRom",  // 8
    "Read HDD space ...",  // 9
    "Read HDD space fail",  // 10
    "  HDD space too less",  // 11
    "All[Priority]",  // 12
    "Cancel[Repeat]",  // 13
    "Select[Enter]Esc[Back]Record[Play]",  // 14
    "DVD Song Recorde",  // 15
    "VCD Song Recorde",  // 16
    "1.Quick record",  // 17
    "2.Detail record",  // 18
    "Select press Number，or press [ENTER] Cancel",  // 19
    "Don't Power off、Eject",  // 20
    "Cancel Record",  // 21
    "Change Sign :[Audio]",  // 22
    "No Spelling，Connect Selled.",  // 23
    "Select Song",  // 24
    "Quick record",  // 25
    "Press [Delecte] can pause",  // 26
    "Yes press [Start],Cancel press [Enter]",  // 27
    "Record Song No., wait!!",  // 28
    "Press [Enter] cancel！",  // 29
    " Man",  // 30
    " Female",  // 31
    "Group",  // 32
    " Comp.",  // 33
    "Null",  // 34
    "Read Error!",  // 35
    "Read Fail!",  // 36
    "Write Error!",  // 37
    "Read Error!",  // 38
    "Write Error!",  // 39
    "HDD space too less",  // 40
    " Read Disc...",  // 41
    "Confirm Disc in CDRom!!",  // 42
    "Press [Delecte] can Cancel",  // 43
    "Record Song No.,wait!!",  // 44
    "No.：",  // 45
    "Tone：",  // 46
    "Song：",  // 47
    "Name：",  // 48
    "Lang：",  // 49
    "Area：",  // 50
    "Dance：",  // 51
    "Sort：",  // 52
    "Input NO.！",  // 53
    "NO. Scope：500000 ─ 533333",  // 54
    "Select Tone！",  // 55
    "Input NO.！",  // 56
    "Change Sign :[Audio]",  // 57
    "No Spelling，Connect Selled",  // 58
    "Input Singer！",  // 59
    "Select Lang:[left/Right]",  // 60
    "Select Area:[left/Right]",  // 61
    "Select Dance:[left/Right]",  // 62
    "Select Type:[left/Right]",  // 63
    "Select Word press [left/Right]",  // 64
    "Input finish",  // 65
    "Start Record press [Start]",  // 66
    "NO. Repeat",  // 67
    "Avalid Scope",  // 68
    "Select Tone",  // 69
    "No Spell",  // 70
    "Input full",  // 71
    "Reading USB",  // 72
    "No found USB Device",  // 73
    "Search USB Songlist",  // 74
    "No found USB songlist",  // 75
    "Left",  // 76
    "or",  // 77
    "M finish",  // 78
    "S finish",  // 79
};
StringTable<80> Add_Song;

// A chosen song the recording did not keep: 0 beside its number, 1 the disc taken out, 2 the USB
// disk taken out, 3 its source not read whole, 4 its song file not written.
StringSource<5> crecord_failure_msg = {" 未录完", "光盘已取出", "U盘已拔出", "读取错误", "写入错误"};
// Takes one integer, the number of tracks left out. The 10 MB limit is part of the text, so it
// must be changed in both languages if the listing's limit changes.
StringSource<1> cdisc_unlisted_msg = {"另有 %d 首不足10MB，未列出"};
StringSource<1> edisc_unlisted_msg = {"%d tracks under 10 MB not listed"};
StringTable<1> disc_unlisted_msg;
// Row 0 starts with a space in both languages because it is set straight after the song's number,
// as in "500012 Cut". Rows 1 to 4 stand by themselves and have no such space.
StringSource<5> erecord_failure_msg = {" Cut", "Disc taken out", "USB disk taken out", "Read error", "Write error"};
StringTable<5> record_failure_msg;

// Rows 4 to 10 are pieces to be put around numbers: row 9, a 3 and row 8 read as "processing song
// 3". Rows 19 to 21 give three keys for three answers: overwrite all, do not overwrite, or leave
// the copying altogether.
StringSource<31> cADDSONG_MSG = {
    "硬盘空间不够",  // 0
    "硬盘读取失败",  // 1
    "硬盘剩余空间",  // 2
    "读取目录出错",  // 3
    "歌曲",  // 4
    "硬盘空间",  // 5
    "共需",  // 6
    "共",  // 7
    "首",  // 8
    "处理第",  // 9
    "歌号:",  // 10
    "歌号重复,请确认...",  // 11
    "读取源歌曲失败",  // 12
    "写入歌曲失败",  // 13
    "拷贝歌曲失败",  // 14
    "歌曲添加完成",  // 15
    "请稍后",  // 16
    "硬盘空间尚可加",  // 17
    "歌曲:",  // 18
    "全部覆盖请按[输入]",  // 19
    "否则请按[删除]",  // 20
    "取消复制请按[返回]",  // 21
    "此歌曲大小：",  // 22
    "加入 %d 首，失败 %d 首",  // 23
    "跳过 %d 首：已在歌库 %d 首，无歌曲文件 %d 首",  // 24
    "已在歌库，跳过 %d 首",  // 25
    "无歌曲文件，跳过 %d 首",  // 26
    "其中 %d 首存入歌单所在的盘",  // 27
    "无歌曲文件",  // 28: a listed song with no media file beside the list
    "这不是加歌单，未加入歌曲",  // 29: a file of another form
    "每条记录应为 %d 字节",  // 30: what its records should be
};
// Row 23 takes added, then failed. Row 24 takes the total skipped, then its two parts: 5, 3 and 2
// mean three already in the library and two without a file. Rows 25 and 26 take one count each,
// for a single reason. Row 27 counts songs within the added ones, so it should not be added to row
// 23's number.
StringSource<31> eADDSONG_MSG = {
    "HDD Avaliable too less",  // 0
    "Read HDD fail ",  // 1
    "HDD left space",  // 2
    "Read direct error ",  // 3
    "Song",  // 4
    "HDD Space",  // 5
    "need",  // 6
    "Have",  // 7
    "EA",  // 8
    "Process",  // 9
    "No.:",  // 10
    "The Same No.,check...",  // 11
    "Read Song fail",  // 12
    "Write Song fail",  // 13
    "Copy Song fail",  // 14
    "Add Song finish",  // 15
    "Wait...",  // 16
    "HDD space left",  // 17
    "Song:",  // 18
    "All recover press [Enter]",  // 19
    "Cancel press [Del]",  // 20
    "Cancel Copy press [Back]",  // 21
    "Song Size：",  // 22
    "Added %d, failed %d",  // 23
    "Skipped %d: %d in the library, %d without a file",  // 24
    "In the library, skipped: %d",  // 25
    "Without a file, skipped: %d",  // 26
    "%d on the list's own disk",  // 27
    "No song file",  // 28
    "Not an add list; none added",  // 29
    "%d bytes a record",  // 30
};
StringTable<31> ADDSONG_MSG;

// Rows 4 and 5 split row 2 into a count line and a question for places too narrow for it. Rows 2
// and 4 take listed, then in the library; row 3 takes deleted, then not in the library. A list of
// 10 with 7 in the library gives 10 and 7 before the deletion, and 7 and 3 after it if each is
// deleted.
StringSource<8> cDELSONG_MSG = {
    "删除成功",
    "删除失败",
    "歌单共 %d 首，其中 %d 首在歌库中，确定删除吗？",
    "已删除 %d 首，%d 首不在歌库中",
    "歌单共 %d 首，其中 %d 首在歌库中",
    "确定删除吗？",
    "这不是删歌单，未删除歌曲",  // 6: a file of another form
    "每行应为 %d 位歌号",         // 7: what its lines should hold
};
StringSource<8> eDELSONG_MSG = {
    "Del Success",
    "Del fail",
    "%d songs listed, %d in the library: delete them?",
    "Deleted %d, %d not in the library",
    "Listed %d, in the library %d",
    "Delete them?",
    "Not a delete list; none deleted",
    "%d digits a line",
};
StringTable<8> DELSONG_MSG;

// Row 0 is the USB disk and row 1 the optical disc; row 2 is a field label.
StringSource<3> cDELSONGString = {
    "批量USB删歌",
    "批量光盘删歌",
    "*:歌号:",
};
StringSource<3> eDELSONGString = {
    "Del by Data USB ",
    "Del by Data Disc ",
    "*:No.:",
};
StringTable<3> DELSONGString;

// The order is the reverse of DELSONGString: the disc is row 0 and the USB disk row 1. One index
// for both tables would announce the wrong source when the deletion ends.
StringSource<2> cDelAllSongMsg = {
    "光盘删歌完成",
    "USB删歌完成",
};
StringSource<2> eDelAllSongMsg = {
    "Success Del CD song",
    "Success Del USB song",
};
StringTable<2> DelAllSongMsg;

// Rows 0 to 2 label the song shown, rows 3 and 4 ask for the answer, and row 5 reports the result,
// so row 5 must wait until the deletion has been done.
StringSource<6> cDelSongSureMsg = {
    "主唱：",  // 0
    "歌名：",  // 1
    "歌号：",  // 2
    "是否确认删除此歌曲？",  // 3
    "确认请按[输入]，取消请按[返回]",  // 4
    "删除成功",  // 5
};
StringSource<6> eDelSongSureMsg = {
    "Name：",  // 0
    "Song：",  // 1
    "NO.：",  // 2
    "Del song ,sure?",  // 3
    "Yes:[Enter], No:[Back]",  // 4
    "Del Success",  // 5
};
StringTable<6> DelSongSureMsg;

// Rows 0, 1 and 5 concern song lists and rows 2 to 4 program updates. Row 5 says that a disc has
// no list at all, which is a different case from row 0, where opening one failed.
StringSource<6> cProcess_Msg = {
    "打开歌单失败",
    "打开USB歌单失败,请确认",
    "USB程序更新成功",
    "程序更新失败!",
    "程序更新成功",
    "光盘上没有歌单",
};
StringSource<6> eProcess_Msg = {
    "Open Songlist fail",
    "Open USB Songlist fail,Check...",
    "Success update USB Program",
    "Fail update Program ",
    "Success update Program",
    "No list on the disc",
};
StringTable<6> Process_Msg;

StringSource<5> cRECORD_INPUT = {
    "[拼音]",
    "[ABC]",
    "[abc]",
    "[123]",
    "[符号]",
};
// Row 0 is the same Chinese word in both languages, so the English screens also need a font that
// has these characters.
StringSource<5> eRECORD_INPUT = {
    "[拼音]",
    "[ABC]",
    "[abc]",
    "[123]",
    "[Sign]",
};
StringTable<5> RECORD_INPUT;

// The printed digit is the row plus one: row 2 reads "3." for the mixed voice. The order differs
// from rows 30 to 33 of Add_Song, where the group comes before the mixed voice, so adding 30 to a
// row here gives the wrong word for rows 2 and 3.
StringSource<4> cRecord_TONE = {
    "1.男调",
    "2.女调",
    "3.合唱",
    "4.团体",
};
StringSource<4> eRecord_TONE = {
    "1.M.Tone",
    "2.F.Tone",
    "3.Mix.Tone",
    "4.Group",
};
StringTable<4> Record_TONE;
