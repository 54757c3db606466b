/*
 * Types BASIC expressions and short programs into an interpreter session and compares the complete
 * output, including the closing OK, with the expected text. Tables of expressions go through
 * expectValues, which prints each one; the error table assigns the result to a variable instead,
 * so that the message stands alone. Programs of several lines are handed to expectAll. A table
 * shares one session, so an entry runs in whatever state the earlier ones left.
 */
#include <gtest/gtest.h>
#include <string>
#include "program_cases.h"

namespace {

// The expected text leaves out the newline and OK, which the loops append; in the error table it
// is the message.
struct Value { const char *expr, *printed; };

// What PRINT shows for each expression typed at the prompt.
void expectValues(const Value *values, size_t n) {
  Session s;
  for (size_t i = 0; i < n; i++) {
    std::string line = std::string("PRINT ") + values[i].expr;
    EXPECT_EQ(s.run(line), std::string(values[i].printed) + "\nOK\n") << values[i].expr;
  }
}

// LEN counts code points and BLEN bytes: "é€" is 2 code points but 2+3 = 5 bytes. INSTR gives a
// byte offset from 0, so "a" in "éa" is at 2, and a missing string gives -1. MAP with whole
// arguments drops the fraction: 3*10/7 = 4.28 prints as 4. ABS(-2147483649) lies outside 32 bits
// and comes out as a real, while -2147483648 overflows in the Errors test.
TEST(Builtins, Numeric) {
  const Value values[] = {
    {"ABS(-2147483649)", "2.14748365e+09"}, {"ABS(-3.5)", "3.5"}, {"ABS(2)", "2"},
    {"INT(-2.5)", "-3"}, {"INT(2.9)", "2"}, {"SGN(-0.1)", "-1"}, {"SGN(0)", "0"}, {"SGN(7)", "1"},
    {"MAP(5,0,10,0,100)", "50"}, {"MAP(10,0,10,100,200)", "200"}, {"MAP(3,0,7,0,10)", "4"},
    {"ATN(1)*4", "3.14159265"}, {"ATN2(1,-1)", "2.35619449"}, {"COS(0)", "1"}, {"SIN(0)", "0"},
    {"TAN(0)", "0"}, {"EXP(1)", "2.71828183"}, {"LOG(EXP(2))", "2"}, {"SQR(16)", "4"},
    {"LEN(\"é€\")", "2"}, {"BLEN(\"é€\")", "5"}, {"LEN(\"\")", "0"}, {"LEN(\"abc\"+\"d\")", "4"},
    {"INSTR(\"hello\",\"ll\")", "2"}, {"INSTR(\"hello\",\"z\")", "-1"}, {"INSTR(\"éa\",\"a\")", "2"},
    {"INSTR(\"abc\",\"\")", "0"},
    {"VAL(\"0x1F\")", "31"}, {"VAL(\"12abc\")", "12"}, {"VAL(\"\")", "0"}, {"VAL(\"  -1.5e2\")", "-150"},
    {"ASC(\"€\")", "8364"}, {"ASC(\"AB\")", "65"},
    {"RET(3)", "0"}, {"ARGC(0)", "0"}, {"ARGC(1)", "0"},
    {"BLEN(CHR$(0))", "1"}, {"BLEN(CHR$(8364))", "3"},
    // A NUL byte is one code point like any other.
    {"LEN(CHR$(0))", "1"}, {"LEN(\"v\"+CHR$(0)+\"x\")", "3"}, {"LEN(\"é\"+CHR$(0)+\"€\")", "3"},
    {"ASC(RIGHT$(\"v\"+CHR$(0)+\"x\",1))", "120"}, {"ASC(MID$(\"v\"+CHR$(0)+\"x\",2,1))", "120"},
    {"LEN(MID$(\"v\"+CHR$(0)+\"xy\",1))", "3"}, {"LEN(LEFT$(\"v\"+CHR$(0)+\"xy\",3))", "3"},
  };
  expectValues(values, sizeof values / sizeof *values);
}

// A NaN reaches a function only while the sum test is off.
TEST(Builtins, SignOfNaN) {
  Session s;
  // Without this setting SQR(-1) stops with a floating point exception, as the Errors test shows,
  // and SGN would not be reached.
  s.b->ignore_math_errors = 1;
  EXPECT_EQ(s.run("PRINT SGN(SQR(-1))"), "0\nOK\n");
}

// Offsets start at 0 and lengths past the end are cut, even 1E12, which does not fit in 32 bits. A
// length of -0.5 gives an empty string, whereas -1 is an error. The forms with a leading B count
// bytes, so BLEFT$("é€",2) is just the two bytes of é. Brackets around a result make an empty
// string visible.
TEST(Builtins, Strings) {
  const Value values[] = {
    {"LEFT$(\"abc\",5)", "abc"}, {"RIGHT$(\"abc\",2)", "bc"}, {"\"[\";LEFT$(\"abc\",-0.5);\"]\"", "[]"},
    {"LEFT$(\"é€x\",2)", "é€"}, {"RIGHT$(\"é€x\",2)", "€x"}, {"LEFT$(\"abc\",1E12)", "abc"},
    {"MID$(\"hello\",1,3)", "ell"}, {"MID$(\"hello\",2)", "llo"}, {"MID$(\"héllo\",1,2)", "él"},
    {"\"[\";MID$(\"hello\",9);\"]\"", "[]"}, {"MID$(\"hello\",1,1E12)", "ello"},
    {"BLEFT$(\"é€\",2)", "é"}, {"BRIGHT$(\"é€\",3)", "€"}, {"BMID$(\"hello\",1,3)", "ell"},
    {"BMID$(\"hello\",3)", "lo"},
    {"CHR$(8364)", "€"}, {"CHR$(65)+CHR$(66)", "AB"},
    {"HEX$(-1)", "FFFFFFFF"}, {"HEX$(255)", "FF"}, {"HEX$(0)", "0"}, {"BIN$(5)", "101"}, {"BIN$(0)", "0"},
    {"STR$(1/3)", "0.333333"}, {"STR$(1E6)", "1e+06"}, {"STR$(100)", "100"}, {"STR$(-0.5)", "-0.5"},
    {"STRING$(3,65)", "AAA"}, {"\"[\";STRING$(0,65);\"]\"", "[]"}, {"STRING$(2,\"xy\")", "xx"},
    {"ERROR$(0)", "OK"}, {"ERROR$(46)", "Out of data"},
    {"UCASE$(\"abcäö\")", "ABCÄÖ"}, {"LCASE$(\"ABCÄÖ\")", "abcäö"},
    {"\"[\";RET$(0);\"]\"", "[]"},
  };
  expectValues(values, sizeof values / sizeof *values);
}

// A literal found to be plain ASCII is remembered by its place in the
// stored program; a line typed at the prompt uses the same buffer for each
// line, and an edited program holds other text where the old one stood.
TEST(Builtins, MidOfALiteralAfterAnother) {
  Session s;
  EXPECT_EQ(s.run("PRINT MID$(\"abcdef\",1,2)"), "bc\nOK\n");
  // Offset 1 must skip both bytes of é and give "ab"; taken as plain ASCII like the line before,
  // the text would start in the middle of that character. The C++ literal is split because a hex
  // escape would otherwise swallow the following "abcdef" as more digits.
  EXPECT_EQ(s.run("PRINT MID$(\"\xC3\xA9" "abcdef\",1,2)"), "ab\nOK\n");
  EXPECT_EQ(s.run("10 FOR I=1 TO 2:PRINT MID$(\"abcdef\",1,2):NEXT\nRUN"), "bc\nbc\nOK\n");
  EXPECT_EQ(s.run("10 FOR I=1 TO 2:PRINT MID$(\"\xC3\xA9" "abcdef\",1,2):NEXT\nRUN"),
            "ab\nab\nOK\n");
}

TEST(Builtins, Errors) {
  Session s;
  const Value errors[] = {
    {"ABS(-2147483648)", "Overflow"},
    {"MAP(11,0,10,0,100)", "Illegal value (from 0 to 10)"},
    {"MAP(5,10,0,0,100)", "Out of range value"},
    {"LEFT$(\"abc\",-1)", "Illegal value (negative substring length)"},
    {"RIGHT$(\"abc\",-1)", "Illegal value (negative substring length)"},
    {"MID$(\"hello\",-1)", "Illegal value (negative string offset)"},
    {"BMID$(\"hello\",-1,2)", "Illegal value (negative string offset)"},
    {"CHR$(1114112)", "Illegal value (from 0 to 1114111)"},
    {"STRING$(2,\"\")", "Illegal value (need min 1 character)"},
    {"STRING$(-1,65)", "Illegal value (negative length)"},
    {"STRING$(2,256)", "Illegal value (from 0 to 255)"},
    {"ERROR$(70)", "Illegal value (from 0 to 69)"},
    {"ERROR$(-1)", "Illegal value (from 0 to 69)"},
    {"RET(4)", "Illegal value (from 0 to 3)"},
    {"RET$(-1)", "Illegal value (from 0 to 3)"},
    {"ARG(0)", "Undefined argument"},
    {"ARG$(0)", "Undefined argument"},
    {"ASC(\"\")", "Illegal value (empty string)"},
    {"ABS 1", "'(' or ')' expected"},
    {"ABS(1", "'(' or ')' expected"},
    {"LEFT$(\"a\" 1)", "Syntax error (expected \",\")"},
    {"LEFT$(\"a\",1", "'(' or ')' expected"},
    {"INSTR(\"a\";\"b\")", "Syntax error (expected \",\")"},
    {"LEN(5)", "Type mismatch"},
    {"SQR(-1)", "Floating point exception"},
  };
  for (const Value &e : errors) {
    // A string function in a string assignment, anything else in a numeric
    // one; either way nothing is printed before the error.
    std::string expr = e.expr;
    // The character before the first parenthesis decides: LEFT$( selects A$=, while LEN( and "ABS
    // 1", which has no parenthesis, select A=. A wrong choice could raise a type error that hides
    // the expected one.
    size_t paren = expr.find('(');
    bool str = paren != std::string::npos && paren > 0 && expr[paren - 1] == '$';
    EXPECT_EQ(s.run((str ? "A$=" : "A=") + expr), std::string(e.printed) + "\nOK\n") << e.expr;
  }
}

// Numeric and string arguments are numbered separately from 0, so the call with 1,"x",5,"y" has
// ARG(1)=5 and ARG$(1)="y", with a count of 2 for either kind, though P names just two parameters.
// A true comparison prints as -1, hence "-1-1" when both repeated random numbers match. The list
// lengths 3 and 1 print without a gap as "31".
TEST(Builtins, ArgumentsAndRandom) {
  const Case cases[] = {
    {"10 CALL P(1,\"x\",5,\"y\")\n20 END\n30 PROC P(A,B$)\n40 PRINT ARG(0);ARG(1);ARG$(0);ARG$(1);ARGC(0);ARGC(1)\n"
     "50 PRINT ARG(2)\n60 RETURN",
     "15xy22\n\nIllegal value in 50 (from 0 to 1)\n50 PRINT ARG(2)\nOK             ^\n"},
    // Inside a GOSUB routine the innermost frame has no arguments.
    {"10 CALL P(1)\n20 END\n30 PROC P(A):GOSUB 100:RETURN\n100 PRINT ARGC(0):RETURN", "0\nOK\n"},
    // RND(-n) reseeds, so the numbers that follow repeat.
    {"10 X=RND(-5):A=RND(1000):B=RND(1):X=RND(-5):PRINT A=RND(1000);B=RND(1)", "-1-1\nOK\n"},
    {"10 FOR I=1 TO 200:R=RND(6):IF R<0 OR R>5 OR R<>INT(R) THEN PRINT R\n20 F=RND(0):IF F<0 OR F>=1 THEN PRINT F\n"
     "30 NEXT:PRINT \"ok\"",
     "ok\nOK\n"},
    {"10 ~L=[1,2,3]:~S$=[\"a\"]\n20 PRINT LEN(~L);LEN(~S$)", "31\nOK\n"},
  };
  expectAll(cases);
}

}  // namespace
