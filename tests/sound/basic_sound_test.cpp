/*
 * Runs BASIC lines through a Session and checks both the printed text and the state of the sound
 * engine behind it. The engine takes its time from a fake clock and does its work in pumpEvents,
 * so a test moves time by adding to fake_now and then pumping. The engine's state outlives a test,
 * which is why the fixture resets it before and silences it after each one. The last part drives
 * ON PLAY from a console that simulates two channels ending in the same frame.
 */
#include <gtest/gtest.h>
#include <string>
#include "session.h"
#include "events.h"
#include "events_trap.h"
#include "sound_fixture.h"
#include "sound/sound.h"
#include "system/basic_config.h"

namespace {

// In milliseconds. Time stands still unless a test adds to it, so the end of a note can be
// compared exactly.
uint32_t fake_now = 1000;
uint32_t fake_clock() { return fake_now; }

class BasicSoundTest : public ::testing::Test {
protected:
  Session s;
  void SetUp() override {
    reset_engine(fake_clock);
    CONFIG.beep_volume = 3;
  }
  void TearDown() override {
    BasicSound::noBeep();
    // Without this a font loaded by one test would still be in use in the next, and
    // SoundWithoutASoundFontFails would find a working synthesizer.
    BasicSound::unloadFont();
  }
};

struct Case {
  const char *line;
  const char *out;
};

// Most values lie one step outside their range, such as 513 for a limit of 512. The function PLAY
// also takes -1, which the statement refuses.
TEST_F(BasicSoundTest, OperandErrors) {
  static const Case cases[] = {
    {"PLAY 3, \"C\"", "Illegal value (from 0 to 2)\nOK\n"},
    {"PLAY -1, \"C\"", "Illegal value (from 0 to 2)\nOK\n"},
    {"PLAY 1 \"C\"", "Syntax error (expected \",\")\nOK\n"},
    {"PRINT PLAY(3)", "\nIllegal value (from -1 to 2)\nOK\n"},
    {"PRINT PLAY 0", "\n'(' or ')' expected\nOK\n"},
    {"PRINT PLAY(0", "\n'(' or ')' expected\nOK\n"},
    {"BEEP 513", "Illegal value (from 0 to 512)\nOK\n"},
    {"BEEP 30, 16", "Illegal value (from 0 to 15)\nOK\n"},
    {"SOUND 3, 0, 60", "Illegal value (from 0 to 2)\nOK\n"},
    {"SOUND 0, 136, 60", "Illegal value (from 0 to 135)\nOK\n"},
    {"SOUND 0, 0, -1", "Illegal value (min 0)\nOK\n"},
    {"SOUND 0, 0, 60, 100, 2", "Illegal value (from 0 to 1)\nOK\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.out, s.run(c.line)) << c.line;
  // None of the refused lines may have started a channel or the beeper.
  EXPECT_FALSE(BasicSound::isPlaying(-1));
  EXPECT_EQ(0, BasicSound::m_beep_period);
}

TEST_F(BasicSoundTest, PlayStartsChannels) {
  // Without a channel number PLAY uses channel 0.
  EXPECT_EQ("OK\n", s.run("PLAY \"CDE\""));
  EXPECT_TRUE(BasicSound::isPlaying(0));
  EXPECT_EQ("OK\n", s.run("PLAY 2, \"CDE\""));
  EXPECT_TRUE(BasicSound::isPlaying(2));
  EXPECT_FALSE(BasicSound::isPlaying(1));
  // PLAY(-1) gives 1 here while channel 1 is silent, since channels 0 and 2 are playing.
  EXPECT_EQ("1 0 1 1\nOK\n", s.run("PRINT PLAY(0); \" \"; PLAY(1); \" \"; PLAY(2); \" \"; PLAY(-1)"));
  EXPECT_EQ("OK\n", s.run("M$ = \"T60 C4\": PLAY 1, M$"));
  BasicSound::pumpEvents();
  BasicSound::pumpEvents();
  // At T60 a quarter note lasts 60000 / 60 = 1000 ms.
  EXPECT_EQ(1000u, BasicSound::m_off_time[1] - fake_now);
  // A text that fails to evaluate leaves the channel stopped.
  EXPECT_EQ("Type mismatch\nOK\n", s.run("PLAY 2, 5"));
  EXPECT_FALSE(BasicSound::isPlaying(2));
}

TEST_F(BasicSoundTest, PlayEndsAfterItsLastNote) {
  s.run("PLAY \"C4\"");
  BasicSound::pumpEvents();
  // C4 is a quarter and lasts 500 ms at the default tempo: after 499 ms it still sounds, one more
  // ends it and sets m_finished.
  fake_now += 499;
  BasicSound::pumpEvents();
  EXPECT_EQ("1\nOK\n", s.run("PRINT PLAY(0)"));
  fake_now += 1;
  BasicSound::pumpEvents();
  EXPECT_EQ("0\nOK\n", s.run("PRINT PLAY(0)"));
  EXPECT_EQ(1, BasicSound::m_finished[0]);
}

TEST_F(BasicSoundTest, InstrumentNames) {
  // 136 is one past the highest instrument that SOUND accepts; INST$ gives an empty name for it,
  // not an error.
  EXPECT_EQ("Flute TB|Piano 1|\nOK\n",
            s.run("PRINT INST$(0); \"|\"; INST$(126.7); \"|\"; INST$(136)"));
  EXPECT_EQ("\nOK\n", s.run("PRINT INST$(-1)"));
  s.run("SOUND FONT \"/nonexistent.sf2\"");
  // SOUND FONT alone does not replace a font that is already loaded; only after unloading does the
  // new name count.
  BasicSound::unloadFont();
  EXPECT_EQ("\nOK\n", s.run("PRINT INST$(0)"));
}

TEST_F(BasicSoundTest, BeepStartsAndStopsTheBeeper) {
  EXPECT_EQ("OK\n", s.run("BEEP 30"));
  EXPECT_EQ(30, BasicSound::m_beep_period);
  EXPECT_EQ(3, BasicSound::m_beep_vol);  // the beep_volume setting
  EXPECT_EQ(nullptr, BasicSound::m_beep_env);
  EXPECT_EQ("OK\n", s.run("BEEP 0"));
  EXPECT_EQ(0, BasicSound::m_beep_period);
  s.run("BEEP 100, 15");
  EXPECT_EQ(15, BasicSound::m_beep_vol);
  // Volume 0 stops the beeper just as period 0 does.
  EXPECT_EQ("OK\n", s.run("BEEP 100, 0"));
  EXPECT_EQ(0, BasicSound::m_beep_period);
  EXPECT_EQ("OK\n", s.run("BEEP 60, 10, \"ABC\""));
  ASSERT_NE(nullptr, BasicSound::m_beep_env);
  EXPECT_STREQ("ABC", (const char *)BasicSound::m_beep_env);
  EXPECT_EQ("OK\n", s.run("BEEP 60, 10, \"\""));
  BasicSound::pumpEvents();  // an empty envelope ends at the next frame
  EXPECT_EQ(0, BasicSound::m_beep_period);
}

TEST_F(BasicSoundTest, SoundPlaysOneNote) {
  EXPECT_EQ("OK\n", s.run("SOUND 0, 0, 60"));
  EXPECT_EQ(60, BasicSound::m_off_key[0]);
  EXPECT_EQ(0, BasicSound::m_off_inst[0]);
  // Without a duration the note lasts 1000 ms.
  EXPECT_EQ(1000u, BasicSound::m_off_time[0] - fake_now);
  EXPECT_EQ("1\nOK\n", s.run("PRINT PLAY(0)"));
  EXPECT_EQ("OK\n", s.run("SOUND 2, 126, 69, 250, 0.5"));
  EXPECT_EQ(250u, BasicSound::m_off_time[2] - fake_now);
  EXPECT_EQ(126, BasicSound::m_off_inst[2]);
  EXPECT_EQ("OK\n", s.run("SOUND 1, 0, 1000"));  // beyond the keys: silent, but timed
  EXPECT_EQ(1000u, BasicSound::m_off_time[1] - fake_now);
}

TEST_F(BasicSoundTest, SoundWithoutASoundFontFails) {
  // The statement only stores the name, so a missing file is not noticed until SOUND needs the
  // synthesizer.
  EXPECT_EQ("OK\n", s.run("SOUND FONT \"/nonexistent/none.sf2\""));
  EXPECT_EQ("/nonexistent/none.sf2", BasicSound::m_font_name);
  EXPECT_EQ("Failed to initialize synthesizer\nOK\n", s.run("SOUND 0, 0, 60"));
  // PLAY and BEEP never report it.
  EXPECT_EQ("OK\n", s.run("PLAY \"C\": BEEP 30"));
}

TEST_F(BasicSoundTest, SoundFontKeepsTheLoadedOne) {
  EXPECT_EQ("Flute TB\nOK\n", s.run("PRINT INST$(0)"));
  EXPECT_EQ("OK\n", s.run("SOUND FONT \"other.sf2\""));
  EXPECT_EQ("Flute TB\nOK\n", s.run("PRINT INST$(0)"));
}

TEST_F(BasicSoundTest, StatementsRunInsideAProgram) {
  s.typeAll("10 PLAY 1, \"C4\": SOUND 2, 0, 60, 300\n20 PRINT PLAY(1) + PLAY(2) * 2; INST$(2)\n"
            "30 BEEP 30, 15");
  // Both channels are still playing, so the sum is 1 + 1 * 2 = 3; the semicolon puts the
  // instrument name right behind it.
  EXPECT_EQ("3Brush\nOK\n", s.run("RUN"));
  EXPECT_EQ(30, BasicSound::m_beep_period);
}

TEST_F(BasicSoundTest, ProgramLinesListBack) {
  s.typeAll("10 PLAY 1,\"CDE\"\n20 IF PLAY(1) THEN BEEP 30,15\n30 SOUND 0,0,60,100\n"
            "40 SOUND FONT \"x.sf2\"\n50 A$=INST$(3)");
  std::string listing = s.run("LIST");
  EXPECT_NE(std::string::npos, listing.find("10 PLAY 1,\"CDE\""));
  EXPECT_NE(std::string::npos, listing.find("PLAY(1)"));
  EXPECT_NE(std::string::npos, listing.find("SOUND FONT \"x.sf2\""));
  EXPECT_NE(std::string::npos, listing.find("INST$(3)"));
}

}  // namespace

namespace {

// A screen on which the first line end is a frame in which channels 0 and 1
// finish together.
struct FinishingConsole : TextBufferConsole {
  FinishingConsole() : TextBufferConsole(nullptr) {}
  bool done = false;
  void newLine() override {
    TextBufferConsole::newLine();
    if (done) return;
    // Set before play_events so that the simulated frame happens once, at the first line end only.
    done = true;
    BasicSound::m_finished[0] = BasicSound::m_finished[1] = 1;
    play_events();
    BasicSound::m_finished[0] = BasicSound::m_finished[1] = 0;
  }
};

TEST(OnPlay, ChannelsThatEndTogetherBothCallAndDisarm) {
  Session s;
  FinishingConsole screen;
  con = &screen;
  s.typeAll(
      "10 ON PLAY(0) CALL P\n"
      "20 ON PLAY(1) CALL P\n"
      "30 PRINT \"a\"\n"
      "40 PRINT \"b\"\n"
      "60 END\n"
      "70 PROC P(C)\n"
      "80 PRINT \"<\"; @C; \">\";\n"
      "90 RETURN\n");
  s.type("RUN");
  EXPECT_EQ(screen.text(), "a\n<1><0>b\nOK\n");
  EXPECT_EQ(event_play_enabled, 0);
  // Both calls have returned and left nothing on the GOSUB stack.
  EXPECT_EQ(s.b->gosub_sp, 0u);
}

}  // namespace
