// config.ini and the CONFIG statement.
#include "sdl/TKeyboard.h"
#include "scratch_dir.h"
#include "session.h"
#include "system/basic_config.h"

namespace {

// Runs each test with QUORVEL_ROOT pointing at a scratch directory, so config.ini is read and
// written there. Tests change settings through loadConfig() or through statements run in a
// Session, then check the global CONFIG, the environment and the file text. CONFIG and the
// environment belong to the whole process and outlive a test, so TearDown has to put both back.
class ConfigFile : public ScratchDir {
protected:
  std::string saved_root, saved_editor;
  // The flags keep "was not set" apart from "was set to an empty string"; TearDown unsets the
  // variable in the first case and restores it in the second.
  bool had_root = false, had_editor = false;
  void SetUp() override {
    ScratchDir::SetUp();
    if (const char *r = getenv("QUORVEL_ROOT")) { had_root = true; saved_root = r; }
    if (const char *e = getenv("EDITOR")) { had_editor = true; saved_editor = e; }
    setenv("QUORVEL_ROOT", dir.c_str(), 1);
    // loadConfig() leaves an EDITOR that is already set alone, so a value from the developer's
    // shell would break the tests that expect "joe" or "vim" there.
    unsetenv("EDITOR");
  }
  void TearDown() override {
    if (had_root) setenv("QUORVEL_ROOT", saved_root.c_str(), 1); else unsetenv("QUORVEL_ROOT");
    if (had_editor) setenv("EDITOR", saved_editor.c_str(), 1); else unsetenv("EDITOR");
    // Interlace survives both setDefaults() and a load, so it must be cleared by hand or it would
    // leak into the next test.
    CONFIG.interlace = CONFIG.lowpass = 0;
    CONFIG.setDefaults();
    ScratchDir::TearDown();
  }
};

TEST_F(ConfigFile, DefaultsWithoutAFile) {
  // A value other than the default, so that 14 below shows loadConfig() resets the settings even
  // when there is no file to read.
  CONFIG.mode = 3;
  loadConfig();
  EXPECT_EQ(CONFIG.mode, 14);
  EXPECT_EQ(CONFIG.keyboard, 1);
  EXPECT_EQ(CONFIG.cursor_color, 0xff009500u);
  EXPECT_EQ(CONFIG.beep_volume, 3);
  EXPECT_STREQ(CONFIG.editor.c_str(), "joe");
  EXPECT_STREQ(CONFIG.audio_device.c_str(), "default");
  EXPECT_STREQ(getenv("EDITOR"), "joe");
  EXPECT_EQ(CONFIG.color[9].r, 238);
}

TEST_F(ConfigFile, SavedSettingsReadBackTheSame) {
  // Each program line answers with one OK however many statements it holds, hence five. Names and
  // numbers reach the same settings: 7 is beep_volume, 9 keyword_sep_optional, 11 language, 5
  // font, 6 cursor_color and 3 the filter.
  Session s;
  EXPECT_EQ(s.run("CONFIG \"mode\", 5: CONFIG 7, 9: CONFIG \"editor\", \"nano -w\"\n"
                  "CONFIG COLOR 3, 1, 2, 3: CONFIG 9, 1: CONFIG 11, 3: CONFIG 5, 2\n"
                  "CONFIG 6, $FF00FF00: CONFIG \"keyboard\", 0: CONFIG 3, 1\n"
                  "CONFIG \"audio_device\", \"hw:1\": CONFIG 0, 2: CONFIG 8, -3: CONFIG 2, 1\n"
                  "SAVE CONFIG"),
            "OK\nOK\nOK\nOK\nOK\n");
  SystemConfig before = CONFIG;
  // The file has a fixed key order, not the order of the statements, and lists all twelve colours,
  // changed or not. Options 0, 2 and 8 were set above but have no line here.
  EXPECT_EQ(read("config.ini"),
            "keyboard=0\nmode=5\nfont=2\nkeyword_sep_optional=1\nlanguage=3\nfilter=1\n"
            "cursor_color=0xff00ff00\nbeep_volume=9\neditor=nano -w\naudio_device=hw:1\n"
            "color0=0,0,0\ncolor1=192,192,192\ncolor2=255,255,255\ncolor3=1,2,3\n"
            "color4=10,120,160\ncolor5=140,140,140\ncolor6=244,233,123\ncolor7=214,91,189\n"
            "color8=50,50,255\ncolor9=238,137,17\ncolor10=84,255,0\ncolor11=0,0,0\n");
  // Moves the live settings away from the saved ones, so that the matches below come from the file
  // and not from leftover state.
  s.run("CONFIG \"language\", 0");
  CONFIG.setDefaults();
  s.run("LOAD CONFIG");
  EXPECT_EQ(CONFIG.keyboard, before.keyboard);
  EXPECT_EQ(CONFIG.mode, 5);
  EXPECT_EQ(CONFIG.font, 2);
  EXPECT_EQ(CONFIG.keyword_sep_optional, 1);
  EXPECT_EQ(CONFIG.language, 3);
  EXPECT_EQ(CONFIG.lowpass, 1);
  EXPECT_EQ(CONFIG.cursor_color, 0xff00ff00u);
  EXPECT_EQ(CONFIG.beep_volume, 9);
  EXPECT_STREQ(CONFIG.editor.c_str(), "nano -w");
  EXPECT_STREQ(CONFIG.audio_device.c_str(), "hw:1");
  EXPECT_EQ(memcmp(CONFIG.color, before.color, sizeof CONFIG.color), 0);
  // Not in the file: back at their defaults, or kept for interlace.
  EXPECT_EQ(CONFIG.tv_norm, 0);
  EXPECT_EQ(CONFIG.line_adjust, 0);
  EXPECT_EQ(CONFIG.interlace, 1);
  CONFIG.language = 0;
}

// Options that act at once: the keyboard layout switches, and a language
// whose fonts cannot be loaded reports it and falls back to English.
TEST_F(ConfigFile, OptionsTakeEffectAtOnce) {
  Session s;
  EXPECT_EQ(s.run("CONFIG \"keyboard\", 2"), "OK\n");
  EXPECT_EQ(keyboard_layout, 2);
  EXPECT_EQ(CONFIG.keyboard, 2);
  EXPECT_EQ(s.run("CONFIG \"keyboard\", 0"), "OK\n");
  EXPECT_EQ(keyboard_layout, 0);
  // No sys/fonts in this root: Japanese cannot be shown.
  EXPECT_EQ(s.run("CONFIG 11, 4"), "File open error (could not load font files)\nOK\n");
  // The failed switch does not keep 4: the language ends at 0, and the session carries on to its
  // OK.
  EXPECT_EQ(CONFIG.language, 0);
  EXPECT_EQ(s.run("CONFIG 11, 2"), "OK\n");
  EXPECT_EQ(CONFIG.language, 2);
  CONFIG.language = 0;
}

// Every bad line of config.ini falls back to the default, and the last
// good line for a field wins.
TEST_F(ConfigFile, BrokenLinesFallBackToDefaults) {
  // Good and bad lines are mixed on purpose: a rejected line must neither undo an earlier good one
  // nor stop the lines after it from being read.
  write("config.ini",
        "MODE=5\n"
        "Font=3\r\n"
        "color3=1,2\n"
        "color12=1,1,1\n"
        "color-1=1,1,1\n"
        "COLOR=7,8,9\n"
        "color4=300,x,-1\n"
        "editor=vi=m\n"
        "keyboard=abc\n"
        "language=9\n"
        "beep_volume=-1\n"
        "beep_volume=99999999999999999999\n"
        "cursor_color=0x1ff00ff00\n"
        "cursor_color=-5\n"
        "no equals sign here\n"
        "=\n"
        "unknown_key=1\n"
        "filter=7\n"
        "keyword_sep_optional=0x\n"
        "audio_device=a=b=c\n"
        "editor=emacs\n"
        "editor=vim\n"
        "mode=\n"
        "mode=21\n"
        "mode=0\n"
        "font\n"
        + std::string(5000, 'k') + "=1\n"
        + std::string("font=1\0junk\n", 12) +
        "color5=  9 , 8 ,7\n");
  loadConfig();
  // Keys ignore case, so "MODE=5" counts; the later empty value, 21 and 0 are each rejected and
  // leave the 5 standing.
  EXPECT_EQ(CONFIG.mode, 5);
  // The carriage return after 3 is tolerated. The later "font=1" line has a NUL inside, kept by
  // the explicit length of 12, and does not replace the 3.
  EXPECT_EQ(CONFIG.font, 3);
  EXPECT_EQ(CONFIG.color[3].r, 1);
  EXPECT_EQ(CONFIG.color[3].g, 2);
  // Components are taken one by one: "1,2" sets red and green, and blue keeps its default.
  EXPECT_EQ(CONFIG.color[3].b, 128);
  // "COLOR" without a number addresses entry 0.
  EXPECT_EQ(CONFIG.color[0].r, 7);
  EXPECT_EQ(CONFIG.color[0].b, 9);
  EXPECT_EQ(CONFIG.color[4].r, 10);
  EXPECT_EQ(CONFIG.color[4].g, 120);
  EXPECT_EQ(CONFIG.color[4].b, 160);
  // Besides the spaces around the numbers, this last line shows that reading is still in step
  // after the 5000-character key and the NUL.
  EXPECT_EQ(CONFIG.color[5].r, 9);
  EXPECT_EQ(CONFIG.color[5].g, 8);
  EXPECT_EQ(CONFIG.color[5].b, 7);
  EXPECT_EQ(CONFIG.color[11].r, 0);
  EXPECT_EQ(CONFIG.keyboard, 1);
  EXPECT_EQ(CONFIG.language, 0);
  EXPECT_EQ(CONFIG.beep_volume, 3);
  // 0x1ff00ff00 needs more than 32 bits; it is refused, not cut down to 0xff00ff00.
  EXPECT_EQ(CONFIG.cursor_color, 0xff009500u);
  // Any doubt about "filter=7" is settled here: it is stored as 1.
  EXPECT_EQ(CONFIG.lowpass, 1);
  EXPECT_EQ(CONFIG.keyword_sep_optional, 0);
  // A second "=" in the value spoils the line, so "a=b=c" is not taken as a device name.
  EXPECT_STREQ(CONFIG.audio_device.c_str(), "default");
  EXPECT_STREQ(CONFIG.editor.c_str(), "vim");
  EXPECT_STREQ(getenv("EDITOR"), "vim");
}

TEST_F(ConfigFile, EditorFromTheEnvironmentWins) {
  setenv("EDITOR", "ed", 1);
  write("config.ini", "editor=vim\n");
  loadConfig();
  // The two may differ after a load: CONFIG takes the file's editor while the environment keeps
  // its own.
  EXPECT_STREQ(CONFIG.editor.c_str(), "vim");
  EXPECT_STREQ(getenv("EDITOR"), "ed");
  // CONFIG "editor" replaces it.
  Session s;
  s.run("CONFIG \"editor\", \"mcedit\"");
  EXPECT_STREQ(getenv("EDITOR"), "mcedit");
}

TEST_F(ConfigFile, StartUpReadsTheRootDirectory) {
  mkdir("root", 0755);
  write("root/config.ini", "beep_volume=0\n");
  setenv("QUORVEL_ROOT", (dir + "/root").c_str(), 1);
  basic_init_file_early();
  EXPECT_EQ(CONFIG.beep_volume, 0);
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // basic_init_file_early() also changes into the root directory. getcwd() returns a path with
  // symbolic links resolved, so the comparison needs dir in that form too.
  EXPECT_EQ(std::string(cwd), dir + "/root");
}

TEST_F(ConfigFile, SaveThatCannotOpenWritesNothing) {
  // This directory does not exist and saving does not create it, so opening the file fails.
  setenv("QUORVEL_ROOT", (dir + "/nowhere").c_str(), 1);
  Session s;
  EXPECT_EQ(s.run("SAVE CONFIG"), "File open error\nOK\n");
}

TEST_F(ConfigFile, StatementErrorsAndRanges) {
  // Names are case-sensitive here, unlike keys in config.ini. Numbers 10 and 12 lie within 0 to 14
  // but are refused with the same range message, and 13 takes a string.
  struct { const char *line, *out; } cases[] = {
    {"CONFIG \"Mode\", 5", "Illegal value (unknown configuration variable)\nOK\n"},
    {"CONFIG \"mode\" 5", "Syntax error (expected \",\")\nOK\n"},
    {"CONFIG 4 5", "Syntax error (expected \",\")\nOK\n"},
    {"CONFIG 10, 1", "Illegal value (from 0 to 14)\nOK\n"},
    {"CONFIG 12, 1", "Illegal value (from 0 to 14)\nOK\n"},
    {"CONFIG 15, 1", "Illegal value (from 0 to 14)\nOK\n"},
    {"CONFIG -1, 1", "Illegal value (from 0 to 14)\nOK\n"},
    {"CONFIG \"mode\", 21", "Illegal value (from 1 to 20)\nOK\n"},
    {"CONFIG 0, 3", "Illegal value (from 0 to 2)\nOK\n"},
    {"CONFIG 1, 5", "Illegal value (from 0 to 4)\nOK\n"},
    {"CONFIG 5, -1", "Illegal value (from 0 to 4)\nOK\n"},
    {"CONFIG 6, -1", "Illegal value (from 0 to 4294967295)\nOK\n"},
    {"CONFIG 6, 4294967296", "Illegal value (from 0 to 4294967295)\nOK\n"},
    {"CONFIG 7, 16", "Illegal value (from 0 to 15)\nOK\n"},
    {"CONFIG 8, 128", "Illegal value (from -128 to 127)\nOK\n"},
    {"CONFIG 11, 6", "Illegal value (from 0 to 5)\nOK\n"},
    {"CONFIG 13, 5", "Type mismatch\nOK\n"},
    {"CONFIG \"mode\", \"x\"", "Type mismatch\nOK\n"},
    {"CONFIG COLOR 12, 0, 0, 0", "Illegal value (from 0 to 11)\nOK\n"},
    {"CONFIG COLOR 1, 256, 0, 0", "Illegal value (from 0 to 255)\nOK\n"},
    {"CONFIG COLOR 1, 0, 0", "Syntax error (expected \",\")\nOK\n"},
  };
  for (auto &c : cases) {
    Session s;
    // Each case starts from defaults, so the checks after it show that a refused statement changed
    // nothing; for example, "CONFIG COLOR 1, 0, 0" must not store red before it misses the third
    // component.
    CONFIG.setDefaults();
    EXPECT_EQ(s.run(c.line), c.out) << c.line;
    EXPECT_EQ(CONFIG.mode, 14) << c.line;
    EXPECT_EQ(CONFIG.color[1].r, 192) << c.line;
    EXPECT_EQ(CONFIG.cursor_color, 0xff009500u) << c.line;
  }
  Session s;
  EXPECT_EQ(s.run("CONFIG 4, 5"), "OK\n");
  EXPECT_EQ(CONFIG.mode, 5);
  // The first two values are the exact limits of their ranges and must be accepted. Interlace is a
  // switch, so 7 is stored as 1.
  EXPECT_EQ(s.run("CONFIG 6, 4294967295: CONFIG 8, -128: CONFIG 2, 7"), "OK\n");
  EXPECT_EQ(CONFIG.cursor_color, 0xffffffffu);
  EXPECT_EQ(CONFIG.line_adjust, -128);
  EXPECT_EQ(CONFIG.interlace, 1);
}

TEST_F(ConfigFile, ThemeColours) {
  CONFIG.setDefaults();
  EXPECT_EQ(qv_theme_color(2), 0xffffffffu);   // white
  EXPECT_EQ(qv_theme_color(0), 0xff000000u);   // black
  // Red sits in the lowest byte and alpha is always full: 238, 137, 17 is ee, 89, 11 in hex, which
  // packs to 0xff1189ee.
  EXPECT_EQ(qv_theme_color(9), 0xff1189eeu);   // 238, 137, 17
  Session s;
  s.run("CONFIG COLOR 2, 1, 2, 3");
  EXPECT_EQ(qv_theme_color(2), 0xff030201u);
  // Indexes outside 0 to 11 give 0, which differs from black because black is opaque, 0xff000000.
  EXPECT_EQ(qv_theme_color(12), 0u);
  EXPECT_EQ(qv_theme_color(-1), 0u);
}

}  // namespace
