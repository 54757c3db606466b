/*
 * Tests the engine's channels, SoundFont playback and beeper without an audio device. Two
 * independent drives replace real time: frame() moves a fake clock and pumps the sequencer, while
 * mix() pulls samples from the mixer without moving that clock. A test therefore starts notes
 * through playMml or noteOn, steps one or both drives, and then reads the engine's public state or
 * measures the samples. That state is static and outlives a test, so the fixture resets the
 * engine, the clock and err each time.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "interpreter/error.h"
#include "sound/qv_sound.h"
#include "sound/sound.h"
#include "sound_fixture.h"

namespace {

uint32_t fake_now;
uint32_t fake_clock() { return fake_now; }

const int RATE = 48000;

class SoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    reset_engine(fake_clock);
    fake_now = 100000;
    err = 0;
    err_expected = nullptr;
  }
  void TearDown() override { BasicSound::unloadFont(); }

  // One frame of the heartbeat, ms milliseconds after the last.
  void frame(uint32_t ms = 0) {
    // The clock moves before the pump, so frame(499) after a note's start shows the engine at
    // exactly 499 ms, and frame() pumps again at the same instant.
    fake_now += ms;
    BasicSound::pumpEvents();
  }

  // The left channel of the next n frames of the mixer.
  std::vector<int16_t> mix(int frames) {
    std::vector<int16_t> stereo(2 * frames), left(frames);
    sts_mixer_mix_audio(&BasicSound::m_mixer, stereo.data(), frames);
    for (int i = 0; i < frames; i++) {
      left[i] = stereo[2 * i];
      // Each mixed frame is checked to be the same left and right, which is why looking at the
      // left channel alone is enough in the tests.
      EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    }
    return left;
  }

  // Steps channel ch one frame at a time, no time passing, until it holds a
  // note; returns the frames that took.
  int frames_until_note(int ch, int limit = 100) {
    for (int i = 1; i <= limit; i++) {
      frame();
      // A nonzero m_off_time marks a held note. As the clock stands still here, the note's start
      // equals the time before the call, and the result counts only the pumps that the commands
      // before it used up.
      if (BasicSound::m_off_time[ch])
        return i;
    }
    return -1;
  }

  // Gives -1 for an unknown name. instCount() loads the named font if none is loaded yet.
  int preset(const char *name) {
    for (int i = 0; i < BasicSound::instCount(); i++)
      if (BasicSound::instName(i) == name)
        return i;
    return -1;
  }
};

TEST_F(SoundTest, NoteLengthsFollowTheTempo) {
  // At the default 120 beats a minute a quarter lasts 500 ms, and a note without a length is an
  // eighth, 250 ms. T60 doubles these times and T240 halves them; the dot adds half, 500 + 250 =
  // 750. A tempo or length command costs a frame of its own, hence the 2s. 65656 - 65536 = 120, so
  // that row matches the default.
  struct { const char *text; int frames; uint32_t ms; } cases[] = {
    {"C4", 1, 500},  {"C8", 1, 250},  {"C", 1, 250},    {"C1", 1, 2000},
    {"T60C4", 2, 1000}, {"T60C8", 2, 500}, {"T240C4", 2, 250}, {"C4.", 1, 750},
    {"T65656C4", 2, 500},  // tempo values wrap modulo 65536
    {"L4 C", 2, 500},
  };
  for (auto &c : cases) {
    BasicSound::playMml(0, c.text);
    uint32_t start = fake_now;
    EXPECT_EQ(c.frames, frames_until_note(0)) << c.text;
    EXPECT_EQ(c.ms, BasicSound::m_off_time[0] - start) << c.text;
    // No gap follows a note: the next event is due at the moment the note goes off.
    EXPECT_EQ(BasicSound::m_off_time[0], BasicSound::m_next_event[0]) << c.text;
    BasicSound::stopMml(0);
    // Moves well past the longest note, 2000 ms, before the next row starts on the same channel.
    frame(5000);
  }
}

TEST_F(SoundTest, CommandsWithoutTimeCostOneFrameEach) {
  BasicSound::playMml(1, "T120 L8 O4 V15 T120 L8 O4 V15 >< C");
  // Eight settings, two octave shifts and the note itself make 8 + 2 + 1 = 11 frames. The shifts
  // cancel out, so the key is still the C of octave 4, which is 48.
  EXPECT_EQ(11, frames_until_note(1));
  EXPECT_EQ(48, BasicSound::m_off_key[1]);
}

TEST_F(SoundTest, ChannelPlaysUntilItsLastNoteIsOver) {
  BasicSound::playMml(0, "C4 R8");
  EXPECT_TRUE(BasicSound::isPlaying(0));
  // Channel -1 asks whether any channel is playing.
  EXPECT_TRUE(BasicSound::isPlaying(-1));
  EXPECT_FALSE(BasicSound::isPlaying(1));
  frame();  // C4
  frame(499);
  EXPECT_NE(0u, BasicSound::m_off_time[0]);
  frame(1);  // the rest starts as the note ends
  EXPECT_EQ(0u, BasicSound::m_off_time[0]);
  frame(249);
  EXPECT_TRUE(BasicSound::isPlaying(0));
  EXPECT_EQ(0, BasicSound::m_finished[0]);
  frame(1);  // the end of the text
  EXPECT_FALSE(BasicSound::isPlaying(0));
  EXPECT_FALSE(BasicSound::isPlaying(-1));
  EXPECT_EQ(1, BasicSound::m_finished[0]);
  // m_finished is a pulse: the pump that ends the channel raises it and the next one clears it, so
  // a caller has to look between the two.
  frame();
  EXPECT_EQ(0, BasicSound::m_finished[0]);
}

TEST_F(SoundTest, ChannelsEndOnParserErrors) {
  for (const char *text : {"C X", "[C", "C]", "L3C", "O", "@5CDE"}) {
    BasicSound::playMml(2, text);
    int frames = 0;
    while (BasicSound::isPlaying(2) && frames < 50) {
      // 3000 ms is longer than any note in these texts, so each step gets past whatever the last
      // one started. The loop stops right after the pump that ended the channel, before another
      // could clear m_finished.
      frame(3000);
      frames++;
    }
    EXPECT_LT(frames, 50) << text;
    EXPECT_EQ(1, BasicSound::m_finished[2]) << text;
  }
}

TEST_F(SoundTest, TempoZeroEndsTheChannel) {
  // 65536 wraps to 0 and must act like T0. The third text has a valid note first, so the channel
  // has to end in mid-text as well.
  for (const char *text : {"T0 C4", "T65536 C4", "C4 T0 C4"}) {
    BasicSound::playMml(0, text);
    int frames = 0;
    while (BasicSound::isPlaying(0) && frames < 10) {
      frame(1000);
      frames++;
    }
    EXPECT_FALSE(BasicSound::isPlaying(0)) << text;
    EXPECT_EQ(1, BasicSound::m_finished[0]) << text;
  }
}

TEST_F(SoundTest, TimingWorksAcrossTheClockWrap) {
  // The clock starts 256 ms before it wraps, so the 500 ms note is due at 500 - 256 = 244.
  // Comparing the two values directly would find the start already later than 244 and end the note
  // at once; the difference has to be taken modulo 2^32.
  fake_now = 0xFFFFFF00u;
  BasicSound::playMml(0, "C4 C4");
  frame();
  EXPECT_EQ(0xFFFFFF00u + 500, BasicSound::m_off_time[0]);
  frame(499);  // now past the wrap, one millisecond short
  EXPECT_EQ(48, BasicSound::m_off_key[0]);
  EXPECT_NE(0u, BasicSound::m_off_time[0]);
  EXPECT_TRUE(BasicSound::isPlaying(0));
  frame(1);
  EXPECT_EQ(fake_now + 500, BasicSound::m_off_time[0]);  // the second note
}

TEST_F(SoundTest, UserEventsSelectPresets) {
  BasicSound::playMml(0, "@5 C @ADSR{1 2 3 4} D @X E");
  frame();
  EXPECT_EQ(5, BasicSound::m_ch_inst[0]);
  // The six frames take C, @ADSR, D, @X, E and the end of the text. Neither of the other @ events
  // may change preset 5, and the last note played is E, key 52.
  for (int i = 0; i < 6; i++)
    frame(1000);
  EXPECT_EQ(5, BasicSound::m_ch_inst[0]);
  EXPECT_EQ(5, BasicSound::m_off_inst[0]);
  EXPECT_EQ(52, BasicSound::m_off_key[0]);
  BasicSound::playMml(0, "@300 C @99999999999999 C");
  frame();
  // Preset numbers are kept modulo 256: 300 becomes 44, and the 14-digit number becomes 255, so
  // even a value too big for 32 bits has a defined result.
  EXPECT_EQ(300 % 256, BasicSound::m_ch_inst[0]);
  frame(1000);
  frame(1000);
  EXPECT_EQ(99999999999999 % 256, BasicSound::m_ch_inst[0]);
  // A new PLAY starts from the channel's own preset again.
  BasicSound::playMml(1, "C");
  frame();
  EXPECT_EQ(3, BasicSound::m_off_inst[1]);
}

TEST_F(SoundTest, RenderedNoteIsAtItsPitch) {
  BasicSound::loadFont();
  ASSERT_NE(nullptr, BasicSound::m_tsf);
  std::vector<int16_t> quiet = mix(RATE / 10);
  EXPECT_EQ(0, peak_of(quiet.data(), quiet.size()));
  BasicSound::noteOn(0, preset("Piano 1"), 69, 1.0f, 1000);
  // Drops the attack, so that the steady tone is measured. The 16384 frames after it resolve about
  // 48000 / 16384 = 2.9 Hz, which the tolerance of 3 allows for.
  mix(2048);
  std::vector<int16_t> tone = mix(16384);
  EXPECT_GT(peak_of(tone.data(), tone.size()), 1000);
  EXPECT_NEAR(440, strongest_frequency(tone.data(), tone.size(), RATE, 100, 2000), 3);
}

TEST_F(SoundTest, OutputLevelIsCalibrated) {
  // The median preset peaks near -6 dBFS; chords on three channels of the
  // common melodic presets stay below full scale.
  BasicSound::loadFont();
  ASSERT_NE(nullptr, BasicSound::m_tsf);
  std::vector<int> peaks;
  for (int p = 0; p < BasicSound::instCount(); p++) {
    BasicSound::noteOn(0, p, 60, 1.0f, 1000);
    std::vector<int16_t> s = mix(RATE / 4);
    peaks.push_back(peak_of(s.data(), s.size()));
    // Ends the note by the clock; the half second mixed next lets its release die away, or it
    // would add to the peak of the following preset.
    frame(1000);
    mix(RATE / 2);
  }
  std::sort(peaks.begin(), peaks.end());
  // With 136 presets this takes entry 68 of the sorted peaks. One dB either side of -6 means a
  // peak between about 14600 and 18400.
  EXPECT_NEAR(-6.0, dbfs(peaks[peaks.size() / 2]), 1.0);

  for (const char *name : {"Piano 1", "Organ 1", "Strings CLP", "Choir Aahs"}) {
    int p = preset(name);
    ASSERT_GE(p, 0) << name;
    // The keys are 60, 64 and 68 - 1 = 67, a major triad with one note on each channel.
    for (int ch = 0; ch < 3; ch++)
      BasicSound::noteOn(ch, p, 60 + 4 * ch - (ch == 2), 1.0f, 1000);
    std::vector<int16_t> s = mix(RATE / 2);
    int peak = peak_of(s.data(), s.size());
    EXPECT_LT(peak, 32767) << name;
    EXPECT_GT(dbfs(peak), -9.0) << name;
    frame(1000);
    mix(RATE);
  }
}

TEST_F(SoundTest, SecondNoteReleasesTheFirst) {
  BasicSound::loadFont();
  int organ = preset("Organ 1");
  BasicSound::noteOn(0, organ, 60, 1.0f, 5000);
  mix(4800);
  // A second note on the channel, one that plays nothing itself.
  BasicSound::noteOn(0, organ, 200, 1.0f, 5000);
  mix(RATE);
  std::vector<int16_t> s = mix(4800);
  EXPECT_LT(peak_of(s.data(), s.size()), 10);
}

TEST_F(SoundTest, RestartingAChannelReleasesItsNote) {
  BasicSound::loadFont();
  int organ = preset("Organ 1");
  ASSERT_GE(organ, 0);
  std::string text = "@" + std::to_string(organ) + " C1";
  BasicSound::playMml(0, text.c_str());
  // Two pumps, one for the preset and one for the note.
  frame();
  frame();
  ASSERT_NE(0u, BasicSound::m_off_time[0]);
  mix(4800);
  BasicSound::playMml(0, "R1");
  // The old note is let go inside playMml itself, before any pump. Otherwise the rest of a whole
  // note would leave it sounding.
  EXPECT_EQ(0u, BasicSound::m_off_time[0]);
  mix(RATE);
  std::vector<int16_t> s = mix(4800);
  EXPECT_LT(peak_of(s.data(), s.size()), 10);
}

TEST_F(SoundTest, UnplayableKeysAndPresetsKeepTheirTime) {
  BasicSound::loadFont();
  // With 12 keys an octave and C of octave 4 at 48, these reach key 131, key -1, a preset past the
  // last one, and key 1188. All must stay silent yet hold the channel for the full 500 ms, so that
  // parallel channels keep in step.
  for (const char *text : {"O10B4", "O0C-4", "@200 C4", "O99C4"}) {
    BasicSound::playMml(0, text);
    uint32_t start = fake_now;
    frames_until_note(0);
    EXPECT_EQ(500u, BasicSound::m_off_time[0] - start) << text;
    std::vector<int16_t> s = mix(4800);
    EXPECT_EQ(0, peak_of(s.data(), s.size())) << text;
    frame(500);
    EXPECT_EQ(0u, BasicSound::m_off_time[0]);
    BasicSound::stopMml(0);
  }
  BasicSound::noteOn(1, 0, 1000, 1.0f, 300);
  EXPECT_EQ(fake_now + 300, BasicSound::m_next_event[1]);
  std::vector<int16_t> s = mix(4800);
  EXPECT_EQ(0, peak_of(s.data(), s.size()));
}

TEST_F(SoundTest, SingleNoteOccupiesItsChannel) {
  BasicSound::loadFont();
  BasicSound::noteOn(1, 0, 60, 1.0f, 1000);
  EXPECT_TRUE(BasicSound::isPlaying(1));
  frame(999);
  EXPECT_TRUE(BasicSound::isPlaying(1));
  frame(1);
  EXPECT_FALSE(BasicSound::isPlaying(1));
  EXPECT_EQ(1, BasicSound::m_finished[1]);

  // On a playing channel the text goes on after the note.
  BasicSound::playMml(2, "C4 D4");
  frame();
  // The single note replaces C4 and pushes the channel's next event to 2000 ms. C4's own end at
  // 500 ms must not cut it short; D4, key 50, follows only when it is over.
  BasicSound::noteOn(2, 0, 80, 1.0f, 2000);
  frame(1000);
  EXPECT_EQ(80, BasicSound::m_off_key[2]);
  frame(1000);
  EXPECT_EQ(50, BasicSound::m_off_key[2]);
}

TEST_F(SoundTest, EndedOrStoppedChannelsLetGoOfTheirText) {
  // The caller may free a channel's text once it has ended or been stopped;
  // a later single note on the channel must not read it.
  for (bool stop : {false, true}) {
    char *text = strdup("C D");
    BasicSound::playMml(0, text);
    frame();
    if (stop) {
      BasicSound::stopMml(0);
    } else {
      frame(1000);
      frame(1000);
      ASSERT_FALSE(BasicSound::isPlaying(0));
    }
    // Overwritten before it is freed, so that a stale pointer would not find the old notes there.
    memset(text, 'X', 3);
    free(text);
    BasicSound::loadFont();
    BasicSound::noteOn(0, 0, 60, 1.0f, 100);
    frame(100);
    EXPECT_FALSE(BasicSound::isPlaying(0)) << stop;
    EXPECT_EQ(1, BasicSound::m_finished[0]) << stop;
  }
}

TEST_F(SoundTest, InstrumentNamesInFileOrder) {
  ASSERT_EQ(136, BasicSound::instCount());
  EXPECT_EQ("Flute TB", BasicSound::instName(0));
  EXPECT_EQ("Brush", BasicSound::instName(2));
  EXPECT_EQ("Strings (Tremelo)", BasicSound::instName(135));
  EXPECT_EQ("", BasicSound::instName(136));
  EXPECT_EQ("", BasicSound::instName(-1));
}

TEST_F(SoundTest, FontIsFoundUnderTheRoot) {
  char dir[] = "/tmp/qv_sound_rootXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir));
  std::string link = std::string(dir) + "/1mgm.sf2";
  ASSERT_EQ(0, symlink(TEST_SOUNDFONT, link.c_str()));
  const char *old = getenv("QUORVEL_ROOT");
  // Copied, because changing the environment can invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("QUORVEL_ROOT", dir, 1);
  BasicSound::setFontName("1mgm.sf2");
  EXPECT_EQ(136, BasicSound::instCount());
  // The loaded font has to go first; the next instCount() then has to search for the new name.
  BasicSound::unloadFont();
  BasicSound::setFontName("nothing.sf2");
  EXPECT_EQ(0, BasicSound::instCount());
  if (old)
    setenv("QUORVEL_ROOT", saved.c_str(), 1);
  else
    unsetenv("QUORVEL_ROOT");
  unlink(link.c_str());
  rmdir(dir);
}

TEST_F(SoundTest, WithoutASoundFontChannelsStillRun) {
  BasicSound::setFontName("/nonexistent/none.sf2");
  EXPECT_EQ(0, BasicSound::instCount());
  EXPECT_EQ("", BasicSound::instName(0));
  // Without a font a note has no length and costs one pump, while a rest still takes its 500 ms.
  // The frames below are therefore C4, R4, the second C4 once the rest is over, and the end.
  BasicSound::playMml(0, "C4 R4 C4");
  frame();  // C4 takes one frame
  EXPECT_TRUE(BasicSound::isPlaying(0));
  frame();  // the rest keeps its length
  EXPECT_EQ(fake_now + 500, BasicSound::m_next_event[0]);
  frame(500);
  frame();
  EXPECT_FALSE(BasicSound::isPlaying(0));
  EXPECT_EQ(1, BasicSound::m_finished[0]);
  EXPECT_EQ(0, err);
}

TEST_F(SoundTest, BrokenSoundFontFilesPlaySilence) {
  std::vector<unsigned char> font = read_file(TEST_SOUNDFONT);
  ASSERT_FALSE(font.empty());
  char path[] = "/tmp/qv_broken_sf2XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the first 200000 bytes are written, so the file opens but its contents break off.
  ASSERT_EQ(200000, write(fd, font.data(), 200000));
  close(fd);
  BasicSound::setFontName(path);
  BasicSound::playMml(0, "C4");
  EXPECT_EQ(nullptr, BasicSound::m_tsf);
  frame();
  std::vector<int16_t> s = mix(2048);
  EXPECT_EQ(0, peak_of(s.data(), s.size()));
  EXPECT_EQ(0, BasicSound::instCount());
  EXPECT_EQ(0, err);
  unlink(path);
}

TEST_F(SoundTest, FailureOnTheAudioThreadReachesTheInterpreter) {
  BasicSound::loadFont();
  ASSERT_NE(nullptr, BasicSound::m_tsf);
  // The audio side only sets a flag and goes silent. The next pump, on the interpreter's side,
  // turns it into ERR_OOM, drops the font and clears the flag.
  BasicSound::m_tsf_failed = true;  // as the refill raises it
  std::vector<int16_t> s = mix(1024);
  EXPECT_EQ(0, peak_of(s.data(), s.size()));
  frame();
  EXPECT_EQ(ERR_OOM, err);
  EXPECT_EQ(nullptr, BasicSound::m_tsf);
  EXPECT_FALSE(BasicSound::m_tsf_failed);
}

TEST_F(SoundTest, BeepIsASquareWave) {
  BasicSound::beep(30, 15);
  std::vector<int16_t> s = mix(RATE / 10);
  for (int16_t v : s)
    EXPECT_EQ(32760, std::abs(v));
  // 90 samples a cycle: 533 Hz.
  int changes = 0;
  for (size_t i = 1; i < s.size(); i++)
    changes += (s[i] > 0) != (s[i - 1] > 0);
  // Two sign changes a cycle at 533.3 Hz over a tenth of a second give about 106.7; the margin
  // covers where the cut falls.
  EXPECT_NEAR(2 * 533.3 / 10, changes, 1.5);
  EXPECT_NEAR(533, strongest_frequency(s.data(), s.size(), RATE, 100, 2000), 1);

  BasicSound::beep(60, 8);
  mix(512);  // what the stream had already rendered
  s = mix(RATE / 10);
  EXPECT_EQ(8 * 2184, peak_of(s.data(), s.size()));
  EXPECT_NEAR(267, strongest_frequency(s.data(), s.size(), RATE, 100, 2000), 1);

  BasicSound::beep(100, 0);  // volume 0 stops it
  EXPECT_EQ(0, BasicSound::m_beep_period);
  // Nothing is dropped first this time: a stopped beeper has to be silent from the next frame on.
  s = mix(1024);
  EXPECT_EQ(0, peak_of(s.data(), s.size()));
}

TEST_F(SoundTest, EnvelopeFadesAndStopsTheBeeper) {
  uint8_t env[15];
  for (int i = 0; i < 15; i++)
    env[i] = (uint8_t)(15 - i);
  // Each pump moves one byte along the envelope, and the level is byte * volume * 145: 15 * 15 *
  // 145 = 32625 at first, 30450 next, 2175 last. The pump after the last byte stops the beeper and
  // clears its envelope.
  BasicSound::beep(30, 15, env, sizeof env);
  int last = 40000;
  for (int i = 0; i < 15; i++) {
    std::vector<int16_t> s = mix(1024);
    int peak = peak_of(s.data(), s.size());
    EXPECT_EQ(std::min((15 - i) * 15 * 145, 32767), peak) << i;
    EXPECT_LT(peak, last);
    last = peak;
    EXPECT_NE(0, BasicSound::m_beep_period) << i;
    frame();
  }
  EXPECT_EQ(0, BasicSound::m_beep_period);
  EXPECT_EQ(nullptr, BasicSound::m_beep_env);
  std::vector<int16_t> s = mix(1024);
  EXPECT_EQ(0, peak_of(s.data(), s.size()));

  // 16 * 15 * 145 = 34800 does not fit a sample and must clip to 32767 rather than wrap. The 5 is
  // never reached, as a 0 byte ends the envelope.
  const uint8_t loud[] = {16, 0, 5};
  BasicSound::beep(30, 15, loud, sizeof loud);
  s = mix(1024);
  EXPECT_EQ(32767, peak_of(s.data(), s.size()));
  frame();
  EXPECT_EQ(0, BasicSound::m_beep_period);  // the 0 byte ends it

  const uint8_t silent[] = {0};
  BasicSound::beep(30, 15, silent, sizeof silent);
  // A leading 0 does not stop beep() from starting; the first pump ends it.
  EXPECT_NE(0, BasicSound::m_beep_period);
  frame();
  EXPECT_EQ(0, BasicSound::m_beep_period);
}

}  // namespace

namespace {

// Compares addresses, so a copy of the mixer with equal contents would fail.
TEST(QvSound, MixerIsTheEngines) {
  EXPECT_EQ(&BasicSound::m_mixer, qv_get_mixer());
}

}  // namespace
