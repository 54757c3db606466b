// HELP on the text screen: the pager prompts after a screenful of lines, a
// key goes on, a Break stops HELP, and paging is off again afterwards; the
// examples of the help that need the screen run on it.
#include <cstdlib>
#include <sstream>
#include <string>
#include "help_examples.h"
#include "screen_fixture.h"

namespace {

// Everything that reaches the text buffer, in order.
std::string shown;
bool recording = false;

// At the pager's prompt the key b reads as Ctrl-C; the run loop, which
// looks for Ctrl-C before each statement, sees a plain b.
int break_key(int c, void *) { return c == 'b' ? 3 : c; }

int record(int c, void *) {
  if (recording) {
    char enc[5] = {};
    utf8catcodepoint(enc, c, 5);
    shown += enc;
  }
  return c;
}

class HelpPaging : public TextScreen {
protected:
  void SetUp() override {
    TextScreen::SetUp();
    setenv("QUORVEL_ROOT", QV_SOURCE_DIR, 1);
    static bool added = false;
    if (!added) {
      sc0.add_output_filter(record, nullptr);
      sc0.add_input_filter(break_key, nullptr);
    }
    added = true;
    shown.clear();
    recording = true;
  }
  void TearDown() override {
    recording = false;
    TextScreen::TearDown();
  }
  // Types a line at the prompt with the keys waiting in the ring; how many
  // of them the pager took.
  int typed(const char *line, const std::u16string &waiting) {
    keys(waiting);
    snprintf(lbuf, sizeof lbuf, "%s", line);
    tlimR(lbuf);
    b->enterLine();
    int left = 0;
    while (ps2read()) left++;
    return (int)waiting.size() - left;
  }
  static size_t count(const std::string &s, const std::string &what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
    return n;
  }
};

const char *const prompt = "Press any key to continue.";

TEST_F(HelpPaging, TheListStopsAfterEachScreenful) {
  int taken = typed("HELP", std::u16string(20, u'x'));
  // The names in rows of 53 columns take more than the 30 rows.
  EXPECT_GE(taken, 1);
  EXPECT_EQ(count(shown, prompt), (size_t)taken);
  // The heading is still on the screen when the first prompt shows.
  size_t first = shown.find(prompt);
  ASSERT_NE(first, std::string::npos);
  EXPECT_LE(count(shown.substr(shown.find("Available commands:"), first), "\n"),
            (size_t)sc0.getHeight() - 1);
  EXPECT_EQ(screen_putch_paging_counter, -1);
  EXPECT_NE(shown.find("#REQUIRE"), std::string::npos);  // the last entry
  EXPECT_EQ(err, 0);
}

TEST_F(HelpPaging, AShortEntryNeedsNoKey) {
  EXPECT_EQ(typed("HELP TROFF", u"x"), 0);
  EXPECT_NE(shown.find("TROFF (command"), std::string::npos);
  EXPECT_EQ(shown.find(prompt), std::string::npos);
  EXPECT_EQ(screen_putch_paging_counter, -1);
}

TEST_F(HelpPaging, PrintAfterHelpIsNotPaged) {
  typed("HELP : FOR I = 1 TO 100 : PRINT I : NEXT", std::u16string(20, u'x'));
  // Only HELP's own lines are paged; the hundred numbers scroll freely.
  size_t last = shown.rfind(prompt);
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(last, shown.find("\n1\n"));
  EXPECT_NE(shown.find("100"), std::string::npos);
  EXPECT_EQ(screen_putch_paging_counter, -1);
}

TEST_F(HelpPaging, BreakAtThePromptEndsHelp) {
  typed("HELP", u"bxxxxxxxx");  // a Break also empties the key ring
  EXPECT_EQ(count(shown, prompt), 1u);
  // The list stops at the Break; the error is reported and paging is off.
  EXPECT_EQ(shown.find("#REQUIRE"), std::string::npos);
  EXPECT_NE(shown.find("Break"), std::string::npos);
  EXPECT_EQ(screen_putch_paging_counter, -1);
}

// The examples marked as needing a window run on the text screen without
// an error report: unnumbered lines run as typed, a program is RUN.
TEST_F(HelpPaging, WindowExamplesRunOnTheTextScreen) {
  int ran = 0;
  for (auto &[name, code] : help_examples_that("(Needs the screen of a window.)")) {
    shown.clear();
    b->inew(0);
    std::istringstream lines(code);
    std::string line;
    bool program = false;
    while (std::getline(lines, line)) {
      program |= isdigit((unsigned char)line[0]) != 0;
      typed(line.c_str(), u"");
    }
    if (program) typed("RUN", u"");
    EXPECT_EQ(error_reported(shown), "") << name << "\n" << code << "\n--- screen:\n" << shown;
    ran++;
  }
  EXPECT_GE(ran, 5);
}

}  // namespace
