// The system statements typed at the prompt: results, refusals and the
// errors with their details.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include "session.h"
#include "system/basic_sys.h"
#include "system/basic_config.h"
#include "messages.h"

namespace {

// A line for the prompt and the whole screen text it must produce, compared character by
// character.
struct Case {
  const char *line;
  const char *screen;
};

class SysLines : public ::testing::TestWithParam<Case> {};

// The two environment variables are put into a known state before every row, so the ENVIRON$ rows
// do not depend on the shell that started the tests.
TEST_P(SysLines, PrintWhatTheyShould) {
  setenv("QV_TEST_SET", "some value", 1);
  unsetenv("QV_TEST_UNSET");
  Session s;
  EXPECT_EQ(s.run(GetParam().line), GetParam().screen) << GetParam().line;
}

// Values that change from run to run, such as clocks and ticks, are tested by comparisons, which
// print -1 for true, so the expected text stays fixed. SET FLAGS 0, 1 turns 1/0 into inf only for
// its own row: the next row has a new Session and gets the error again. Seconds may reach 60,
// which leaves room for a leap second.
const Case sys_cases[] = {
  {"PRINT ENVIRON$(\"QV_TEST_SET\")", "some value\nOK\n"},
  {"PRINT \"[\";ENVIRON$(\"QV_TEST_UNSET\");\"]\"", "[]\nOK\n"},
  {"PRINT ENVIRON$ \"HOME\"", "\n'(' or ')' expected\nOK\n"},
  {"PRINT FREE", "1.84467441e+19\nOK\n"},
  {"PRINT FREE()", "1.84467441e+19\nOK\n"},
  {"PRINT TICK(2)", "\nIllegal value (from 0 to 1)\nOK\n"},
  {"PRINT TICK(1) > 0, TICK() >= 0, TICK(0) >= 0", "-1      -1      -1\nOK\n"},
  {"PRINT SYS(2)", "6\nOK\n"},
  {"PRINT SYS(3)", "\nIllegal value (from 0 to 2)\nOK\n"},
  {"PRINT SYS(0) > 0", "-1\nOK\n"},
  {"PRINT SYS$(2)", "\nIllegal value (from 0 to 1)\nOK\n"},
  {"PRINT SYS$(1)", "\nSyntax error (expected audio device ID)\nOK\n"},
  {"PRINT \"[\";SYS$(1, 9999);\"]\"", "[]\nOK\n"},
  {"PRINT \"[\";SYS$(1, -1);\"]\"", "[]\nOK\n"},
  // No audio device is open in the tests.
  {"PRINT \"[\";SYS$(0);\"]\"", "[]\nOK\n"},
  {"SET FLAGS 1, 1", "Illegal value (from 0 to 0)\nOK\n"},
  {"SET FLAGS 0, 2", "Illegal value (from 0 to 1)\nOK\n"},
  {"SET FLAGS 0; 1", "Syntax error (expected \",\")\nOK\n"},
  {"SET DATE 2024, 1, 1", "Not supported\nOK\n"},
  {"SET TIME", "Syntax error (expected DATE or FLAGS)\nOK\n"},
  {"SET FLAGS 0, 1: PRINT 1/0, 0/0", "inf     -nan\nOK\n"},
  {"PRINT 1/0", "\nDivision by zero\nOK\n"},
  {"GET FLAGS A", "Syntax error (expected DATE or TIME)\nOK\n"},
  {"GET DATE Y, M, D: PRINT \"not here\"", "Syntax error (expected \",\")\nOK\n"},
  {"GET TIME H, M$, S", "Syntax error (expected variable)\nOK\n"},
  {"DIM A(3): GET TIME A(1), M, S", "Syntax error (expected variable)\nOK\n"},
  {"GET TIME H, M, S: PRINT H >= 0 AND H < 24, M >= 0 AND M < 60, S >= 0 AND S < 61",
   "-1      -1      -1\nOK\n"},
  {"GET DATE Y, M, D, W: PRINT Y > 2000, M >= 1 AND M <= 12, D >= 1 AND D <= 31, W >= 1 AND W <= 7",
   "-1      -1      -1      -1\nOK\n"},
  {"BOOT", "Not supported\nOK\n"},
  {"SYSTEM", "Not supported\nOK\n"},
  {"SHELL", "Not supported\nOK\n"},
  {"DTBLOAD", "Not supported\nOK\n"},
  {"CPUSPEED 3: PRINT \"on\"", "on\nOK\n"},
  {"CPUSPEED \"x\"", "Type mismatch\nOK\n"},
  {"XYZZY", "Nothing happens.\nOK\n"},
  {"XYZZY: PRINT \"after\"", "Nothing happens.\nafter\nOK\n"},
  {"XYZZY \"/no/such/story.z5\"", "File open error\nOK\n"},
  {"WAIT 1: PRINT \"waited\"", "waited\nOK\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, SysLines, ::testing::ValuesIn(sys_cases));

// SET FLAGS lasts until the next run clears it.
TEST(SysStatements, FreshRunClearsMathFlag) {
  Session s;
  s.run("SET FLAGS 0, 1");
  EXPECT_EQ(s.b->ignore_math_errors, 1);
  s.typeAll("10 PRINT 1/0\n");
  EXPECT_EQ(s.run("RUN"), "\nDivision by zero in 10\n10 PRINT 1/0\nOK          ^\n");
}

TEST(SysStatements, DateMatchesTheClock) {
  Session s;
  // Read the clock on both sides so that a second that ticks over in
  // between is noticed and the comparison repeated.
  for (int attempt = 0; attempt < 5; attempt++) {
    time_t before = time(nullptr);
    std::string out = s.run("DATE");
    time_t after = time(nullptr);
    // The second changed while DATE ran, so either time could be the one printed; this attempt
    // proves nothing and the next one starts.
    if (before != after) continue;
    struct tm tm;
    // DATE is expected in UTC, so the result does not depend on the time zone of the machine.
    gmtime_r(&before, &tm);
    char want[64];
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // struct tm counts years from 1900 and months from 0, hence the two additions; tm_wday is 0 on
    // Sunday, which is why the table of days starts there.
    snprintf(want, sizeof want, "%04d/%02d/%02d [%s] %02d:%02d:%02d\nOK\n", tm.tm_year + 1900,
             tm.tm_mon + 1, tm.tm_mday, days[tm.tm_wday], tm.tm_hour, tm.tm_min, tm.tm_sec);
    EXPECT_EQ(out, want);
    return;
  }
  // Reached only when all five attempts ran across a change of second.
  FAIL() << "the clock never held still for one DATE";
}

TEST(SysStatements, SysinfoCountsVariablesAndStacks) {
  Session s;
  s.run("A = 1: B = 2: C$ = \"x\": DIM D(2)");
  std::string out = s.run("SYSINFO");
  // A and B are the 2 numbers, D the one numeric array and C$ the one string: an array is counted
  // apart from the plain variables.
  EXPECT_NE(out.find(" Numerical: 2, 1 arrays, 0 lists\n Strings:   1, 0 arrays, 0 lists\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("Loop stack:   0\nReturn stack: 0\n"), std::string::npos) << out;
  // compare at position 0 also proves that nothing is printed before this row.
  EXPECT_EQ(out.compare(0, 14, "Program size: "), 0) << out;
  EXPECT_NE(out.find("CPU stack: "), std::string::npos);
}

// The screen cell at which a line's first digit stands (one cell per code point).
size_t digit_column(const std::string &line) {
  size_t cells = 0;
  // The bytes are taken as unsigned because isdigit is undefined for negative values other than
  // EOF, which UTF-8 bytes would be where char is signed.
  for (unsigned char c : line) {
    if (isdigit(c)) return cells;
    // UTF-8 continuation bytes have the form 10xxxxxx and add no cell. In "é1" the first byte
    // counts, the second does not, and the digit stands in column 1, counted from 0.
    cells += (c & 0xC0) != 0x80;
  }
  return std::string::npos;
}

// Returns the whole row that begins with start, without its newline, or an empty string if there
// is none. The search includes the newline before the row, so a label in the middle of a row does
// not match, and neither does the very first row of the output.
std::string line_after(const std::string &out, const std::string &start) {
  size_t at = out.find("\n" + start);
  if (at == std::string::npos) return "";
  size_t end = out.find('\n', at + 1);
  // If the row is the last and has no newline, end is npos; the length is then larger than what is
  // left, and substr takes the rest.
  return out.substr(at + 1, end - at - 1);
}

// In every language the numbers of the two variable rows and of the two stack
// rows stand in one column, and the counted words agree with their counts.
TEST(SysStatements, SysinfoLinesUpInEveryLanguage) {
  for (int language = 0; language < LANGUAGE_COUNT; ++language) {
    SCOPED_TRACE(language);
    // Set before the run, since both SYSINFO and the gettext calls below have to use the same
    // language.
    CONFIG.language = (uint8_t)language;
    Session s;
    s.run("A = 1: DIM D(2): DIM E(2)");
    std::string out = s.run("SYSINFO");
    auto row = [&](const char *key) {
      std::string label = gettext(key);
      // The label is cut after its last character that is not a blank, so a row is found however
      // many blanks pad it.
      return line_after(out, label.substr(0, label.find_last_not_of(' ') + 1));
    };
    std::string numerical = row(" Numerical: "), strings = row(" Strings:   ");
    std::string loops = row("Loop stack:   "), returns = row("Return stack: ");
    // A missing row has to stop the test here: digit_column gives npos for an empty string, and
    // two missing rows would compare as equal.
    ASSERT_FALSE(numerical.empty() || strings.empty() || loops.empty() || returns.empty()) << out;
    EXPECT_EQ(digit_column(numerical), digit_column(strings)) << out;
    EXPECT_EQ(digit_column(loops), digit_column(returns)) << out;
    if (language == 5) {
      // Russian chooses the noun form by the number: 2 takes "массива" and 0 takes "списков". The
      // counts come from A, and from the arrays D and E.
      EXPECT_NE(numerical.find("1, 2 массива, 0 списков"), std::string::npos) << out;
    }
  }
  // CONFIG outlives the Session, so later tests that expect English text need it set back.
  CONFIG.language = 0;
}

TEST(SysStatements, SysinfoInsideLoopsAndSubroutines) {
  Session s;
  s.typeAll("10 FOR I = 1 TO 1\n20 GOSUB 100\n30 NEXT\n40 END\n100 SYSINFO\n110 RETURN\n");
  std::string out = s.run("RUN");
  EXPECT_NE(out.find("Loop stack:   1\nReturn stack: 1\n"), std::string::npos) << out;
}

TEST(SysStatements, CreditsNameEveryLinkedLibraryWithItsLicence) {
  Session s;
  std::string out = s.run("CREDITS");
  EXPECT_EQ(out.find("Quorvel is based on:\n"), 0u) << out;
  for (const char *part : {"SDL 2", "(zlib)", "FluidSynth", "libzip", "libffi", "JSON for Modern C++",
                           "tcc", "(LGPL)", "stb"})
    EXPECT_NE(out.find(part), std::string::npos) << part;
  EXPECT_EQ(out.find('\\'), std::string::npos) << "escapes are consumed";
}

// ---- The environment at start-up ----

struct EnvCase {
  // HOME before and after the call.
  const char *home_before;  // null: unset
  const char *home_after;
};

class StartEnvironment : public ::testing::TestWithParam<EnvCase> {};

// HOSTTYPE and TERM get wrong values first, which shows that the call overwrites what it finds.
// The process environment is shared by all tests, so HOME and QUORVEL_ROOT are saved here and put
// back at the end.
TEST_P(StartEnvironment, SetsHostTypeTermAndHome) {
  // Copied into a string, because the pointer from getenv may no longer be valid after a setenv.
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  std::string saved_root = getenv("QUORVEL_ROOT") ? getenv("QUORVEL_ROOT") : "";
  setenv("QUORVEL_ROOT", "/srv/quorvel-root", 1);
  setenv("HOSTTYPE", "sparc", 1);
  setenv("TERM", "vt100", 1);
  // A null cannot be passed to setenv, so the unset case needs its own call.
  if (GetParam().home_before) setenv("HOME", GetParam().home_before, 1);
  else unsetenv("HOME");
  basic_init_environment();
  EXPECT_STREQ(getenv("HOSTTYPE"), "x86_64");
  EXPECT_STREQ(getenv("TERM"), "cons25-debian");
  EXPECT_STREQ(getenv("HOME"), GetParam().home_after);
  setenv("HOME", saved_home.c_str(), 1);
  if (saved_root.empty()) unsetenv("QUORVEL_ROOT");
  else setenv("QUORVEL_ROOT", saved_root.c_str(), 1);
}

// HOME is replaced by the Quorvel root when it is unset, "/root" or "/". The comparison is exact:
// "/root/" with its final slash is kept like any other directory.
const EnvCase env_cases[] = {
  {nullptr, "/srv/quorvel-root"},
  {"/root", "/srv/quorvel-root"},
  {"/", "/srv/quorvel-root"},
  {"/home/ada", "/home/ada"},
  {"/root/", "/root/"},
};

INSTANTIATE_TEST_SUITE_P(Table, StartEnvironment, ::testing::ValuesIn(env_cases));

// ---- The shell ----

// The contents of a file, which is then removed.
std::string take_file(const char *path) {
  std::string text;
  // A file that cannot be opened gives an empty string, so the caller's comparison fails instead
  // of the helper. The text is appended by length, which keeps zero bytes.
  if (FILE *f = fopen(path, "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
  }
  unlink(path);
  return text;
}

TEST(Shell, ListJoinsWordsAndGivesTheExitStatus) {
  // The words are joined with a blank: "exit" and "3" run as "exit 3" and give status 3, whereas
  // "exit3" would be an unknown command.
  EXPECT_EQ(shell_list({BString("exit"), BString("3")}), 3);
  EXPECT_EQ(shell_list({BString("true")}), 0);
}

TEST(Shell, QuotedWordsReachTheCommandUnchanged) {
  char path[] = "/tmp/qv_shell_XXXXXX";
  // mkstemp writes the final name into path and creates the file. Only the name is needed, so the
  // descriptor is closed at once.
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const char *tricky = "it's $(echo no) `x` \"q\" ; | & * \\";
  // The first word and ">" are left unquoted because the shell has to interpret them; the text and
  // the path are quoted so that it does not. printf with %s adds no newline, so the file must
  // equal the text exactly.
  EXPECT_EQ(shell_list({BString("printf '%s'"), shell_quote(tricky), BString(">"),
                        shell_quote(path)}), 0);
  EXPECT_EQ(take_file(path), tricky);
}

TEST(Shell, HashLineRunsItsTextAndTheLineGoesOn) {
  char path[] = "/tmp/qv_hash_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  Session s;
  std::string line = std::string("#   echo hash line > ") + path;
  s.typeAll("10 " + line + "\n20 PRINT \"next\"\n");
  EXPECT_EQ(s.run("RUN"), "next\nOK\n");
  EXPECT_EQ(take_file(path), "hash line\n");
}

// An exit status other than 0 sets no BASIC error, so both lines end in a plain OK. The
// redirection in the second keeps the shell's own complaint out of the test output.
TEST(Shell, FailingCommandIsNoBasicError) {
  Session s;
  EXPECT_EQ(s.run("# exit 7"), "OK\n");
  EXPECT_EQ(s.run("# no-such-command-of-quorvel 2>/dev/null"), "OK\n");
}

}  // namespace
