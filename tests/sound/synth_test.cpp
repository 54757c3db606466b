/*
 * Tests the synthesizer by itself, with no channels, clock or mixer: a font goes in through a
 * memory stream and mono samples come out. The fixture reads the font file once for the suite,
 * then loads a fresh synth from it for each test, so no voices carry over. Notes are addressed by
 * preset index and key, and time passes only as samples are rendered, so a release is waited out
 * by rendering. The last test feeds the loader damaged files and expects a quiet failure.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "sound_fixture.h"
#include "sound/synth.h"

namespace {

const int RATE = 48000;

class SynthTest : public ::testing::Test {
protected:
  static std::vector<unsigned char> font;
  synth *s = nullptr;

  static void SetUpTestSuite() { font = read_file(TEST_SOUNDFONT); }
  void SetUp() override {
    ASSERT_FALSE(font.empty()) << "missing " << TEST_SOUNDFONT;
    // The stream lives only as long as SetUp. That works because synth_load reads all it needs and
    // closes the stream, once, before it returns.
    MemoryStream m(font);
    s = synth_load(&m.stream, RATE);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(1, m.closes);
    synth_set_gain(s, -10.0f);
  }
  void TearDown() override { synth_close(s); }

  std::vector<int16_t> render(int samples) {
    // Prefilled with a nonzero value so that samples the renderer leaves unwritten show up as
    // sound in the silence checks.
    std::vector<int16_t> out(samples, 12345);
    synth_render_mono(s, out.data(), samples);
    return out;
  }
};
std::vector<unsigned char> SynthTest::font;

int find_preset(synth *s, const char *name) {
  for (int i = 0; i < synth_preset_count(s); i++)
    if (std::string(synth_preset_name(s, i)) == name)
      return i;
  return -1;
}

TEST_F(SynthTest, PresetsInFileOrder) {
  // The preset headers of the file, in their order.
  ASSERT_EQ(136, synth_preset_count(s));
  EXPECT_STREQ("Flute TB", synth_preset_name(s, 0));
  EXPECT_STREQ("Orchestra", synth_preset_name(s, 1));
  EXPECT_STREQ("Piano 1", synth_preset_name(s, 126));
  EXPECT_STREQ("Strings (Tremelo)", synth_preset_name(s, 135));
  // Indexes run from 0 to 135; one past either end gives an empty name, not a null pointer.
  EXPECT_STREQ("", synth_preset_name(s, 136));
  EXPECT_STREQ("", synth_preset_name(s, -1));
  EXPECT_FALSE(synth_out_of_memory(s));
}

TEST_F(SynthTest, SilentUntilANoteAndAfterItsRelease) {
  std::vector<int16_t> quiet = render(4800);
  EXPECT_EQ(0, peak_of(quiet.data(), quiet.size()));

  int organ = find_preset(s, "Organ 1");
  synth_note_on(s, organ, 60, 1.0f);
  std::vector<int16_t> on = render(4800);
  EXPECT_GT(peak_of(on.data(), on.size()), 1000);

  synth_note_off(s, organ, 60);
  // A second of output is thrown away so that only what outlives the release is measured.
  render(RATE);  // the release
  std::vector<int16_t> after = render(4800);
  EXPECT_LT(peak_of(after.data(), after.size()), 10);
}

TEST_F(SynthTest, NoteOffReleasesOnlyThatPresetAndKey) {
  int organ = find_preset(s, "Organ 1");
  synth_note_on(s, organ, 60, 1.0f);
  synth_note_on(s, organ, 72, 1.0f);
  synth_note_off(s, organ, 72);
  synth_note_off(s, organ + 1, 60);  // another preset: not this note
  render(RATE);
  std::vector<int16_t> held = render(9600);
  EXPECT_GT(peak_of(held.data(), held.size()), 1000);
  // Key 60 is 261.6 Hz, found as 262 in steps of 1 Hz. The search range also takes in key 72 at
  // about 523 Hz, so releasing the wrong one of the two would show.
  EXPECT_EQ(262, strongest_frequency(held.data(), held.size(), RATE, 200, 600));
}

TEST_F(SynthTest, PianoA4HasItsEnergyAt440Hz) {
  synth_note_on(s, find_preset(s, "Piano 1"), 69, 1.0f);
  render(2400);  // past the attack
  std::vector<int16_t> tone = render(16384);
  EXPECT_NEAR(440, strongest_frequency(tone.data(), tone.size(), RATE, 100, 2000), 3);
}

TEST_F(SynthTest, UnplayableNotesAreSilent) {
  int organ = find_preset(s, "Organ 1");
  // One bad argument at a time: keys just outside 0 to 127, presets just outside 0 to 135, then
  // velocities of zero, NaN and below zero. NaN needs its own case because it compares false with
  // everything, so a plain test for velocity <= 0 lets it through.
  synth_note_on(s, organ, 128, 1.0f);
  synth_note_on(s, organ, -1, 1.0f);
  synth_note_on(s, 136, 60, 1.0f);
  synth_note_on(s, -1, 60, 1.0f);
  synth_note_on(s, organ, 60, 0.0f);
  synth_note_on(s, organ, 60, std::nanf(""));
  synth_note_on(s, organ, 60, -1.0f);
  std::vector<int16_t> out = render(4800);
  EXPECT_EQ(0, peak_of(out.data(), out.size()));
  synth_note_off(s, organ, 128);  // nothing to release; no harm
}

TEST_F(SynthTest, VelocityScalesTheLevel) {
  int organ = find_preset(s, "Organ 1");
  synth_note_on(s, organ, 60, 1.0f);
  std::vector<int16_t> loud = render(9600);
  synth_note_off(s, organ, 60);
  // The loud note has to fade out first, or its tail would raise the level of the soft one.
  render(RATE);
  synth_note_on(s, organ, 60, 0.3f);
  std::vector<int16_t> soft = render(9600);
  EXPECT_LT(rms_of(soft.data(), soft.size()), 0.5 * rms_of(loud.data(), loud.size()));
}

TEST(SynthLoad, BrokenFilesFailQuietly) {
  std::vector<unsigned char> font = read_file(TEST_SOUNDFONT);
  ASSERT_FALSE(font.empty());
  std::vector<std::vector<unsigned char>> files;
  files.push_back({});
  // The cuts range from the bare 4-byte tag, through the 12-byte file header, to points far inside
  // the data.
  for (size_t n : {4, 12, 100, 1000, 100000, 3000000})
    files.emplace_back(font.begin(), font.begin() + n);
  files.emplace_back(font.begin(), font.end() - 100);  // preset data cut short
  // A fixed seed makes the noise the same on every run, so a failure can be repeated. Unsigned
  // arithmetic wraps, as the generator needs.
  unsigned int seed = 7;
  std::vector<unsigned char> noise(200000);
  for (unsigned char &b : noise)
    b = (unsigned char)((seed = seed * 1103515245 + 12345) >> 16);
  files.push_back(noise);
  // A valid header whose sizes point far beyond the file.
  std::vector<unsigned char> lies = {'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0x7f,
                                     's', 'f', 'b', 'k', 'L', 'I', 'S', 'T',
                                     0xf0, 0xff, 0xff, 0x7f, 'p', 'd', 't', 'a'};
  files.push_back(lies);
  // The real file with its preset list shortened to an odd size.
  std::vector<unsigned char> odd = font;
  for (size_t i = 0; i + 8 < odd.size(); i++) {
    if (!memcmp(&odd[i], "phdr", 4)) {
      // The chunk size follows the 4-byte tag, low byte first. Flipping its lowest bit means it is
      // no longer a multiple of the 38-byte preset record.
      odd[i + 4] ^= 1;
      break;
    }
  }
  files.push_back(odd);
  // Preset headers and nothing else: our reader accepts it, FluidSynth does not.
  std::vector<unsigned char> bare = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 's', 'f', 'b', 'k',
                                     'L', 'I', 'S', 'T', 0, 0, 0, 0, 'p', 'd', 't', 'a',
                                     'p', 'h', 'd', 'r', 76, 0, 0, 0};
  // 76 bytes hold two 38-byte records, the named preset and the closing one, and start at offset
  // 32. The file is then 108 bytes long, so the list size is 108 - 20 = 88 and the outer size 108
  // - 8 = 100; both fit the single byte set here.
  bare.resize(bare.size() + 76, 0);
  memcpy(&bare[32], "Lonely", 6);
  bare[16] = (unsigned char)(bare.size() - 20);
  bare[4] = (unsigned char)(bare.size() - 8);
  files.push_back(bare);

  for (size_t i = 0; i < files.size(); i++) {
    MemoryStream m(files[i]);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    synth *s = synth_load(&m.stream, RATE);
    EXPECT_EQ("", testing::internal::GetCapturedStdout()) << "file " << i;
    EXPECT_EQ("", testing::internal::GetCapturedStderr()) << "file " << i;
    EXPECT_EQ(nullptr, s) << "file " << i;
    // The stream has to be closed exactly once even when loading fails, so the caller must not
    // close it again.
    EXPECT_EQ(1, m.closes) << "file " << i;
    synth_close(s);
  }
}

}  // namespace
