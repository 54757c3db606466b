/*
 * Checks the SDL output layer together with the sound engine, from a device that cannot be opened
 * to a dummy driver that pulls blocks on its own thread. Where no device is open the tests call
 * fillAudioBuffer themselves and can compare samples exactly; where one is open they check only
 * state, since the audio thread consumes the samples. The engine and audio are shared globals, so
 * the fixture resets the engine before a test and closes the device after it. Music time comes
 * from fake_now, which moves only when a test adds to it.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>
#include "interpreter/error.h"
#include "sdl/sdlaudio.h"
#include "sound/sound.h"
#include "sound_fixture.h"

namespace {

uint32_t fake_now = 5000;
uint32_t fake_clock() { return fake_now; }

class SDLAudioTest : public ::testing::Test {
protected:
  void SetUp() override {
    reset_engine(fake_clock);
  }
  void TearDown() override {
    BasicSound::noBeep();
    // The device is closed while SDL's audio subsystem is still up, hence this order.
    audio.end();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

TEST_F(SDLAudioTest, CallbackPullsWholeBlocksFromTheMixer) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  audio.init(48000);  // no audio subsystem: no device, but buffers are ready
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(audio.isOpen());

  BasicSound::beep(30, 15);
  // Device buffers of odd sizes still see one continuous wave.
  std::vector<int16_t> out;
  // A stereo frame takes 4 bytes, so these sizes ask for 1024, 250, 750, 24 and 1024 frames, 3072
  // in all. Losing the rest of a mixer block between calls would break the wave at a join.
  for (int bytes : {4096, 1000, 3000, 96, 4096}) {
    std::vector<int16_t> buf(bytes / 2);
    SDLAudio::fillAudioBuffer(nullptr, (uint8_t *)buf.data(), bytes);
    out.insert(out.end(), buf.begin(), buf.end());
  }
  for (size_t i = 0; i < out.size(); i += 2) {
    size_t frame = i / 2;
    // Period 30 gives a cycle of 90 frames, low half first: 0 to 44 are negative, 45 to 89
    // positive, and 90 starts over. Volume 15 sets the level, 15 * 2184 = 32760.
    int expected = (frame % 90) < 45 ? -32760 : 32760;
    ASSERT_EQ(expected, out[i]) << "frame " << frame;
    ASSERT_EQ(out[i], out[i + 1]) << "frame " << frame;
  }
}

// At start-up the device opens before the engine is begun; its callback must
// then play silence and write nothing beyond its block (which the sanitizer
// build would see).
TEST_F(SDLAudioTest, CallbackBeforeTheEngineStartsPlaysSilence) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  audio.init(48000);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  memset(&BasicSound::m_mixer, 0, sizeof BasicSound::m_mixer);
  // Filled with 7 so that a callback returning without writing fails the check for zeros.
  std::vector<int16_t> buf(4096, 7);
  SDLAudio::fillAudioBuffer(nullptr, (uint8_t *)buf.data(), 8192);
  for (size_t i = 0; i < buf.size(); i++) ASSERT_EQ(0, buf[i]) << "value " << i;
  BasicSound::begin();
  BasicSound::beep(30, 15);
  SDLAudio::fillAudioBuffer(nullptr, (uint8_t *)buf.data(), 8192);
  EXPECT_NE(0, buf[0]);
}

TEST_F(SDLAudioTest, NoDeviceIsReportedAndSoundStillRuns) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  audio.init(48000, "no such device");
  std::string out = testing::internal::GetCapturedStdout();
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ("chosen audio device: no such device\n", out);
  EXPECT_EQ(0u, errors.find("Couldn't open audio device no such device: ")) << errors;
  EXPECT_FALSE(audio.isOpen());

  BasicSound::setFontName(TEST_SOUNDFONT);
  BasicSound::playMml(0, "T240 CDE");
  BasicSound::beep(30, 15);
  // At T240 the default eighth lasts 125 ms, so a step of 130 ms outlasts one note. Ten pumps
  // leave room for the tempo, the three notes and the end of the text, and bound the loop if the
  // channel hangs.
  for (int i = 0; i < 10 && BasicSound::isPlaying(0); i++) {
    BasicSound::pumpEvents();
    fake_now += 130;
  }
  EXPECT_FALSE(BasicSound::isPlaying(0));
  BasicSound::noBeep();
}

TEST_F(SDLAudioTest, DummyDriverOpensTheDefaultDevice) {
  // SDL picks its driver while the subsystem starts, so the variable must be set before that call.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
  testing::internal::CaptureStdout();
  audio.init(48000);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ("chosen audio device: default\n", out);
  ASSERT_TRUE(audio.isOpen());
  EXPECT_EQ("default", audio.deviceName());

  // Everything the interpreter does now takes the device's lock.
  BasicSound::setFontName(TEST_SOUNDFONT);
  BasicSound::playMml(0, "C");
  BasicSound::pumpEvents();
  BasicSound::beep(30, 15);
  EXPECT_TRUE(BasicSound::isPlaying(0));
  EXPECT_NE(nullptr, BasicSound::m_tsf);
  audio.init(48000);  // a second init replaces the device
  EXPECT_TRUE(audio.isOpen());
}

TEST_F(SDLAudioTest, InterpreterAndAudioThreadShareTheEngine) {
  // The dummy driver pulls blocks on SDL's audio thread while the
  // interpreter side plays, beeps and swaps SoundFonts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
  testing::internal::CaptureStdout();
  audio.init(48000);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(audio.isOpen());
  BasicSound::setFontName(TEST_SOUNDFONT);
  uint8_t env[] = {15, 12, 9, 6, 3};
  for (int i = 0; i < 300; i++) {
    if (i % 100 == 0) {
      BasicSound::playMml(0, "T240 [[[CEG]]]");
      BasicSound::playMml(1, "T240 O3 [[[E G B]]]");
      BasicSound::playMml(2, "T240 O5 [[[G > C <]]]");
    }
    if (i % 100 == 50)
      BasicSound::unloadFont();
    if (i % 7 == 0)
      BasicSound::beep(30 + i % 50, 10, i % 2 ? env : nullptr, sizeof env);
    if (i % 11 == 0)
      BasicSound::noBeep();
    // A note of 20 ms outlasts one 17 ms step but not two, so notes keep starting and ending while
    // the audio thread renders.
    BasicSound::noteOn(i % 3, i % 136, 40 + i % 50, 1.0f, 20);
    fake_now += 17;
    BasicSound::pumpEvents();
    if (i % 30 == 0)
      SDL_Delay(1);  // let the audio thread in
  }
  EXPECT_EQ(0, err);
}

}  // namespace
