// The UI language switch: points every active string table at the Chinese or the English texts.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "core/setup.h"
#include "strings/list_copy_strings.h"
#include "strings/record_failure_strings.h"
#include "strings/restart_ahead_strings.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/song_missing_strings.h"
#include "strings/vexo_all_strings.h"

namespace {

// Rows 0..N-1 of the active table take the rows of one source. A source may be longer than its
// active table (the TV formats keep a row that is never shown); it is never shorter.
template <std::size_t N, std::size_t M>
void switch_table(const char* (&active)[N], const char* const (&chinese)[M],
                  const char* const (&english)[M], bool to_english) {
    static_assert(N <= M, "an active table is longer than its sources");
    const char* const* from = to_english ? english : chinese;
    std::copy(from, from + N, active);
}

}  // namespace

// Only '2' is English; '0', '1' and '3' read the Chinese texts (traditional Chinese converts them
// when drawing, the Latin-script UI draws them through its own message drawing).
void Change_Message(void) {
    const bool english = g_SetupData.Language == '2';
#define SWITCH(table) switch_table(table, c##table, e##table, english)
    SWITCH(msg);
    SWITCH(MainMenu1);
    SWITCH(SingerMenu);
    SWITCH(LangMenu);
    SWITCH(ChineseMenu);
    SWITCH(SpareMenu);
    SWITCH(SongTypeMenu);
    SWITCH(DanceMenu);
    SWITCH(MyLoveMenu);
    SWITCH(CollectMenu);
    SWITCH(MyLove_Msg);
    SWITCH(MyLove_Log);
    SWITCH(INPUT);
    SWITCH(Tvset_effect);
    SWITCH(Tvset_film);
    SWITCH(Tvset_service);
    SWITCH(call_msg);
    SWITCH(ExternalCommandMsg);
    SWITCH(SceneMsg);
    SWITCH(BBE_Msg);
    SWITCH(Surround_SoundEffect);
    SWITCH(BBE_DefaultMsg);
    SWITCH(DVDMode_Msg);
    SWITCH(Track_Msg);
    SWITCH(Lack_Disk);
    SWITCH(G_Stings_Booting);
    SWITCH(LoadAllSingerMsg);
    SWITCH(No_SongFindMsg);
    SWITCH(Input_SongNOMsg);
    SWITCH(Add_Song_Viedo_Message);
    SWITCH(UsbDiskName);
    SWITCH(preview_str);
    SWITCH(USBMODE_MSG);
    SWITCH(Main_Setup_Menu);
    SWITCH(System_BasicSetingMenu);
    SWITCH(RTC_MSG);
    SWITCH(setup_umsg);
    SWITCH(SMARTDELETESONG_MSG);
    SWITCH(PassWord_Setup_Menu);
    SWITCH(InputNewPassWordMsg);
    SWITCH(save_failmsg);
    SWITCH(save_sucessmsg);
    SWITCH(setting_unsaved_msg);
    SWITCH(delete_unsaved_msg);
    SWITCH(delete_recovered_msg);
    SWITCH(cloud_update_msg);
    SWITCH(password_reset_msg);
    SWITCH(song_missing_msg);
    SWITCH(restart_ahead_msg);
    SWITCH(list_copy_why_msg);
    SWITCH(ErrorPwd);
    SWITCH(Add_Del_SongMenu);
    SWITCH(SongInformationMenu);
    SWITCH(Singer_ListHelpList);
    SWITCH(SetupSingerMenuItem);
    SWITCH(SaveSingerTxt);
    SWITCH(SINGER_INPUT_MSG);
    SWITCH(SongVolumeControlItem);
    SWITCH(Song_AllInformation);
    SWITCH(TVSetup_PublicPlayMenu);
    SWITCH(SetupValue3);
    SWITCH(ON_OFF_MSG);
    SWITCH(set_manvoice);
    SWITCH(Audio_Effect);
    SWITCH(PS2_INPUT_Txt);
    SWITCH(SysPeripheral_Device);
    SWITCH(VGA_DemandMode);
    SWITCH(Coin_InputerString);
    SWITCH(TV_video_format);
    SWITCH(OutputModeMsg);
    SWITCH(TouchScreen_Adjust);
    SWITCH(BoxT26Learn);
    SWITCH(BoxT26LearnMsg);
    SWITCH(WifiMsg);
    SWITCH(PROCESSING);
    SWITCH(SaveAllSettingInfoMsg);
    SWITCH(BackUpOkMsg);
    SWITCH(ResumeOk);
    SWITCH(modify_string);
    SWITCH(Program_update);
    SWITCH(Add_Song);
    SWITCH(record_failure_msg);
    SWITCH(disc_unlisted_msg);
    SWITCH(ADDSONG_MSG);
    SWITCH(DELSONG_MSG);
    SWITCH(DELSONGString);
    SWITCH(DelAllSongMsg);
    SWITCH(DelSongSureMsg);
    SWITCH(Process_Msg);
    SWITCH(RECORD_INPUT);
    SWITCH(Record_TONE);
    SWITCH(TOP_3th);
#undef SWITCH
    static_assert(std::size(TypeMessage) == std::size(cTypeMessage) &&
                  std::size(TypeMessage) == std::size(eTypeMessage));
    const SONGTYPE_MESSAGE* types = english ? eTypeMessage : cTypeMessage;
    std::copy(types, types + std::size(TypeMessage), TypeMessage);
}
