#include <gtest/gtest.h>
#include <cmath>
#include "session.h"

namespace {

TEST(Expressions, Values) {
  struct { const char *expr, *printed; } cases[] = {
    {"1+2*3", "7"}, {"2^3^2", "512"}, {"-2^2", "-4"}, {"7 MOD 3", "1"},
    {"-7 MOD 3", "-1"}, {"10/4", "2.5"}, {"1<2", "-1"}, {"1<2=-1", "-1"},
    {"NOT 0", "-1"}, {"6 AND 3", "2"}, {"6 OR 3", "7"}, {"6 EOR 3", "5"},
    {"5 AND NOT 1", "4"}, {"NOT 0 AND 5", "5"}, {"(-1)>>60", "15"}, {"-1>>60", "0"},
    {"1<<64", "1"}, {"2*(-3)", "-6"}, {"$FF", "255"}, {"$FFFFFFFF", "4.2949673e+09"},
    {"(\"APPLE\"<\"B\")", "-1"}, {"(\"B\"<\"AB\")", "0"}, {"(\"AB\"<\"ABC\")", "-1"},
    {"(\"abc\"=\"abc\")", "-1"}, {"(\"abc\"<>\"abc\")", "0"}, {"(\"\\xE9\">\"e\")", "-1"},
    {"1/3", "0.333333333"}, {"2^31", "2.14748365e+09"}, {"0.00001", "1e-05"},
  };
  for (auto &c : cases) {
    Session s;
    std::string out = s.run(std::string("PRINT ") + c.expr);
    EXPECT_EQ(out.substr(0, out.find('\n')), c.printed) << c.expr;
  }
}

TEST(Expressions, Errors) {
  struct { const char *line, *report; } cases[] = {
    {"PRINT 1/0", "Division by zero"},
    {"PRINT 0/0", "Floating point exception"},
    {"PRINT 2*-3", "Syntax error (expected numeric expression)"},
    {"PRINT 5 MOD 0", "Division by zero"},
    {"PRINT 5 MOD 0.5", "Division by zero"},
    {"A$=A$+1", "Type mismatch"},
    {"X=A$", "Type mismatch"},
    {"PRINT (\"a\"<=\"b\")", "Type mismatch"},
    {"A$=\"abc\":PRINT A$[4]", "Illegal value (from 0 to 3)"},
    {"PRINT (1", "'(' or ')' expected"},
    {"A=", "Syntax error (expected numeric expression)"},
  };
  for (auto &c : cases) {
    Session s;
    std::string out = s.run(c.line);
    EXPECT_NE(out.find(c.report), std::string::npos) << c.line << "\n" << out;
  }
}

// Short expressions take a quicker way than the levels of the evaluator;
// bracketed operands make the levels do the same work.  Both give the same
// value or the same error, also with the sum test off.
TEST(Expressions, ShortFormsAgreeWithTheLevels) {
  const char *values[] = {"3", "-2", "0", "0.5", "7", "1E308", "-1E308", "-1"};
  const char *forms[][2] = {
    {"A+B", "(A)+(B)"}, {"A-B", "(A)-(B)"}, {"A*B", "(A)*(B)"}, {"A/B", "(A)/(B)"},
    {"A MOD B", "(A) MOD (B)"}, {"A=B", "(A)=(B)"}, {"A<>B", "(A)<>(B)"}, {"A<B", "(A)<(B)"},
    {"A<=B", "(A)<=(B)"}, {"A>B", "(A)>(B)"}, {"A>=B", "(A)>=(B)"}, {"A+B-A+2", "(A)+(B)-(A)+(2)"},
    {"A*2", "(A)*(2)"}, {"2 MOD A", "(2) MOD (A)"}, {"ABS(A)>B", "(ABS(A))>(B)"},
    {"SQR(ABS(A))<=B", "(SQR(ABS(A)))<=(B)"}, {"EXP(A)=B", "(EXP(A))=(B)"},
    {"LEN(STR$(A))<>B", "(LEN(STR$(A)))<>(B)"},
    // Array and list elements open their bracket in their own token.
    {"ABS(R(0))>B", "(ABS(R(0)))>(B)"}, {"SIN(R(0)>B)", "SIN((R(0))>(B))"},
    {"ABS(0+R(1)>B)", "ABS(((0)+(R(1)))>(B))"}, {"INT((R(0))=B)", "INT(((R(0)))=(B))"},
    {"LEN(S$(0))<>B", "(LEN(S$(0)))<>(B)"}, {"ABS(~L(0)<B)", "ABS((~L(0))<(B))"},
    {"LEN(~T$(0))>=B", "(LEN(~T$(0)))>=(B)"},
  };
  for (int ignore = 0; ignore < 2; ignore++) {
    for (const char *a : values) {
      for (const char *b : values) {
        for (auto &f : forms) {
          std::string set = std::string("A=") + a + ":B=" + b +
                            ":DIM R(2):R(0)=A:R(1)=B:DIM S$(1):S$(0)=STR$(A)"
                            ":~L=[A]:~T$=[STR$(B)]:PRINT ";
          Session s;
          s.b->ignore_math_errors = ignore;
          std::string quick = s.run(set + f[0]), levels = s.run(set + f[1]);
          EXPECT_EQ(quick, levels) << "A=" << a << " B=" << b << " " << f[0] << " ignore " << ignore;
        }
      }
    }
  }
}

// Expressions of the stored program are compiled on their first use;
// typed at the prompt they go through the levels.  Both give the same
// values and raise the same errors, also with the sum test off, on the
// first run of a line and on the runs after.
TEST(Expressions, StoredExpressionsAgreeWithTypedOnes) {
  const char *values[] = {"3", "-2", "0", "0.5", "1E308", "-1E308", "-2147483648"};
  const char *forms[] = {
    "A+B", "A-B*2", "A*B+1", "A/B-0.5", "A MOD B", "A MOD 3", "7 MOD B", "A^B", "-A^2",
    "+-A", "A<B", "A<=2", "A>=B+1", "A=B", "A<>B", "NOT A", "A AND B", "A OR B EOR 3",
    "A<<2", "A>>B", "SIN(A)*SQR(B)", "B+SIN(A)*SQR(B)", "COS(A)+TAN(B)", "ATN(A)-EXP(B)",
    "LOG(A)", "LOG(A*B)", "SQR(A)", "INT(A/B)", "ABS(A)", "ABS(A*B)", "SGN(A-B)",
    "(A+B)*(A-B)", "$FF+A", "A*1E308", "(A<B)+(B<A)", "NOT A AND B", "A AND NOT B",
    "2^A^B", "A/B>1", "SIN(A/B)", "SGN(A/B)", "INT(A)=A", "A+B+A+B", "A-(B-(A-(B)))",
    "A*B/A", "A/B*B", "A-B<A", "A<B+0", "-A", "A*(B)", "A/(B)", "A MOD (B)",
    // Array elements, with indexes out of range, not whole or not finite.
    "R(A)+B", "R(B)*A", "R(A*0+1)-B", "R(1)+R(3)/B", "M(A,B)+1", "M(1,2)*A", "R(A,B)",
    "M(A)", "U(A)", "R(A/B)", "R(R(0)+R(1))", "SIN(R(B))", "M(I,J)*A", "M(J,I)+B", "R(I)-R(J)",
    "M(I,A)", "M(B,J)", "R(A)",
    // The length of a string variable, in code points.
    "LEN(S$)>B", "A+LEN(S$)", "LEN(E$)*A", "LEN(S$)=LEN(E$)",
  };
  // The error report of a stored line names the line and lists it.
  auto typed_form = [](std::string out) {
    size_t at = out.find(" in 10\n");
    return at == std::string::npos ? out : out.substr(0, at) + "\n";
  };
  for (int ignore = 0; ignore < 2; ignore++) {
    for (const char *a : values) {
      for (const char *b : values) {
        for (const char *f : forms) {
          std::string set = std::string("SET FLAGS 0,") + (ignore ? "1" : "0") + ":A=" + a + ":B=" + b +
                            ":DIM R(3),M(2,2):R(0)=A:R(1)=B:R(3)=A/7:M(1,2)=B:M(2,1)=7:I=1:J=2:S$=STR$(A)+\"\xC3\xA9\"";
          std::string loop = std::string("FOR K=1 TO 2:PRINT ") + f + ":NEXT";
          std::string typed;
          {
            Session t;
            typed = t.run(set + ":" + loop);
          }
          Session s;
          s.type("10 " + loop);
          std::string stored = typed_form(s.run(set + ":GOTO 10"));
          size_t ok = typed.rfind("OK\n");
          if (ok != std::string::npos && stored.rfind("OK\n") == std::string::npos) typed.erase(ok);
          EXPECT_EQ(stored, typed) << "A=" << a << " B=" << b << " " << f << " ignore " << ignore;
        }
      }
    }
  }
}

TEST(Expressions, CompiledFormsFollowEdits) {
  Session s;
  // The same position in the store holds another expression after an edit.
  s.type("10 A=2:PRINT A*3+1");
  EXPECT_EQ(s.run("RUN"), "7\nOK\n");
  s.type("10 A=2:PRINT A-3*1");
  EXPECT_EQ(s.run("RUN"), "-1\nOK\n");
  s.type("5 B=4");
  EXPECT_EQ(s.run("RUN"), "-1\nOK\n");
  s.type("10 A=2:PRINT A/B+1");
  EXPECT_EQ(s.run("RUN"), "1.5\nOK\n");
  s.run("NEW");
  // More expressions than entries, some sharing one: each still its own.
  std::string prog;
  for (int i = 1; i <= 900; i++) prog += std::to_string(i) + " N=N+" + std::to_string(i) + "*2-1+I\n";
  prog += "901 I=I+1:IF I<3 THEN 1\n902 PRINT N";
  s.typeAll(prog);
  // 3 rounds of 900 * 900 plus 900 * (0 + 1 + 2).
  EXPECT_EQ(s.run("RUN"), "2432700\nOK\n");
}

TEST(Expressions, IntegerConversionsOfOddValues) {
  // NaN and huge values convert to fixed results instead of undefined ones.
  EXPECT_EQ(to_int64(NAN), INT64_MIN);
  EXPECT_EQ(to_int64(1e300), INT64_MIN);
  EXPECT_EQ(to_int64(-1e300), INT64_MIN);
  EXPECT_EQ(to_int64(-5.9), -5);
  EXPECT_EQ(to_uint64(NAN), 1ull << 63);
  EXPECT_EQ(to_uint64(1e30), 1ull << 63);
  EXPECT_EQ(to_uint64(-1), ~0ull);
  EXPECT_EQ(to_int32(NAN), INT32_MIN);
  EXPECT_EQ(to_int32(3e9), INT32_MIN);
  EXPECT_EQ(to_int32(-2147483648.0), INT32_MIN);
  EXPECT_EQ(to_int32(2147483647.0), INT32_MAX);
  Session s;
  // INT64_MIN MOD -1 has a remainder of 0 and does not trap.
  EXPECT_EQ(s.run("PRINT -9223372036854775808 MOD (-1)"), "0\nOK\n");
  EXPECT_EQ(s.run("PRINT (0/0) OR 0"), "\nFloating point exception\nOK\n");
}

TEST(Expressions, BytesOfStrings) {
  Session s;
  EXPECT_EQ(s.run("A$=\"abc\":PRINT A$[0];A$[3]"), "970\nOK\n");
  EXPECT_EQ(s.run("A$=[233]:B$=\"x\":PRINT A$[0];(B$+A$[1])"), "233-23\nOK\n");
}

TEST(Expressions, RangeDetails) {
  E_VALUE(INT32_MIN, 10);
  EXPECT_STREQ(err_expected, "max 10");
  E_VALUE(1, INT32_MAX);
  EXPECT_STREQ(err_expected, "min 1");
  E_VALUE(0, 255);
  EXPECT_STREQ(err_expected, "from 0 to 255");
  E_SYNTAX(I_COMMA);
  EXPECT_EQ(err, ERR_SYNTAX);
  EXPECT_STREQ(err_expected, "expected \",\"");
  err = 0;
  err_expected = nullptr;
}

}  // namespace
