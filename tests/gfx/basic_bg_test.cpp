// The BG, SPRITE, MOVE, PLOT, FRAMESKIP, LOAD BG and SAVE BG statements and
// their functions, typed at a headless prompt on a 320 x 240 screen.
#include <cstdio>
#include <fstream>
#include "file_size_limit.h"
#include "gfx_fixture.h"
#include "session.h"

// Types BASIC lines into one interpreter session and checks both the text that comes back and the
// engine state they leave behind, read through the qv_ calls and disp. The session is a member, so
// what one run call sets up is still there for the next, and most sequences here depend on that
// order. Tests of failures compare just the first line of the output, because the OK prompt
// follows the report. A parameterized subclass runs a table of single lines against their reports,
// and the map tests exchange small binary files with the session in the current directory.
class Statements : public Engine {
protected:
  Session s;
  std::string run(const std::string &lines) { return s.run(lines); }
};

struct ErrorCase {
  const char *line;
  const char *report;  // the first line of the error report
};

class StatementErrors : public Statements, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StatementErrors, Report) {
  std::string out = run(GetParam().line);
  // PRINT ends its line before the report.
  out.erase(0, out.find_first_not_of('\n'));
  // If the output has no newline, find gives npos and adding 1 wraps to 0, so the right side is
  // empty and the check fails instead of passing by accident.
  EXPECT_EQ(std::string(GetParam().report) + "\n", out.substr(0, out.find('\n') + 1)) << out;
}

// Numeric rows mostly sit just past a limit, such as 481 where 480 is still accepted. PLOT needs a
// map before it looks at its other arguments, so the rows about those arguments run TILES first on
// the same line.
INSTANTIATE_TEST_SUITE_P(
    Table, StatementErrors,
    ::testing::Values(
        ErrorCase{"BG 0 WINDOW 0, 0, 8, 10", "Illegal value (from 9 to 320)"},
        ErrorCase{"BG 0 WINDOW 320, 0, 10, 10", "Illegal value (from 0 to 319)"},
        ErrorCase{"BG 0 WINDOW -1, 0, 10, 10", "Illegal value (from 0 to 319)"},
        ErrorCase{"BG 16 ON", "Illegal value (from 0 to 15)"},
        ErrorCase{"BG 0 TILES 256, 1", "Illegal value (from 0 to 255)"},
        ErrorCase{"BG 0 SIZE 7, 8", "Illegal value (from 8 to 255)"},
        ErrorCase{"BG 0 PRIO 16", "Illegal value (from 0 to 15)"},
        ErrorCase{"BG 0 PATTERN 0, 481, 1", "Illegal value (from 0 to 480)"},
        ErrorCase{"BG 0 FOO", "Syntax error (expected BG parameter)"},
        ErrorCase{"SPRITE 128 ON", "Illegal value (from 0 to 127)"},
        ErrorCase{"SPRITE 0 SIZE 0, 8", "Illegal value (from 1 to 1024)"},
        ErrorCase{"SPRITE 0 FLAGS 8", "Illegal value (from 0 to 7)"},
        ErrorCase{"SPRITE 0 FRAME 256", "Illegal value (from 0 to 255)"},
        ErrorCase{"SPRITE 0 PATTERN -1, 0", "Illegal value (from 0 to 320)"},
        ErrorCase{"SPRITE 0 PRIO 99", "Illegal value (from 0 to 15)"},
        ErrorCase{"SPRITE 0 FOO", "Syntax error (expected sprite parameter)"},
        ErrorCase{"MOVE 0 TO 1, 1", "Syntax error (expected BG or SPRITE)"},
        ErrorCase{"MOVE SPRITE 200 TO 1, 1", "Illegal value (from 0 to 127)"},
        ErrorCase{"PLOT 0, 0, 0, 1", "Out of range value"},
        ErrorCase{"PLOT 99, 0, 0, 1", "Out of range value"},
        ErrorCase{"BG 0 TILES 4, 4: PLOT 0; 1", "Syntax error (expected \",\")"},
        ErrorCase{"BG 0 TILES 4, 4: PLOT 0, -1, 0, 1", "Illegal value (min 0)"},
        ErrorCase{"BG 0 TILES 4, 4: PLOT 0, 0, 0, 256", "Illegal value (from 0 to 255)"},
        ErrorCase{"BG 0 TILES 4, 4: PLOT 0 MAP 1 TO 300", "Illegal value (from 0 to 255)"},
        ErrorCase{"FRAMESKIP 61", "Illegal value (from 0 to 60)"},
        ErrorCase{"PRINT TILECOLL(0, 16, 0)", "Illegal value (from 0 to 15)"},
        ErrorCase{"PRINT TILECOLL(0, 0, 256)", "Illegal value (from 0 to 255)"},
        ErrorCase{"PRINT SPRX(128)", "Illegal value (from 0 to 127)"},
        ErrorCase{"PRINT SPRX 1", "'(' or ')' expected"},
        ErrorCase{"PRINT BSCRX(0", "'(' or ')' expected"},
        ErrorCase{"LOAD BG 0, \"no such file.bg\"", "File open error"}));

TEST_F(Statements, EnableBeforeTilesShowsNothing) {
  // ON without a map is accepted silently, yet the layer stays off.
  EXPECT_EQ("OK\n", run("BG 0 ON"));
  EXPECT_EQ(0, qv_bg_enabled(0));
  run("BG 0 TILES 32, 32 ON");
  EXPECT_EQ(1, qv_bg_enabled(0));
  // Giving a layer a new map switches it off, even if it was showing before.
  run("BG 0 TILES 8, 8");
  EXPECT_EQ(0, qv_bg_enabled(0));
}

// A failing option other than TILES keeps its error, and the options after
// it still run.
TEST_F(Statements, BgOptionsAfterAFailingOneStillRun) {
  std::string out = run("BG 2 TILES 4, 4 PRIO 40 ON SIZE 16, 16");
  EXPECT_EQ("Illegal value (from 0 to 15)\n", out.substr(0, out.find('\n') + 1));
  EXPECT_EQ(1, qv_bg_enabled(2));
  EXPECT_EQ(16, disp.m_bg[2].tile_w);
  // A refused TILES ends the statement.
  run("BG 2 OFF");
  run("BG 2 TILES 300, 4 ON");
  EXPECT_EQ(0, qv_bg_enabled(2));
}

TEST_F(Statements, SpriteFrameFlagsAndScale) {
  run("SPRITE 0 FRAME 2");
  EXPECT_EQ(2, qv_sprite_frame_x(0));
  EXPECT_EQ(0, qv_sprite_frame_y(0));
  run("SPRITE 0 FRAME 3, 4");
  // 6 is binary 110: the two upper bits set the flips and the clear lowest bit leaves the sprite
  // not opaque. The frame set before must survive.
  run("SPRITE 0 FLAGS 6");
  EXPECT_EQ(1, qv_sprite_flip_x(0));
  EXPECT_EQ(1, qv_sprite_flip_y(0));
  EXPECT_EQ(0, qv_sprite_opaque(0));
  EXPECT_EQ(3, qv_sprite_frame_x(0));
  EXPECT_EQ(4, qv_sprite_frame_y(0));
  run("SPRITE 0 FLAGS 1");
  EXPECT_EQ(1, qv_sprite_opaque(0));
  EXPECT_EQ(0, qv_sprite_flip_x(0));
  // A single factor applies to both axes.
  run("SPRITE 0 SCALE 2");
  EXPECT_EQ(2.0, disp.m_sprite[0].scale_x);
  EXPECT_EQ(2.0, disp.m_sprite[0].scale_y);
  run("SPRITE 0 SCALE 0.5, 3 ANGLE 45 ALPHA 300 KEY 7 PRIO 3 PATTERN 8, 300 SIZE 4, 5");
  auto &sp = disp.m_sprite[0];
  EXPECT_EQ(0.5, sp.scale_x);
  EXPECT_EQ(3.0, sp.scale_y);
  EXPECT_EQ(45.0, sp.angle);
  // ALPHA is not range checked but cut to its low eight bits: 300 becomes 44.
  EXPECT_EQ(300 & 255, sp.alpha);
  EXPECT_EQ(7u, sp.key);
  EXPECT_EQ(3, sp.prio);
  EXPECT_EQ(8, sp.pat_x);
  EXPECT_EQ(300, sp.pat_y);
  EXPECT_EQ(4, sp.w);
  EXPECT_EQ(5, sp.h);
}

TEST_F(Statements, EverySpriteStatementRendersAgain) {
  run("SPRITE 1 ON");
  compose();
  // Composing clears the flag. Without this the last check would prove nothing, as the flag could
  // still be set from SPRITE 1 ON.
  ASSERT_EQ(0, disp.m_sprite[1].dirty);
  run("SPRITE 1");
  EXPECT_EQ(1, disp.m_sprite[1].dirty);
}

TEST_F(Statements, PlotRunsAndTranslation) {
  run("BG 0 TILES 32, 4");
  // The map is 32 cells wide, so a run from column 30 wraps to columns 0 and 1 of the same row
  // instead of going on in row 1 at index 32.
  EXPECT_EQ("OK\n", run("PLOT 0, 30, 0, \"ABCD\""));
  const uint8_t *t = qv_bg_get_tiles(0);
  EXPECT_EQ('A', t[30]);
  EXPECT_EQ('B', t[31]);
  EXPECT_EQ('C', t[0]);
  EXPECT_EQ('D', t[1]);
  // Cell 0 holds 'C' by now, so the 1 found there can only be the translated 65.
  run("PLOT 0 MAP 65 TO 1");
  run("PLOT 0, 0, 0, 65");
  EXPECT_EQ(1, t[0]);
}

TEST_F(Statements, FunctionsReportState) {
  run("BG 0 TILES 32, 32");
  // Scrolls wrap at the map size: 32 tiles of 8 pixels make 256, and -8 becomes 248. Sprite
  // positions, below, keep their sign.
  EXPECT_EQ("248 0\nOK\n", run("MOVE BG 0 TO -8, 0: PRINT BSCRX(0); \" \"; BSCRY(0)"));
  run("MOVE SPRITE 5 TO -3, 7");
  EXPECT_EQ("-3 7\nOK\n", run("PRINT SPRX(5); \" \"; SPRY(5)"));
  EXPECT_EQ("8 8\nOK\n", run("PRINT SPRW(5); \" \"; SPRH(5)"));
  EXPECT_EQ("0\nOK\n", run("PRINT SPRCOLL(0, 1)"));
  run("FRAMESKIP 3");
  EXPECT_EQ(3u, disp.frameskip());
}

TEST_F(Statements, SprcollOfEnabledSpritesAsksTheEngine) {
  fill(0, 300, 8, 8, RED);
  run("SPRITE 0 PATTERN 0, 300 ON: SPRITE 1 PATTERN 0, 300 ON: MOVE SPRITE 1 TO 4, 4");
  compose();
  EXPECT_EQ("70\nOK\n", run("PRINT SPRCOLL(0, 1)"));
  run("SPRITE 1 OFF");
  EXPECT_EQ("0\nOK\n", run("PRINT SPRCOLL(0, 1)"));
}

namespace {
std::string write_file(const char *name, const std::string &bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the session opens the file.
  std::ofstream(name, std::ios::binary) << bytes;
  return name;
}
std::string slurp(const char *name) {
  std::ifstream f(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST_F(Statements, MapFiles) {
  // Width 32, height 16 and 8 x 8 tiles, one byte each; 32 x 16 = 512 cell bytes must follow.
  std::string head("\x20\x10\x08\x08", 4);
  write_file("full.bg", head + std::string(512, '\x03'));
  EXPECT_EQ("OK\n", run("LOAD BG 2, \"full.bg\""));
  EXPECT_EQ(32, disp.m_bg[2].w);
  EXPECT_EQ(16, disp.m_bg[2].h);
  EXPECT_EQ(3, qv_bg_get_tiles(2)[511]);
  EXPECT_EQ(0, qv_bg_enabled(2));

  // With 100 of 512 cells the load reports an error but keeps the new size, the cells it got, and
  // zeros from index 100 on.
  write_file("short.bg", head + std::string(100, '\x03'));
  std::string out = run("LOAD BG 3, \"short.bg\"");
  EXPECT_EQ("File read error\n", out.substr(0, out.find('\n') + 1));
  EXPECT_EQ(32, disp.m_bg[3].w);
  EXPECT_EQ(3, qv_bg_get_tiles(3)[99]);
  EXPECT_EQ(0, qv_bg_get_tiles(3)[100]);

  run("BG 4 TILES 2, 2");
  // A height of 0 is refused before the layer's existing 2 x 2 map is changed.
  write_file("zero.bg", std::string("\x20\x00\x08\x08", 4) + std::string(10, 'x'));
  out = run("LOAD BG 4, \"zero.bg\"");
  EXPECT_EQ("File format error\n", out.substr(0, out.find('\n') + 1));
  EXPECT_EQ(2, disp.m_bg[4].w);  // untouched

  run("PLOT 2, 5, 1, 9: SAVE BG 2 TO \"copy.bg\": LOAD BG 5, \"copy.bg\"");
  // Column 5 of row 1 is index 1 x 32 + 5 = 37.
  EXPECT_EQ(9, qv_bg_get_tiles(5)[32 + 5]);
  EXPECT_EQ(8, disp.m_bg[5].tile_w);
  remove("full.bg");
  remove("short.bg");
  remove("zero.bg");
  remove("copy.bg");
}

// Writing a map that cannot be written is an error, not a success.
TEST_F(Statements, SaveBgReportsWriteErrors) {
  run("BG 0 TILES 200, 200");
  // This device opens normally and fails on writing, whereas the missing directory below already
  // fails at the open.
  std::string out = run("SAVE BG 0 TO \"/dev/full\"");
  EXPECT_EQ("File write error\n", out.substr(0, out.find('\n') + 1));
  out = run("SAVE BG 0 TO \"/no/such/dir/x.bg\"");
  EXPECT_EQ("File open error\n", out.substr(0, out.find('\n') + 1));
  // A disk that fills up half way keeps the old map.
  write_file("keep.bg", "old");
  // The map needs 4 + 200 x 200 = 40004 bytes, far over the limit of 1000.
  out = with_file_size_limit(1000, [&] { return run("SAVE BG 0 TO \"keep.bg\""); });
  EXPECT_EQ("File write error\n", out.substr(0, out.find('\n') + 1));
  EXPECT_EQ("old", slurp("keep.bg"));
  EXPECT_EQ(1, files_named_like("keep.bg"));
  remove("keep.bg");
}

TEST_F(Statements, SaveBgOfALayerWithoutMapWritesEmptyCells) {
  run("BG 0 TILES 3, 2: BG OFF: SAVE BG 0 TO \"empty.bg\"");
  std::ifstream f("empty.bg", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Four header bytes and 3 x 2 = 6 zero cells. The explicit length is needed because a plain
  // literal would end at the first NUL.
  EXPECT_EQ(std::string("\x03\x02\x08\x08\0\0\0\0\0\0", 10), bytes);
  remove("empty.bg");
}
