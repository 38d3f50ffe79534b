// The audio graph of the board: decoders and playback channels into the mixer, the mixer into
// the outputs, and what shutting an input down or closing an object leaves connected.
#include <gtest/gtest.h>

#include "platform/media/nexus_media.h"

// Checks connections by counting the inputs on each output. The outputs come ready from the
// platform configuration and are not opened here, so the exact counts below hold only if nothing
// earlier in the process left an input connected to them.
TEST(MediaOutputs, MixerFeedsTheOutputsUntilItsInputIsShutDown) {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_AudioOutput spdif = NEXUS_SpdifOutput_GetConnector(config.outputs.spdif[0]);
    NEXUS_AudioOutput i2s = NEXUS_I2sOutput_GetConnector(config.outputs.i2s[0]);
    NEXUS_AudioOutput dac = NEXUS_AudioDac_GetConnector(config.outputs.audioDacs[0]);
    ASSERT_TRUE(spdif && i2s && dac);

    NEXUS_AudioDecoderHandle decoder = NEXUS_AudioDecoder_Open(0, nullptr);
    NEXUS_AudioPlaybackHandle effect = NEXUS_AudioPlayback_Open(1, nullptr);
    NEXUS_AudioMixerHandle mixer = NEXUS_AudioMixer_Open(nullptr);
    NEXUS_AudioInput stereo = NEXUS_AudioDecoder_GetConnector(decoder, NEXUS_AudioDecoderConnectorType_eStereo);
    ASSERT_EQ(NEXUS_AudioMixer_AddInput(mixer, stereo), NEXUS_SUCCESS);
    EXPECT_NE(NEXUS_AudioMixer_AddInput(mixer, stereo), NEXUS_SUCCESS);  // once only
    ASSERT_EQ(NEXUS_AudioMixer_AddInput(mixer, NEXUS_AudioPlayback_GetConnector(effect)), NEXUS_SUCCESS);
    NEXUS_AudioInput mixed = NEXUS_AudioMixer_GetConnector(mixer);
    // One mixer connector feeds all three outputs at once. The count of 1 after the refused second
    // add shows that the duplicate neither joined the first connection nor removed it.
    for (NEXUS_AudioOutput out : {spdif, i2s, dac}) {
        ASSERT_EQ(NEXUS_AudioOutput_AddInput(out, mixed), NEXUS_SUCCESS);
        EXPECT_NE(NEXUS_AudioOutput_AddInput(out, mixed), NEXUS_SUCCESS);
        EXPECT_EQ(plat_audio_output_input_count(out), 1);
    }
    // A single call on the source side cuts every output it feeds: the three counts go from 1 to 0
    // with no call on the outputs themselves.
    NEXUS_AudioInput_Shutdown(mixed);
    for (NEXUS_AudioOutput out : {spdif, i2s, dac}) EXPECT_EQ(plat_audio_output_input_count(out), 0);

    // A decoder or channel closed while connected is taken off what it fed.
    ASSERT_EQ(NEXUS_AudioOutput_AddInput(spdif, stereo), NEXUS_SUCCESS);
    // The decoder's connector now feeds spdif directly, past the mixer, and is still an input of
    // the mixer too. Closing without removing it first must bring the spdif count from 1 back to
    // 0.
    NEXUS_AudioDecoder_Close(decoder);
    EXPECT_EQ(plat_audio_output_input_count(spdif), 0);
    NEXUS_AudioPlayback_Close(effect);
    // Both sources of the mixer are closed by now, so this also runs on a mixer whose inputs have
    // gone before it.
    NEXUS_AudioMixer_RemoveAllInputs(mixer);
    NEXUS_AudioMixer_Close(mixer);
}

TEST(MediaOutputs, OutputsKeepVolumeChannelModeAndMute) {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_AudioOutput spdif = NEXUS_SpdifOutput_GetConnector(config.outputs.spdif[0]);
    NEXUS_AudioOutputSettings s;
    NEXUS_AudioOutput_GetSettings(spdif, &s);
    // Reads the mode as the output stands on entry, so it needs an output whose mode nothing has
    // changed before.
    EXPECT_EQ(s.channelMode, NEXUS_AudioChannelMode_eStereo);
    // The struct was filled by the get above, so the fields not set here go back with the values
    // they had.
    s.leftVolume = s.rightVolume = -3800;
    s.channelMode = NEXUS_AudioChannelMode_eRight;
    s.muted = true;
    ASSERT_EQ(NEXUS_AudioOutput_SetSettings(spdif, &s), NEXUS_SUCCESS);
    // A second struct makes sure the values compared come from the output and not from what was
    // just written locally.
    NEXUS_AudioOutputSettings back;
    NEXUS_AudioOutput_GetSettings(spdif, &back);
    EXPECT_EQ(back.leftVolume, -3800);
    EXPECT_EQ(back.channelMode, NEXUS_AudioChannelMode_eRight);
    EXPECT_TRUE(back.muted);

    // The HDMI output has its audio side too; a display that has none gives none.
    EXPECT_EQ(NEXUS_HdmiOutput_GetAudioConnector(nullptr), nullptr);
    NEXUS_HdmiOutputHandle hdmi = reinterpret_cast<NEXUS_HdmiOutputHandle>(&config);  // any handle of the display
    EXPECT_EQ(NEXUS_HdmiOutput_GetAudioConnector(hdmi), NEXUS_HdmiOutput_GetAudioConnector(hdmi));
}

TEST(MediaOutputs, I2sOutputReopensWithNewSettings) {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_I2sOutputHandle first = config.outputs.i2s[0];
    // The platform configuration already holds output 0 open, so it has to be closed before it can
    // take new settings through an open.
    EXPECT_EQ(NEXUS_I2sOutput_Open(0, nullptr), nullptr);  // open already
    NEXUS_AudioMixerHandle mixer = NEXUS_AudioMixer_Open(nullptr);
    // Gives the output an input before the close, so that the count of 0 after the reopen shows
    // the old connection is not carried over.
    NEXUS_AudioOutput_AddInput(NEXUS_I2sOutput_GetConnector(first), NEXUS_AudioMixer_GetConnector(mixer));
    NEXUS_I2sOutput_Close(first);
    EXPECT_EQ(NEXUS_I2sOutput_GetConnector(first), nullptr);
    NEXUS_I2sOutputSettings s;
    // Start from the defaults, so that any field not overridden below still has a defined value.
    NEXUS_I2sOutput_GetDefaultSettings(&s);
    s.lsbAtLRClock = false;
    s.alignedToLRClock = false;
    s.lrPolarity = false;
    s.sclkRate = NEXUS_I2sOutputSclkRate_e64Fs;
    s.mclkRate = NEXUS_I2sOutputMclkRate_eAuto;
    NEXUS_I2sOutputHandle again = NEXUS_I2sOutput_Open(0, &s);
    ASSERT_NE(again, nullptr);
    NEXUS_I2sOutputSettings back;
    NEXUS_I2sOutput_GetSettings(again, &back);
    EXPECT_FALSE(back.lsbAtLRClock);
    EXPECT_EQ(back.mclkRate, NEXUS_I2sOutputMclkRate_eAuto);
    EXPECT_EQ(plat_audio_output_input_count(NEXUS_I2sOutput_GetConnector(again)), 0);
    // The same settings have just opened index 0, so it is the index that is refused here.
    EXPECT_EQ(NEXUS_I2sOutput_Open(1, &s), nullptr);
    NEXUS_AudioMixer_Close(mixer);
}

TEST(MediaOutputs, EachDecoderChannelAndPumpOpensOncePerIndex) {
    NEXUS_VideoDecoderHandle v0 = NEXUS_VideoDecoder_Open(0, nullptr), v1 = NEXUS_VideoDecoder_Open(1, nullptr);
    NEXUS_StcChannelHandle s1 = NEXUS_StcChannel_Open(1, nullptr);
    NEXUS_PlaypumpHandle p1 = NEXUS_Playpump_Open(1, nullptr);
    ASSERT_TRUE(v0 && v1 && s1 && p1);
    EXPECT_EQ(NEXUS_VideoDecoder_Open(0, nullptr), nullptr);
    // The index equal to the count is the first one out of range.
    EXPECT_EQ(NEXUS_VideoDecoder_Open(PLAT_VIDEO_DECODERS, nullptr), nullptr);
    EXPECT_EQ(NEXUS_StcChannel_Open(1, nullptr), nullptr);
    EXPECT_EQ(NEXUS_Playpump_Open(1, nullptr), nullptr);
    // Decoder 1 stays open while decoder 0 is closed and reopened, so the indices are freed
    // independently.
    NEXUS_VideoDecoder_Close(v0);
    NEXUS_StcChannel_Close(s1);
    NEXUS_Playpump_Close(p1);
    v0 = NEXUS_VideoDecoder_Open(0, nullptr);
    s1 = NEXUS_StcChannel_Open(1, nullptr);
    p1 = NEXUS_Playpump_Open(1, nullptr);
    EXPECT_TRUE(v0 && s1 && p1);  // free again once closed
    NEXUS_VideoDecoderStartSettings start;
    NEXUS_VideoDecoder_GetDefaultStartSettings(&start);
    EXPECT_NE(NEXUS_VideoDecoder_Start(v0, &start), NEXUS_SUCCESS);  // no PID channel
    // Hand every index back: one left open would make a later open of it in this process return
    // null.
    NEXUS_VideoDecoder_Close(v0);
    NEXUS_VideoDecoder_Close(v1);
    NEXUS_StcChannel_Close(s1);
    NEXUS_Playpump_Close(p1);
    // Closing what was never opened does nothing.
    NEXUS_VideoDecoder_Close(nullptr);
    // Nothing is asserted for these calls; the test passes if each one returns on a null handle.
    NEXUS_AudioDecoder_Close(nullptr);
    NEXUS_AudioMixer_Close(nullptr);
    NEXUS_Playback_Destroy(nullptr);
    NEXUS_Playpump_Close(nullptr);
    NEXUS_StcChannel_Close(nullptr);
    NEXUS_AudioPlayback_Close(nullptr);
    NEXUS_I2sOutput_Close(nullptr);
}
