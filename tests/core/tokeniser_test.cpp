/*
 * Checks the words that the tokeniser produces for single lines of BASIC. The helper tok puts the
 * text into lbuf, clears the error state, calls toktoi and returns a copy of the words, so err and
 * err_expected describe the latest call. Name indices are handed out in order of first use and
 * last as long as the Session, so the expected numbers depend on the order of the calls within a
 * test.
 */
#include <gtest/gtest.h>
#include <vector>
#include "session.h"

namespace {

// Tokenises text and returns the words, or an empty list with err set.
std::vector<uint32_t> tok(Session &s, const char *text) {
  snprintf(lbuf, sizeof lbuf, "%s", text);
  err = 0;
  err_expected = nullptr;
  int n = s.b->toktoi(true);
  return std::vector<uint32_t>(s.b->icode_buf, s.b->icode_buf + n);
}

// lo and hi give the two words in which put_number stores a double, for building expected token
// lists.
uint32_t lo(double d) { uint32_t w[2]; put_number(w, d); return w[0]; }
uint32_t hi(double d) { uint32_t w[2]; put_number(w, d); return w[1]; }

TEST(Tokeniser, ExamplesOfTheFormat) {
  Session s;
  auto w = tok(s, "10 PRINT A$");
  std::vector<uint32_t> want = {TOK_NUMBER, lo(10), hi(10), I_PRINT, TOK_STRVAR, 0, TOK_EOL};
  EXPECT_EQ(w, want);
  w = tok(s, "IF X THEN PRINT 1 ELSE PRINT 2");
  // X has index 0 although A$ took 0 before it, because numeric and string names are counted
  // apart. The one-line IF gets a closing token; the IF that ends at THEN below gets none.
  want = {I_IF, TOK_NUMVAR, 0, I_THEN, I_PRINT, TOK_NUMBER, lo(1), hi(1), I_ELSE,
          I_PRINT, TOK_NUMBER, lo(2), hi(2), TOK_IMPLICIT_ENDIF, TOK_EOL};
  EXPECT_EQ(w, want);
  w = tok(s, "IF X THEN");
  want = {I_IF, TOK_NUMVAR, 0, I_THEN, TOK_EOL};
  EXPECT_EQ(w, want);
  w = tok(s, "A=$FF");
  want = {TOK_NUMVAR, 1, I_EQ, TOK_HEXNUM, 255, TOK_EOL};
  EXPECT_EQ(w, want);
}

TEST(Tokeniser, KeywordForms) {
  Session s;
  // The cases share one Session: A takes index 0, G takes 1 and X takes 2, so reordering them
  // changes the expected words.
  struct { const char *text; std::vector<uint32_t> words; } cases[] = {
    {"endif", {I_ENDIF, TOK_EOL}},
    {"End If", {I_ENDIF, TOK_EOL}},
    {"END IF", {I_ENDIF, TOK_EOL}},
    {"ELSEPRINT", {I_ELSE, I_PRINT, TOK_EOL}},
    {"LISTFONTS", {I_LISTFONTS, TOK_EOL}},
    {"IF A THEN 100", {I_IF, TOK_NUMVAR, 0, I_THEN, TOK_NUMBER, lo(100), hi(100), TOK_IMPLICIT_ENDIF, TOK_EOL}},
    {"IF A THEN 'x", {I_IF, TOK_NUMVAR, 0, I_THEN, I_APOST, 1, 'x', TOK_EOL}},
    {"IF A THEN REM x", {I_IF, TOK_NUMVAR, 0, I_THEN, TOK_IMPLICIT_ENDIF, I_REM, 1, 'x', TOK_EOL}},
    {"10 #ls", {TOK_NUMBER, lo(10), hi(10), TOK_HASH_LINE, 2, 'l', 's', TOK_EOL}},
    {"PRINT #1", {I_PRINT, I_HASH, TOK_NUMBER, lo(1), hi(1), TOK_EOL}},
    {"A=1:#x", {TOK_NUMVAR, 0, I_EQ, TOK_NUMBER, lo(1), hi(1), I_COLON, TOK_HASH_LINE, 1, 'x', TOK_EOL}},
    {"$G", {I_DOLLAR, TOK_NUMVAR, 1, TOK_EOL}},
    {"$12345678", {TOK_HEXNUM, 0x12345678, TOK_EOL}},
    {"X=0x1F", {TOK_NUMVAR, 2, I_EQ, TOK_NUMBER, lo(31), hi(31), TOK_EOL}},
  };
  for (auto &c : cases) {
    EXPECT_EQ(tok(s, c.text), c.words) << c.text;
    EXPECT_EQ(err, 0) << c.text;
  }
}

TEST(Tokeniser, SeparatorRule) {
  Session s;
  auto w = tok(s, "FORI=1TO9");
  ASSERT_EQ(w[0], (uint32_t)TOK_NUMVAR);  // FORI is one variable
  EXPECT_STREQ(s.b->nvar_names.name(w[1]), "FORI");
  // The setting is global; the Session destructor puts it back to 0 even when an ASSERT leaves the
  // test early.
  CONFIG.keyword_sep_optional = 1;
  w = tok(s, "FORI=1TO9");
  EXPECT_EQ(w[0], (uint32_t)I_FOR);
  EXPECT_EQ(w[1], (uint32_t)TOK_NUMVAR);
  // Without separators the longest keyword wins.
  for (auto c : {std::make_pair("RETURN", I_RETURN), std::make_pair("ASC(", I_ASC),
                 std::make_pair("FORMAT", I_FORMAT), std::make_pair("GETSYM", I_GETSYM),
                 std::make_pair("LISTFONTS", I_LISTFONTS)})
    EXPECT_EQ(tok(s, c.first)[0], (uint32_t)c.second) << c.first;
  // The keyword is split off and the remaining ER becomes a variable.
  w = tok(s, "PRINTER");
  EXPECT_EQ(w[0], (uint32_t)I_PRINT);
  EXPECT_EQ(w[1], (uint32_t)TOK_NUMVAR);
}

TEST(Tokeniser, Identifiers) {
  Session s;
  // The name has 31 characters. It is cut at 30, and the last E starts a second variable.
  auto w = tok(s, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE=1");
  ASSERT_EQ(w[0], (uint32_t)TOK_NUMVAR);
  EXPECT_EQ(strlen(s.b->nvar_names.name(w[1])), 30u);
  EXPECT_EQ(w[2], (uint32_t)TOK_NUMVAR);
  EXPECT_STREQ(s.b->nvar_names.name(w[3]), "E");
  w = tok(s, "x=X");
  EXPECT_EQ(w[1], w[4]);  // names ignore case
  w = tok(s, "A(1)=B$(2)+~C$(3)+~D$+@E$");
  // An element such as A(1) takes six words: token, name index, three for the number and one for
  // the closing bracket. The operator makes seven, hence the steps to 7, 14 and 21.
  EXPECT_EQ(w[0], (uint32_t)TOK_NUMARRAY);
  EXPECT_EQ(w[7], (uint32_t)TOK_STRARRAY);
  EXPECT_EQ(w[14], (uint32_t)TOK_STRLIST);
  EXPECT_EQ(w[21], (uint32_t)TOK_STRLIST_REF);
  EXPECT_EQ(w[24], (uint32_t)TOK_LOCAL_STRVAR);
}

TEST(Tokeniser, StringLiterals) {
  Session s;
  auto w = tok(s, "PRINT \"\xC3\xA9\"");
  // Characters are stored sign-extended: C3 is 195 - 256 = -61 and A9 is 169 - 256 = -87. The
  // checks below mask with 0xFF for that reason.
  std::vector<uint32_t> want = {I_PRINT, TOK_STRING, 2, (uint32_t)-61, (uint32_t)-87, TOK_EOL};
  EXPECT_EQ(w, want);
  w = tok(s, "PRINT \"\\x41\\\\\\F\"");
  // One word for A, one for the backslash and four for the UTF-8 bytes of \F, whose code point is
  // 0x100000 plus 0x46, the code of F.
  ASSERT_EQ(w[2], 6u);
  EXPECT_EQ(w[3], (uint32_t)'A');
  EXPECT_EQ(w[4], (uint32_t)'\\');
  // U+100046 in UTF-8.
  EXPECT_EQ(w[5] & 0xFF, 0xF4u);
  EXPECT_EQ(w[6] & 0xFF, 0x80u);
  EXPECT_EQ(w[7] & 0xFF, 0x81u);
  EXPECT_EQ(w[8] & 0xFF, 0x86u);
  w = tok(s, "PRINT \"a\\\"b\"");  // an escaped quote does not end it
  EXPECT_EQ(w[2], 6u);
  // A literal without a closing quote runs to the end of the line.
  w = tok(s, "PRINT \"open");
  EXPECT_EQ(w[2], 4u);
}

TEST(Tokeniser, Errors) {
  Session s;
  // A null detail means that err_expected is not checked for that case.
  struct { const char *text; uint8_t code; const char *detail; } cases[] = {
    {"$123456789", ERR_VOF, nullptr},
    {"A=1E999", ERR_VOF, nullptr},
    {"PROC X", ERR_COM, nullptr},
    {"A=.", ERR_SYNTAX, "invalid number"},
    {"A=|no_such_symbol", ERR_UNDEFSYM, "no_such_symbol"},
    {"A=%", ERR_SYNTAX, nullptr},
    {"@A(1)=2", ERR_NOT_SUPPORTED, nullptr},
    {"#REQUIRE X", ERR_SYNTAX, "expected module name"},
  };
  for (auto &c : cases) {
    tok(s, c.text);
    EXPECT_EQ(err, c.code) << c.text;
    if (c.detail) { EXPECT_STREQ(err_expected, c.detail) << c.text; }
  }
  tok(s, "END PROC");
  EXPECT_EQ(err, 0);
}

TEST(Tokeniser, FullBufferIsAnError) {
  Session s;
  // The line has 125 pairs of three words each, a variable token, its index and a colon, so its
  // 250 characters need 375 words.
  std::string line;
  while (line.size() < 250) line += "A:";
  tok(s, line.c_str());
  EXPECT_EQ(err, ERR_IBUFOF);
  // A long string literal is cut and the rest read as text, never past
  // the buffer.
  std::string lit = "PRINT \"" + std::string(240, 'x') + "\"";
  tok(s, lit.c_str());
  EXPECT_TRUE(err == 0 || err == ERR_IBUFOF || err == ERR_SYNTAX);
}

}  // namespace
