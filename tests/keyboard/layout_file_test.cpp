// Keyboard layout files under <root>/sys/kbd.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "sdl/TKeyboard.h"
#include "tests/keyboard/key_events.h"

namespace {

// Writes layout files into a temporary root, points QUORVEL_ROOT at it and lets TKeyboard::begin
// load them, then checks the tables, the names and the warnings printed on stdout. Loaded layouts
// follow the four built-in ones, so the first file becomes index 4. The tables are global:
// TearDown unsets the variable before it calls begin again, or the temporary root would still be
// searched.
class LayoutFiles : public ::testing::Test {
protected:
  std::string root, dir;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char tmpl[] = "/tmp/qv_kbd_XXXXXX";
    root = mkdtemp(tmpl);
    dir = root + "/sys/kbd";
    mkdir((root + "/sys").c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    setenv("QUORVEL_ROOT", root.c_str(), 1);
    TKeyboard::clearQueue();
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + root + "'";
    (void)system(cmd.c_str());
    unsetenv("QUORVEL_ROOT");
    TKeyboard::begin(0, 0, 0, 1);  // back to the built-in layouts only
    TKeyboard::clearQueue();
  }
  void write(const std::string &name, const std::string &text) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // begin reads it; binary mode keeps the bytes exact.
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
  // Returns what begin printed; an empty string means there was no warning.
  std::string begin(int layout) {
    ::testing::internal::CaptureStdout();
    TKeyboard::begin(0, 0, 0, layout);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(LayoutFiles, FileAddsALayoutNamedAfterIt) {
  // A line gives a scancode and up to four characters: plain, Shift, AltGr and AltGr with Shift. A
  // backslash before an accent makes it a dead key, and a doubled one is the backslash itself. The
  // layout name drops the "01_" prefix and the extension.
  write("01_Italiano.txt",
        "# a comment line is skipped\n"
        "30 = \\^ °\n"
        "0x22 = é É\n"
        "046 = ì ^ \\\\ \\~\n");
  EXPECT_EQ(begin(4), "");
  ASSERT_EQ(usb2ascii.size(), 5u);
  EXPECT_EQ(usb2ascii_names[4], "Italiano");
  EXPECT_EQ(keyboard_layout, 4);
  ASSERT_EQ(usb2ascii[4].size(), (size_t)FILE_LAYOUT_SIZE);
  EXPECT_EQ(usb2ascii[4][30], '^' | DEAD_KEY);
  // The Shift characters sit 128 entries after the plain ones.
  EXPECT_EQ(usb2ascii[4][128 + 30], 0xB0);
  EXPECT_EQ(usb2ascii[4][0x22], 0xE9);          // hexadecimal scancode
  EXPECT_EQ(usb2ascii[4][38], 0xEC);            // octal 046
  EXPECT_EQ(usb2ascii_altgr[4][38], '\\');
  EXPECT_EQ(usb2ascii_altgr[4][128 + 38], '~' | DEAD_KEY);
  EXPECT_EQ(usb2ascii[4][SDL_SCANCODE_A], 'a');  // the rest comes from the US layout

  // The 1 key is now a dead circumflex and gives ° with Shift.
  EXPECT_EQ(TKeyboard::translate(key_event(SDL_SCANCODE_1)), 0x00020031u);
  // The accent comes from the file and the 'e' from the US layout beneath it, and the two still
  // compose to ê.
  EXPECT_EQ(TKeyboard::translate(key_event(SDL_SCANCODE_E)), 0xEAu);
  EXPECT_EQ(TKeyboard::translate(key_event(SDL_SCANCODE_1, KMOD_LSHIFT)), 0x000400B0u);
}

TEST_F(LayoutFiles, BrokenLinesWarnAndAreIgnored) {
  // The "36 = Q" lies beyond 1100 characters of the same comment line. A reader that took long
  // lines in pieces could mistake the tail for an entry of its own.
  std::string long_line = "#" + std::string(1100, ' ') + "36 = Q\n";
  write("Broken.kbd",
        "200 = x\n"
        "-3 = y\n"
        "99999999999999999999 = z\n"
        "not a line\n"
        "31 =\n"
        "32 x y\n"
        + long_line +
        "33 = \xff\xfe !\n"
        "34 = \xf0\x9f\x98\x80\n");
  std::string out = begin(4);
  std::string path = dir + "/Broken.kbd";
  // The number too large for an int is reported as the largest int, 2147483647.
  EXPECT_EQ(out, "WARNING: invalid scancode 200 in " + path + "\n" +
                 "WARNING: invalid scancode -3 in " + path + "\n" +
                 "WARNING: invalid scancode 2147483647 in " + path + "\n");
  ASSERT_EQ(usb2ascii.size(), 5u);  // warning lines count as usable lines
  const std::vector<int32_t> &t = usb2ascii[4], &us = usb2ascii[1];
  for (int sc : {31, 32, 36}) EXPECT_EQ(t[sc], us[sc]) << sc;
  EXPECT_EQ(t[33], us[33]);         // invalid text leaves the entry alone
  // Each column stands alone: the invalid first one is skipped and the Shift character is still
  // stored.
  EXPECT_EQ(t[128 + 33], '!');
  EXPECT_EQ(t[34], 0);              // beyond 16 bits: no character
}

TEST_F(LayoutFiles, FilesWithoutUsableLinesAddNoLayoutAndTheSettingFallsBack) {
  write("empty.txt", "");
  write("notes.txt", "just words\n= 5\n");
  mkdir((dir + "/subdir").c_str(), 0755);
  EXPECT_EQ(begin(4), "");
  EXPECT_EQ(usb2ascii.size(), 4u);
  // Layout 4 was requested, but only 0 to 3 exist.
  EXPECT_EQ(keyboard_layout, 0);
}

TEST_F(LayoutFiles, MissingDirectoryWarnsAndKeepsTheBuiltInLayouts) {
  std::string cmd = "rm -rf '" + dir + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
  EXPECT_EQ(begin(2), "WARNING: no keyboard layouts in " + dir + "\n");
  EXPECT_EQ(usb2ascii.size(), 4u);
  EXPECT_EQ(keyboard_layout, 2);
  begin(7);
  EXPECT_EQ(keyboard_layout, 0);
}

TEST_F(LayoutFiles, FilesLoadInByteOrderOnceEvenWhenStartedAgain) {
  write("b_two.txt", "4 = 2\n");
  write("B_one", "4 = 1\n");
  write("a.x_y.z", "4 = 3\n");
  begin(1);
  begin(1);
  // Four built-in layouts plus three files; a second begin that appended again would give ten.
  ASSERT_EQ(usb2ascii.size(), 7u);
  // Byte order puts 'B' before 'a' and 'b'. The name lies between the underscore and the last dot,
  // so "a.x_y.z" becomes "y".
  EXPECT_EQ(usb2ascii_names[4], "one");
  EXPECT_EQ(usb2ascii_names[5], "y");
  EXPECT_EQ(usb2ascii_names[6], "two");
  EXPECT_EQ(usb2ascii[4][4], '1');
  EXPECT_EQ(usb2ascii[6][4], '2');
}

TEST_F(LayoutFiles, SetLayoutFallsBackToZero) {
  write("x.txt", "4 = q\n");
  begin(1);
  TKeyboard::setLayout(4);
  EXPECT_EQ(keyboard_layout, 4);
  // With one file loaded, 5 is the first index past the end.
  TKeyboard::setLayout(5);
  EXPECT_EQ(keyboard_layout, 0);
  TKeyboard::setLayout(-1);
  EXPECT_EQ(keyboard_layout, 0);
}

TEST(SampleLayouts, ShippedFilesLoadWithoutWarnings) {
  std::string root = QV_SOURCE_DIR;
  setenv("QUORVEL_ROOT", root.c_str(), 1);
  ::testing::internal::CaptureStdout();
  TKeyboard::begin(0, 0, 0, 4);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
  EXPECT_GT(usb2ascii.size(), 4u);
  EXPECT_EQ(keyboard_layout, 4);
  // This test has no fixture, so it resets the variable and the tables itself.
  unsetenv("QUORVEL_ROOT");
  ::testing::internal::CaptureStdout();
  TKeyboard::begin(0, 0, 0, 1);
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
