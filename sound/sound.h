// The sound engine: three MML channels and single notes on the SoundFont
// synthesizer, the square-wave beeper, both mixed by the voice mixer.
// Everything runs on the interpreter thread except render() and the two
// stream refills, which run inside the audio device's callback.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include "mixer.h"
#include "mml.h"
#include "synth.h"

#define MML_CHANNELS 3
#define SOUND_BUFLEN 1024  // s16 values of a stream block: 512 stereo frames
#define SOUND_RATE 48000

class BasicSound {
public:
  static void begin();
  static void defaults(int ch);
  static void loadFont();
  static void unloadFont();
  static void setFontName(const char *name);
  static void playMml(int ch, const char *text);
  static void stopMml(int ch);
  // Whether channel ch waits for a next step; ch -1 asks for any channel.
  static bool isPlaying(int ch);
  static void noteOn(int ch, int preset, int key, float velocity, uint32_t ms);
  static void mmlCallback(MML_INFO *p, intptr_t ch);
  static void pumpEvents();
  // env holds env_len level bytes (it ends early at a 0 byte); null for none.
  static void beep(int period, int volume, const uint8_t *env = nullptr, size_t env_len = 0);
  static void noBeep();
  static std::string instName(int n);
  // Number of presets, loading the SoundFont first if needed; 0 without one.
  static int instCount();
  static void render();

  // Milliseconds of a monotonic clock, wrapping at 2^32; tests replace it.
  static uint32_t (*m_clock)();
  static uint32_t now() { return m_clock(); }

  // Loader stream callbacks over the standard file functions.
  static int tsfile_read(void *data, void *ptr, unsigned int size);
  static int tsfile_tell(void *data);
  static int tsfile_skip(void *data, unsigned int count);
  static int tsfile_seek(void *data, unsigned int pos);
  static int tsfile_close(void *data);
  static int tsfile_size(void *data);

  static sts_mixer_t m_mixer;
  static synth *m_tsf;
  static synth_stream m_sf2;
  static FILE *m_sf2_file;
  static std::string m_font_name;
  static sts_mixer_stream_t m_tsf_stream;
  static int16_t m_tsf_buf[SOUND_BUFLEN];
  static sts_mixer_stream_t m_beep_stream;
  static int16_t m_beep_buf[SOUND_BUFLEN];
  static MML m_mml[MML_CHANNELS];
  static MML_OPTION m_mml_opt[MML_CHANNELS];
  static uint32_t m_next_event[MML_CHANNELS];  // 0 = channel idle
  static uint8_t m_finished[MML_CHANNELS];     // 1 in the frame the channel ended
  static uint32_t m_off_time[MML_CHANNELS];    // 0 = no held note
  static int m_off_key[MML_CHANNELS];
  static int m_off_inst[MML_CHANNELS];
  static uint8_t m_ch_inst[MML_CHANNELS];
  static uint16_t m_bpm[MML_CHANNELS];
  static uint8_t m_velocity[MML_CHANNELS];
  static bool m_ch_abort[MML_CHANNELS];        // end the channel after this step
  static uint16_t m_beep_period;               // 0 = beeper off
  static uint8_t m_beep_vol;
  static uint8_t *m_beep_env;                  // level bytes ended by 0, or null
  static uint16_t m_beep_pos;
  // Raised by the audio thread when the synthesizer ran out of memory.
  static std::atomic<bool> m_tsf_failed;

private:
  static void releaseHeld(int ch);
  static void dropSynth();
  static bool checkSynth();
  static void endChannel(int ch);
};

extern BasicSound sound;

void refill_stream_tsf(sts_mixer_stream_t *stream);
void refill_stream_beep(sts_mixer_stream_t *stream);
