// Keywords that native code adds at run time, the shared handlers that run
// them, and BASIC contexts.  The first registration of this process must get
// the first module token, so this file runs in a process of its own.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "session.h"
#include "qv_basic.h"

namespace {

std::string seen;
const char *kept;
int in_call;

const uint32_t syn_string[] = {QV_TOK_STRING, QV_TOK_EOL};
const uint32_t syn_paren[] = {QV_TOK_LPAREN, QV_TOK_NUMBER, QV_TOK_RPAREN, QV_TOK_EOL};
const uint32_t syn_two[] = {QV_TOK_NUMBER, QV_TOK_COMMA, QV_TOK_STRING, QV_TOK_EOL};
const uint32_t syn_none[] = {QV_TOK_EOL};

void say(qv_param_t *p) {
  seen = p[0].str;
  kept = p[0].str;
  in_call = bc->in_module_call;
}
void two(qv_param_t *p) {
  char b[64];
  snprintf(b, sizeof b, "%g/%s/%u/%u", p[0].num, p[1].str, p[0].type, p[1].type);
  seen = b;
}
void fail(qv_param_t *p) {
  EXPECT_EQ(p, nullptr);  // no value-producing entries: no parameters
  qv_set_error(34, "module detail");
}
double twice(qv_param_t *p) { return p[0].num * 2; }
const char *shout(qv_param_t *p) {
  static char b[32];
  snprintf(b, sizeof b, "%g!", p[0].num);
  return b;
}

// A test session starts from the built-in tables, so each test registers
// the keywords again, in the same order and so under the same tokens.
void register_all() {
  qv_add_command("SAYIT", syn_string, say);
  qv_add_command("TWOARGS", syn_two, two);
  qv_add_command("FAILS", syn_none, fail);
  qv_add_numfun("TWICE", syn_paren, twice);
  qv_add_strfun("SHOUT$", syn_paren, shout);
  qv_add_command("SAYIT", syn_string, two);
}

struct Registry : testing::Test {
  Session s;
  void SetUp() override {
    seen.clear();
    custom_commands.clear();
    custom_numfuns.clear();
    custom_strfuns.clear();
    register_all();
  }
};

TEST(RegistryTokens, StartAfterTheBuiltInKeywords) {
  Session s;
  EXPECT_EQ(qv_kwtbl_size(), 307);
  EXPECT_EQ(qv_add_command("SAYIT", syn_string, say), 0);
  EXPECT_EQ(qv_kwtbl_size(), 308);
  EXPECT_STREQ(qv_kwtbl()[307], "SAYIT");
  EXPECT_EQ(qv_command_syntax(307), syn_string);
  EXPECT_EQ(qv_numfun_syntax(307), nullptr);
  qv_add_command("TWOARGS", syn_two, two);
  qv_add_command("FAILS", syn_none, fail);
  qv_add_numfun("TWICE", syn_paren, twice);
  qv_add_strfun("SHOUT$", syn_paren, shout);
  EXPECT_EQ(qv_numfun_syntax(310), syn_paren);
  EXPECT_EQ(qv_strfun_syntax(311), syn_paren);
  // The same name again is a new keyword; the first one is still found.
  qv_add_command("SAYIT", syn_string, two);
  EXPECT_EQ(qv_kwtbl_size(), 313);
}

TEST_F(Registry, HandlersGetTheParsedOperands) {
  EXPECT_EQ(s.run("SAYIT \"a\" + \"b\""), "OK\n");
  EXPECT_EQ(seen, "ab");
  EXPECT_EQ(in_call, 1);
  EXPECT_EQ(s.b->in_module_call, 0);
  EXPECT_EQ(s.run("TWOARGS 1.5, \"x\""), "OK\n");
  EXPECT_EQ(seen, "1.5/x/284/287");
  EXPECT_EQ(s.run("PRINT TWICE(21); SHOUT$(2)"), "422!\nOK\n");
  s.type("10 SAYIT \"listed\"");
  EXPECT_EQ(s.run("LIST"), "10 SAYIT \"listed\"\nOK\n");
}

TEST_F(Registry, OperandErrorsKeepTheHandlerFromRunning) {
  struct { const char *line; const char *report; } cases[] = {
    {"SAYIT 1", "Type mismatch"},
    {"PRINT TWICE(2", "Syntax error (expected \")\")"},
    {"PRINT TWICE 2)", "Syntax error (expected \"(\")"},
    {"TWOARGS 1 \"x\"", "Syntax error (expected \",\")"},
    // A later literal mismatch replaces an operand's error.
    {"TWOARGS \"no\" \"x\"", "Syntax error (expected \",\")"},
    {"TWOARGS 1", "Syntax error (expected \",\")"},
  };
  for (auto &c : cases) {
    std::string out = s.run(c.line);
    EXPECT_NE(out.find(c.report), std::string::npos) << c.line << "\n" << out;
    EXPECT_EQ(seen, "") << c.line;
  }
}

TEST_F(Registry, HandlerErrorsReachTheReport) {
  std::string out = s.run("FAILS");
  EXPECT_NE(out.find("File not open (module detail)"), std::string::npos) << out;
  EXPECT_EQ(qv_get_error(), 0);  // the report cleared it
}

TEST_F(Registry, ContextsRunProgramsOfTheirOwn) {
  std::string path = testing::TempDir() + "qv_context.bas";
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_TRUE(f);
  fputs("A = 5\nSAYIT \"from context\"\nERROR 47\n", f);
  fclose(f);
  s.run("A = 1");
  void *ctx = qv_new_basic_context();
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(qv_exec_basic(ctx, path.c_str()), 47);
  EXPECT_EQ(qv_get_error(), 47);
  EXPECT_EQ(seen, "from context");
  qv_delete_basic_context(ctx);
  qv_delete_basic_context(nullptr);
  err = 0;
  EXPECT_EQ(bc, s.b);
  EXPECT_EQ(s.run("PRINT A"), "1\nOK\n");  // the main interpreter's variables
  remove(path.c_str());
}

}  // namespace
