// HELP: the word wrap of help texts, the entries of the six help files and
// the lists that HELP prints.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <nlohmann/json.hpp>
#include "keywords.h"
#include "help_examples.h"
#include "session.h"
#include "system/basic_help.h"

namespace {

std::string help_dir() { return std::string(QV_SOURCE_DIR) + "/sys/help"; }

// print_wrapped on a console of the given width, starting at column col.
std::string wrapped(const char *text, int width, int col = 0) {
  TextBufferConsole narrow(nullptr, width);
  Console *saved = con;
  con = &narrow;
  for (int i = 0; i < col; i++) narrow.putch('>');
  print_wrapped(text);
  con = saved;
  return narrow.text();
}

struct WrapCase {
  const char *text;
  int width, col;
  const char *screen;
};

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksAtTheLastBlankAndIndents) {
  const WrapCase &c = GetParam();
  EXPECT_EQ(wrapped(c.text, c.width, c.col), c.screen) << c.text;
}

const WrapCase wrap_cases[] = {
  {"short", 20, 0, "short\n"},
  {"", 20, 0, "\n"},
  // The last usable column is width - 2: the last one is never written.
  {"aaaa bbbb cccc dddd", 12, 0, "aaaa bbbb\ncccc dddd\n"},
  {"aaaa bbbb cccc dddd", 12, 3, ">>>aaaa\n   bbbb\n   cccc\n   dddd\n"},
  // A word that ends in the last usable column still moves.
  {"one two three four five six", 16, 2, ">>one two\n  three four\n  five six\n"},
  // A word longer than the row breaks where the row ends.
  {"abcdefghijklmnop", 10, 0, "abcdefghi\njklmnop\n"},
  {"line one\nline two", 40, 4, ">>>>line one\n    line two\n"},
  // No room after the starting column: the rows continue from column 0.
  {"abc def ghi", 8, 7, ">>>>>>>\nabc\ndef ghi\n"},
  {"{MAX_SPRITES_m1} and {MAX_SPRITES}, {max_err}, {MAX_BG_m1}", 60, 0, "127 and 128, 69, 15\n"},
  {"{NO_SUCH} stays", 40, 0, "{NO_SUCH} stays\n"},
  // Two backslashes show one, so that a text can quote BASIC's escapes.
  {"PRINT \"\\\\xE9\"", 40, 0, "PRINT \"\\xE9\"\n"},
  // Escapes take no column, and one before a moved word goes with it.
  {"\\Fkaaaa \\Fnbbbb cccc", 12, 0, "aaaa bbbb\ncccc\n"},
  {"aaaa bbbb \\Fkcccc", 12, 0, "aaaa bbbb\ncccc\n"},
  {"\xc3\xa4\xc3\xa4\xc3\xa4 \xc3\xb6\xc3\xb6\xc3\xb6 \xc3\xbc\xc3\xbc", 9, 0,
   "\xc3\xa4\xc3\xa4\xc3\xa4 \xc3\xb6\xc3\xb6\xc3\xb6\n\xc3\xbc\xc3\xbc\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, Wrap, ::testing::ValuesIn(wrap_cases));

// A screen of one column leaves no room to wrap; the text still ends.
TEST(Wrap, OneColumnScreen) {
  std::string out = wrapped("abc def", 1);
  std::string letters;
  for (char c : out) if (c != '\n') letters += c;
  EXPECT_EQ(letters, "abcdef");
}

TEST(Wrap, EscapesBecomeConsoleCodes) {
  struct Recorder : TextBufferConsole {
    Recorder() : TextBufferConsole(nullptr, 80) {}
    std::vector<int> codes;
    void putch(int c) override { codes.push_back(c); TextBufferConsole::putch(c); }
  } rec;
  Console *saved = con;
  con = &rec;
  print_wrapped("a\\Fkb");
  con = saved;
  ASSERT_GE(rec.codes.size(), 4u);
  EXPECT_EQ(rec.codes[0], 'a');
  EXPECT_EQ(rec.codes[1], 0x100000 + 'F');
  // The letter after F names the colour and is written as it is.
  EXPECT_EQ(rec.codes[2], 'k');
  EXPECT_EQ(rec.codes[3], 'b');
}

// ---- The help files ----

const char *const langs[] = {"en", "de", "fr", "es", "ja", "ru"};

nlohmann::ordered_json read_doc(const std::string &lang) {
  std::ifstream f(help_dir() + "/helptext_" + lang + ".json");
  std::stringstream ss;
  ss << f.rdbuf();
  return nlohmann::ordered_json::parse(ss.str(), nullptr, false);
}

TEST(HelpFiles, EveryKeywordHasAnEntryInEveryLanguage) {
  std::vector<std::string> english_briefs;
  for (const char *lang : langs) {
    auto doc = read_doc(lang);
    ASSERT_FALSE(doc.is_discarded()) << lang;
    ASSERT_TRUE(doc["commands"].is_array()) << lang;
    std::set<std::string> words;
    std::vector<std::string> briefs;
    for (auto &e : doc["commands"]) {
      ASSERT_TRUE(e["command"].is_string()) << lang;
      ASSERT_TRUE(e["brief"].is_string()) << lang << " " << e["command"];
      EXPECT_FALSE(e["brief"].get<std::string>().empty()) << lang << " " << e["command"];
      for (auto &t : e["tokens"]) words.insert(t.get<std::string>());
      briefs.push_back(e["brief"].get<std::string>());
    }
    for (token_t t = 0; t < KW_BUILTIN_COUNT; t++) {
      if (!kwtbl_init[t]) continue;
      EXPECT_TRUE(words.count(kwtbl_init[t])) << lang << ": no entry for " << kwtbl_init[t];
    }
    if (english_briefs.empty()) {
      english_briefs = briefs;
    } else {
      // Translated, not copied: most briefs differ from the English ones.
      ASSERT_EQ(briefs.size(), english_briefs.size()) << lang;
      size_t same = 0;
      for (size_t i = 0; i < briefs.size(); i++) same += briefs[i] == english_briefs[i];
      EXPECT_LT(same, briefs.size() / 20) << lang;
    }
  }
}

TEST(HelpFiles, TitlesAndReferencesNameEntries) {
  auto doc = read_doc("en");
  std::set<std::string> names;
  for (auto &e : doc["commands"]) names.insert(e["command"].get<std::string>());
  static const std::set<std::string> known = {"command", "tokens", "type", "section", "brief",
    "usage", "args", "ret", "res", "prec", "handler", "desc", "fonts", "options", "note",
    "bugs", "ref", "expressions", "modes", "example"};
  static const std::set<std::string> kinds = {"bc", "bf", "bn", "bo"};
  static const std::set<std::string> sections = {"bas", "m", "op", "sop", "io", "fs", "bg",
    "pix", "scr", "snd", "sys"};
  for (auto &e : doc["commands"]) {
    std::string name = e["command"];
    EXPECT_TRUE(kinds.count(e["type"].get<std::string>())) << name;
    EXPECT_TRUE(sections.count(e["section"].get<std::string>())) << name;
    for (auto it = e.begin(); it != e.end(); ++it) EXPECT_TRUE(known.count(it.key())) << name << " " << it.key();
    for (auto &r : e["ref"]) EXPECT_TRUE(names.count(r.get<std::string>())) << name << " -> " << r;
  }
}

// ---- HELP against the files of the checkout ----

struct HelpSession : Session {
  std::string saved_root;
  HelpSession() {
    const char *r = getenv("QUORVEL_ROOT");
    saved_root = r ? r : "";
    setenv("QUORVEL_ROOT", QV_SOURCE_DIR, 1);
  }
  ~HelpSession() {
    if (saved_root.empty()) unsetenv("QUORVEL_ROOT");
    else setenv("QUORVEL_ROOT", saved_root.c_str(), 1);
    CONFIG.language = 0;
  }
};

TEST(Help, ListsEveryCommandInFileOrder) {
  HelpSession s;
  std::string out = s.run("HELP");
  auto doc = read_doc("en");
  const std::string heading = "\nAvailable commands:\n\n";
  ASSERT_EQ(out.find(heading), 0u) << out;
  // Each name starts at a tab stop of 8 and no name is split at the end of a
  // row: the names read back from the stops come in file order.
  std::vector<std::string> names;
  std::istringstream rows(out.substr(heading.size()));
  std::string row;
  while (std::getline(rows, row) && row != "OK") {
    EXPECT_LT(row.size(), (size_t)s.screen.width()) << row;
    ASSERT_NE(row[0], ' ') << row;
    for (size_t at = 0; at < row.size();) {
      // The next stop where a name starts: a letter after a blank.
      size_t next = at + 8;
      while (next < row.size() && !(row[next] != ' ' && row[next - 1] == ' ')) next += 8;
      size_t end = row.find_last_not_of(' ', std::min(next, row.size()) - 1);
      names.push_back(row.substr(at, end + 1 - at));
      at = next;
    }
  }
  std::vector<std::string> want;
  for (auto &e : doc["commands"]) want.push_back(e["command"].get<std::string>());
  EXPECT_EQ(names, want);
}

TEST(Help, ExactEntryOrRelatedList) {
  HelpSession s;
  std::string image = s.run("HELP LOAD IMAGE");
  EXPECT_EQ(image.find("\nLOAD IMAGE (command, pixel graphics)\n\nLoads a picture file"), 0u) << image;
  EXPECT_EQ(image.find("LOAD (command"), std::string::npos);
  EXPECT_NE(image.find("Usage:\n\nLOAD IMAGE file$"), std::string::npos);
  EXPECT_NE(image.find("See also:\n\n  HELP SAVE IMAGE\n"), std::string::npos);

  // No entry has exactly the tokens LOAD, BG, IMAGE: related entries are listed.
  std::string rel = s.run("HELP IMAGE BG LOAD");
  EXPECT_EQ(rel.find("\nMatching commands:\n\n"), 0u) << rel;
  EXPECT_NE(rel.find("  HELP LOAD\n"), std::string::npos);
  EXPECT_NE(rel.find("  HELP LOAD IMAGE\n"), std::string::npos);
  EXPECT_NE(rel.find("  HELP BG\n"), std::string::npos);
  EXPECT_NE(rel.find("\nSee also:\n"), std::string::npos);
}

TEST(Help, OperandsThatAreNoKeywords) {
  HelpSession s;
  EXPECT_EQ(s.run("HELP X"), "Unknown command\nOK\n");
  EXPECT_EQ(s.run("HELP PRINT 5"), "Unknown command\nOK\n");
  EXPECT_EQ(s.run("HELP \"PRINT\""), "Unknown command\nOK\n");
  // HELP ends at ":" and the next statement runs.
  std::string out = s.run("HELP CREDITS: PRINT \"after\"");
  EXPECT_NE(out.find("\nCREDITS (command, system)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("after\nOK\n"), std::string::npos) << out;
}

TEST(Help, EntriesOfProcedureAndCommentKeywords) {
  HelpSession s;
  EXPECT_EQ(s.run("HELP PROC").find("\nPROC (command, BASIC core)"), 0u);
  EXPECT_EQ(s.run("HELP CALL").find("\nCALL (command, BASIC core)"), 0u);
  EXPECT_EQ(s.run("HELP FN").find("\nFN (function, BASIC core)"), 0u);
  EXPECT_EQ(s.run("HELP REM").find("\nREM (command, BASIC core)"), 0u);
  EXPECT_EQ(s.run("HELP ?").find("\n? (command, input/output)"), 0u);
}

// The examples that are typed at the prompt run there without an error
// report; the headless runner cannot take them (helptexts' own test runs
// all others).  SAVE CONFIG and LOAD CONFIG are left out: they would change
// the settings of whoever runs the tests.
// What the example tests take for an error report, and what they do not.
TEST(HelpExamples, ErrorReportsAreSeen) {
  EXPECT_EQ(error_reported("OK\nSyntax error in 10\n10 PRINT\n"), "Syntax error");
  EXPECT_EQ(error_reported("Illegal value in 1 (from 0 to 2)\n"), "Illegal value");
  EXPECT_EQ(error_reported("A\nBreak\nOK\n"), "Break");
  EXPECT_EQ(error_reported("ERROR 1: Division by zero\nOK\n"), "");
  EXPECT_EQ(error_reported("Overflowing\nOK\n"), "");
}

TEST(HelpExamples, PromptExamplesRunWhenTyped) {
  namespace fs = std::filesystem;
  fs::path saved = fs::current_path();
  fs::path dir = fs::temp_directory_path() / ("help_examples_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  int ran = 0;
  for (auto &[name, code] : help_examples_that("(Type these lines at the prompt, one after the other.)")) {
    if (name == "SAVE CONFIG" || name == "LOAD CONFIG") continue;
    HelpSession s;
    std::string out = s.run(code);
    std::string error = error_reported(out);
    // STOP reports a Break, and CONT goes on after it.
    if ((name == "STOP" || name == "CONT") && error == errmsg[ERR_CTR_C]) error.clear();
    EXPECT_EQ(error, "") << name << "\n" << code << "\n--- screen:\n" << out;
    // The C function compiled at the prompt is called from the next line.
    if (name == "TCC") {
      EXPECT_NE(out.find("\n5\n"), std::string::npos) << out;
    }
    ran++;
  }
  fs::current_path(saved);
  fs::remove_all(dir);
  EXPECT_GE(ran, 8);
}

// The keywords of the NES module have entries once the module is loaded.
TEST(Help, EntriesOfTheNesModule) {
  HelpSession s;
  EXPECT_EQ(s.run("HELP KIVOLOAD"), "Unknown command\nOK\n");
  s.run("LOADMOD \"kivo\"");
  for (const char *word : {"KIVOLOAD", "KIVOINPUT", "KIVULATE", "KIVOEND", "KIVOMOVE", "KIVOREAD"}) {
    std::string out = s.run(std::string("HELP ") + word);
    EXPECT_EQ(out.find("\n" + std::string(word) + " ("), 0u) << out;
    EXPECT_NE(out.find("Example:"), std::string::npos) << out;
  }
}

struct LangCase {
  int language;
  const char *heading;
};

class HelpLanguage : public ::testing::TestWithParam<LangCase> {};

TEST_P(HelpLanguage, ReadsTheFileOfTheMessageLanguage) {
  HelpSession s;
  CONFIG.language = (uint8_t)GetParam().language;
  std::string out = s.run("HELP PEEK");
  EXPECT_EQ(out.find(GetParam().heading), 0u) << out;
}

const LangCase lang_cases[] = {
  {0, "\nPEEK (function, system)\n\nThe byte (0 to 255)"},
  {1, "\nPEEK (Funktion, System)\n\nDas Byte (0 bis 255)"},
  {2, "\nPEEK (fonction, système)\n\nL'octet (0 à 255)"},
  {3, "\nPEEK (función, sistema)\n\nEl byte (0 a 255)"},
  {4, "\nPEEK (関数, システム)\n\nメモリアドレスのバイト"},
  {5, "\nPEEK (функция, система)\n\nБайт (0–255)"},
};

INSTANTIATE_TEST_SUITE_P(Table, HelpLanguage, ::testing::ValuesIn(lang_cases));

}  // namespace
