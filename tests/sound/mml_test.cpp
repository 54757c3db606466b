#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "sound/mml.h"

namespace {

// Writes each event in a short form: N<number>:<ticks>, R<ticks>, T, L, V,
// O<value>, U<octave> for ">", D<octave> for "<", @NAME{ARGS}.
void record(MML_INFO *p, intptr_t user) {
  std::string &out = *(std::string *)user;
  char buf[64];
  switch (p->type) {
  case MML_TYPE_NOTE: snprintf(buf, sizeof buf, "N%d:%d", p->args.note.number, p->args.note.ticks); break;
  case MML_TYPE_REST: snprintf(buf, sizeof buf, "R%d", p->args.rest.ticks); break;
  case MML_TYPE_TEMPO: snprintf(buf, sizeof buf, "T%d", p->args.tempo.value); break;
  case MML_TYPE_LENGTH: snprintf(buf, sizeof buf, "L%d", p->args.length.value); break;
  case MML_TYPE_VOLUME: snprintf(buf, sizeof buf, "V%d", p->args.volume.value); break;
  case MML_TYPE_OCTAVE: snprintf(buf, sizeof buf, "O%d", p->args.octave.value); break;
  case MML_TYPE_OCTAVE_UP: snprintf(buf, sizeof buf, "U%d", p->args.octave_up.value); break;
  case MML_TYPE_OCTAVE_DOWN: snprintf(buf, sizeof buf, "D%d", p->args.octave_down.value); break;
  case MML_TYPE_USER_EVENT:
    snprintf(buf, sizeof buf, "@%s{%s}", p->args.user_event.name, p->args.user_event.args);
    break;
  default: snprintf(buf, sizeof buf, "?%d", p->type);
  }
  if (!out.empty())
    out += ' ';
  out += buf;
}

// Runs a text to its end and returns the events followed by "=" and the
// result that ended it.
std::string play(const char *text, int limit = 10000) {
  std::string out;
  MML m;
  mml_init(&m, record, (intptr_t)&out);
  EXPECT_EQ(0, mml_setup(&m, nullptr, text));
  int r = 0;
  for (int i = 0; i < limit && r == 0; i++)
    r = mml_fetch(&m);
  if (r == 0)
    return out + " =unfinished";
  return out + (out.empty() ? "=" : " =") + std::to_string(r);
}

struct Case {
  const char *text;
  const char *events;
};

TEST(Mml, CommandsGiveTheirEvents) {
  static const Case cases[] = {
    // Notes: default octave 4, length 8, 480 ticks per quarter.
    {"C", "N48:240 =1"},
    {"CDE", "N48:240 N50:240 N52:240 =1"},
    {"cdefgab", "N48:240 N50:240 N52:240 N53:240 N55:240 N57:240 N59:240 =1"},
    {"C+ D- E++ F+-", "N49:240 N49:240 N54:240 N53:240 =1"},
    {"C4 C2 C1 C16 C32 C64", "N48:480 N48:960 N48:1920 N48:120 N48:60 N48:30 =1"},
    {"C23 C43 C83 C163 C323 C643", "N48:640 N48:320 N48:160 N48:80 N48:40 N48:20 =1"},
    {"C4. C4.. C2.", "N48:720 N48:840 N48:1440 =1"},
    {"C0 C0.", "N48:0 N48:0 =1"},
    {"C 4", "N48:480 =1"},
    // Rests take lengths like notes.
    {"R R4 R2.", "R240 R480 R1440 =1"},
    // Octaves: O any value, > up to 10, < down to 0, a run counts per character.
    {"O5C O0C", "O5 N60:240 O0 N0:240 =1"},
    {"O9>>C", "O9 U10 N120:240 =1"},
    {"O9>C>C", "O9 U10 N120:240 U10 N120:240 =1"},
    {"O1<<<C", "O1 D0 N0:240 =1"},
    {">>>C<C", "U7 N84:240 D6 N72:240 =1"},
    {"O0C-", "O0 N-1:240 =1"},
    // Default length, volume, tempo.
    {"L4C L16C L2.C", "L4 N48:480 L16 N48:120 L2 N48:960 =1"},
    {"V10 T60 T150", "V10 T60 T150 =1"},
    {"T0", "T0 =1"},
    {"O.5C", "O0 N0:240 =1"},
    // Loops play their body twice; nested loops multiply.
    {"[CD]", "N48:240 N50:240 N48:240 N50:240 =1"},
    {"[C[D]]E", "N48:240 N50:240 N50:240 N48:240 N50:240 N50:240 N52:240 =1"},
    {"[>C]", "U5 N60:240 U6 N72:240 =1"},
    // User events.
    {"@ADSR{1 2 3 4}", "@ADSR{1 2 3 4} =1"},
    {"@5 CDE", "@5{} N48:240 N50:240 N52:240 =1"},
    {"@adsr{a b}c", "@ADSR{A B} N48:240 =1"},
    {"   ", "=1"},
    {"", "=1"},
    {"\tC\r\nD", "N48:240 N50:240 =1"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.events, play(c.text)) << "text: " << c.text;
}

TEST(Mml, ErrorsEndTheChannel) {
  static const Case cases[] = {
    {"X", "=7"},
    {"1", "=7"},
    {"C+D#", "N49:240 N50:240 =7"},
    {"C4&C4", "N48:480 =7"},  // ties are not a command: write C2 or C4. instead
    {"+C", "=7"},
    {"O", "=2"},
    {"OC", "=2"},
    {"L", "=3"},
    {"L3C", "L3 =3"},
    {"CL3C", "N48:240 L3 =3"},
    {"C43.", "=3"},
    {"C64.", "=3"},
    {"C5", "=3"},
    {"T", "=4"},
    {"V", "=5"},
    {"[C", "N48:240 =11"},
    {"[[C]", "N48:240 N48:240 =11"},
    {"C]", "N48:240 =15"},
    {"[C]]", "N48:240 N48:240 =15"},
    {"[[[[[[[[[C", "=14"},
    // Seven digits: O delivers its event and then fails; a note's length is
    // not allowed.
    {"O1234567", "O123456 =8"},
    {"C1234567", "=3"},
    {"RRRRRRR", "=8"},
    {"C++++++++", "=8"},
    {"@5CDE", "=7"},
    {"@ADSR{1 2", "=7"},
    {"@ABCDEFGHIJKLMNO", "=10"},
    {"@ADSR{123456789012345}", "=10"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.events, play(c.text)) << "text: " << c.text;
}

TEST(Mml, EightNestedLoopsEndAfterTwoHundredFiftySixRounds) {
  std::string out;
  MML m;
  mml_init(&m, record, (intptr_t)&out);
  mml_setup(&m, nullptr, "[[[[[[[[C]]]]]]]]");
  int r = 0, fetches = 0;
  while (r == 0 && fetches < 100000) {
    r = mml_fetch(&m);
    fetches++;
  }
  EXPECT_EQ(1, r);
  size_t notes = 0;
  for (size_t p = out.find('N'); p != std::string::npos; p = out.find('N', p + 1))
    notes++;
  EXPECT_EQ(256u, notes);
}

TEST(Mml, OptionsAndPhases) {
  std::string out;
  MML m;
  memset(&m, 0, sizeof m);
  EXPECT_EQ(12, mml_setup(&m, nullptr, "C"));
  mml_init(&m, record, (intptr_t)&out);
  EXPECT_EQ(13, mml_fetch(&m));
  MML_OPTION opt = {2, 4, 96};
  EXPECT_EQ(0, mml_setup(&m, &opt, "C C8"));
  EXPECT_EQ(0, mml_fetch(&m));
  EXPECT_EQ(0, mml_fetch(&m));
  EXPECT_EQ(1, mml_fetch(&m));
  EXPECT_EQ("N24:96 N24:48", out);
  // Setting up again starts the new text with fresh options and stacks.
  out.clear();
  EXPECT_EQ(0, mml_setup(&m, nullptr, "[C"));
  EXPECT_EQ(0, mml_fetch(&m));
  EXPECT_EQ(0, mml_setup(&m, nullptr, "D"));
  EXPECT_EQ(0, mml_fetch(&m));
  EXPECT_EQ(1, mml_fetch(&m));
  EXPECT_EQ("N50:240", out);
}

TEST(Mml, PositionStack) {
  MML_STACK st;
  mml_stack_init(&st);
  const char text[] = "0123456789";
  const char *p = nullptr;
  EXPECT_EQ(2, mml_stack_pop(&st, &p));
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(0, mml_stack_push(&st, text + i));
  EXPECT_EQ(1, mml_stack_push(&st, text + 8));
  EXPECT_EQ(0, mml_stack_pop(&st, &p));
  EXPECT_EQ(text + 7, p);
}

TEST(Mml, GarbageNeverHangs) {
  // Random bytes end in a bounded number of steps with some result.
  unsigned int seed = 12345;
  for (int round = 0; round < 2000; round++) {
    char text[64];
    int n = 1 + round % 63;
    for (int i = 0; i < n; i++) {
      seed = seed * 1103515245 + 12345;
      text[i] = (char)(1 + (seed >> 16) % 255);
    }
    text[n] = 0;
    EXPECT_NE(std::string::npos, play(text).find('=')) << round;
  }
}

}  // namespace
