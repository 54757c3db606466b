/*
 * Mixes short runs of audio into plain buffers and compares them value by value, with no audio
 * device involved. A voice plays either a sample, which ends by itself, or a stream, whose refill
 * callback supplies new data whenever the old is used up. Output is interleaved, left value first,
 * so frame i is at out[2 * i] and out[2 * i + 1]. CountingStream makes predictable input, and
 * mix() hands back the result of one call.
 */
#include <gtest/gtest.h>
#include <vector>
#include "sound/mixer.h"

namespace {

// A stream whose refill writes a running counter to both sides and counts
// its calls.
struct CountingStream {
  sts_mixer_stream_t stream;
  short values[8];
  int refills = 0;
  short next = 0;
  short step = 100;

  explicit CountingStream(unsigned int frequency = 48000) {
    // The length counts single values, not frames: 8 shorts are 4 stereo frames.
    stream.sample = {values, 8, frequency, STS_MIXER_FORMAT_S16};
    stream.refill = refill;
    stream.user = this;
  }
  static void refill(sts_mixer_stream_t *st) {
    CountingStream *c = (CountingStream *)st->user;
    c->refills++;
    for (int i = 0; i < 4; i++) {
      c->values[2 * i] = c->next;
      // The right side is the negated left, so swapped or merged sides would show up in the
      // output.
      c->values[2 * i + 1] = (short)-c->next;
      c->next = (short)(c->next + c->step);
    }
  }
};

std::vector<short> mix(sts_mixer_t *m, unsigned int frames) {
  // The buffer starts out filled with 777, so a value the mixer fails to write cannot pass for
  // silence.
  std::vector<short> out(2 * frames, 777);
  sts_mixer_mix_audio(m, out.data(), frames);
  return out;
}

TEST(Mixer, StreamsAreRefilledWhenUsedUp) {
  sts_mixer_t m;
  sts_mixer_init(&m, 48000, STS_MIXER_FORMAT_S16);
  CountingStream a;
  EXPECT_EQ(0, sts_mixer_get_active_voices(&m));
  int v = sts_mixer_play_stream(&m, &a.stream, 1.0f);
  ASSERT_GE(v, 0);
  EXPECT_EQ(v, sts_mixer_play_stream(&m, &a.stream, 1.0f));  // one voice per stream
  EXPECT_EQ(1, sts_mixer_get_active_voices(&m));

  std::vector<short> out = mix(&m, 10);
  // The first refill comes before any output, as the buffer holds nothing useful yet. Ten frames
  // then take three refills, 12 frames in all, and two stay unused.
  EXPECT_EQ(3, a.refills);  // 4 frames a refill
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(100 * i, out[2 * i]);
    EXPECT_EQ(-100 * i, out[2 * i + 1]);
  }
  sts_mixer_stop_stream(&m, &a.stream);
  EXPECT_EQ(0, sts_mixer_get_active_voices(&m));
  out = mix(&m, 4);
  for (short s : out)
    EXPECT_EQ(0, s);  // the output is replaced, not added to
}

TEST(Mixer, VoicesAddAndSaturate) {
  sts_mixer_t m;
  sts_mixer_init(&m, 48000, STS_MIXER_FORMAT_S16);
  CountingStream a, b;
  a.next = b.next = 20000;
  a.step = b.step = 0;
  sts_mixer_play_stream(&m, &a.stream, 1.0f);
  sts_mixer_play_stream(&m, &b.stream, 0.5f);
  std::vector<short> out = mix(&m, 4);
  // 20000 * 1.0 + 20000 * 0.5 = 30000, still within 16 bits.
  EXPECT_EQ(30000, out[0]);
  EXPECT_EQ(-30000, out[1]);
  sts_mixer_play_stream(&m, &b.stream, 1.0f);  // a new gain for the same voice
  mix(&m, 4);
  out = mix(&m, 4);
  // At full gain the sum is 40000, which is held at the 16-bit limit instead of wrapping to a
  // negative value.
  EXPECT_EQ(32767, out[0]);
  EXPECT_EQ(-32768, out[1]);
}

TEST(Mixer, StreamAtHalfTheRateHoldsEachFrame) {
  sts_mixer_t m;
  sts_mixer_init(&m, 48000, STS_MIXER_FORMAT_S16);
  CountingStream a(24000);
  sts_mixer_play_stream(&m, &a.stream, 1.0f);
  std::vector<short> out = mix(&m, 8);
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(100 * (i / 2), out[2 * i]) << i;
}

TEST(Mixer, SamplesPlayOnceWithGainPitchAndPan) {
  sts_mixer_t m;
  sts_mixer_init(&m, 48000, STS_MIXER_FORMAT_S16);
  std::vector<short> data = {1000, 2000, 3000, 4000};
  sts_mixer_sample_t sample = {data.data(), 4, 48000, STS_MIXER_FORMAT_S16};

  ASSERT_GE(sts_mixer_play_sample(&m, &sample, 1.0f, 1.0f, 0.0f), 0);
  std::vector<short> out = mix(&m, 6);
  // A sample is mono: each value goes to both sides, and after the fourth the voice ends and
  // leaves silence.
  std::vector<short> expected = {1000, 1000, 2000, 2000, 3000, 3000, 4000, 4000, 0, 0, 0, 0};
  EXPECT_EQ(expected, out);
  EXPECT_EQ(0, sts_mixer_get_active_voices(&m));

  sts_mixer_play_sample(&m, &sample, 0.5f, 2.0f, 1.0f);  // right only, every other value
  out = mix(&m, 3);
  // Pitch 2 picks 1000 and 3000, gain 0.5 halves them, and pan 1 silences the left side. The
  // sample is used up after two frames.
  expected = {0, 500, 0, 1500, 0, 0};
  EXPECT_EQ(expected, out);

  sts_mixer_play_sample(&m, &sample, 1.0f, 1.0f, -0.5f);
  out = mix(&m, 1);
  // A pan to the left keeps the left side at full level and lowers only the right, here to 1000 *
  // (1 - 0.5) = 500.
  EXPECT_EQ(1000, out[0]);
  EXPECT_EQ(500, out[1]);
}

TEST(Mixer, StoppingAndFullVoiceTable) {
  sts_mixer_t m;
  sts_mixer_init(&m, 48000, STS_MIXER_FORMAT_S16);
  std::vector<short> data(1000, 100);
  sts_mixer_sample_t sample = {data.data(), 1000, 48000, STS_MIXER_FORMAT_S16};
  // Voices are handed out from index 0 upwards until the table is full; after that both kinds of
  // source get -1.
  for (int i = 0; i < STS_MIXER_VOICES; i++)
    EXPECT_EQ(i, sts_mixer_play_sample(&m, &sample, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(-1, sts_mixer_play_sample(&m, &sample, 1.0f, 1.0f, 0.0f));
  CountingStream a;
  EXPECT_EQ(-1, sts_mixer_play_stream(&m, &a.stream, 1.0f));
  sts_mixer_stop_voice(&m, 3);
  sts_mixer_stop_voice(&m, -1);  // out of range: ignored
  sts_mixer_stop_voice(&m, STS_MIXER_VOICES);
  EXPECT_EQ(STS_MIXER_VOICES - 1, sts_mixer_get_active_voices(&m));
  // The stream takes the slot that was just freed.
  EXPECT_EQ(3, sts_mixer_play_stream(&m, &a.stream, 1.0f));
  // One call stops every voice that plays this sample, so only the stream is left.
  sts_mixer_stop_sample(&m, &sample);
  EXPECT_EQ(1, sts_mixer_get_active_voices(&m));
  sts_mixer_shutdown(&m);
  EXPECT_EQ(0, sts_mixer_get_active_voices(&m));
}

TEST(Mixer, UnusableSourcesAreRefused) {
  sts_mixer_t m;
  sts_mixer_init(&m, 48000, STS_MIXER_FORMAT_S16);
  short data[4] = {};
  // Each of these differs from the usable sample below in one field only: length, format or rate.
  sts_mixer_sample_t empty = {data, 0, 48000, STS_MIXER_FORMAT_S16};
  sts_mixer_sample_t bad_format = {data, 4, 48000, 99};
  sts_mixer_sample_t no_rate = {data, 4, 0, STS_MIXER_FORMAT_S16};
  EXPECT_EQ(-1, sts_mixer_play_sample(&m, nullptr, 1, 1, 0));
  EXPECT_EQ(-1, sts_mixer_play_sample(&m, &empty, 1, 1, 0));
  EXPECT_EQ(-1, sts_mixer_play_sample(&m, &bad_format, 1, 1, 0));
  EXPECT_EQ(-1, sts_mixer_play_sample(&m, &no_rate, 1, 1, 0));
  sts_mixer_sample_t ok = {data, 4, 48000, STS_MIXER_FORMAT_S16};
  EXPECT_EQ(-1, sts_mixer_play_sample(&m, &ok, 1, 0.0f, 0));
  sts_mixer_stream_t no_refill = {ok, nullptr, nullptr};
  EXPECT_EQ(-1, sts_mixer_play_stream(&m, &no_refill, 1));
  EXPECT_EQ(0, sts_mixer_get_active_voices(&m));

  // A stream whose refill empties it is dropped instead of spinning.
  sts_mixer_stream_t shrinking = {ok, [](sts_mixer_stream_t *st) { st->sample.length = 0; },
                                  nullptr};
  // The length is still 4 at this point, so the stream is accepted; it becomes empty at its first
  // refill, during the mix.
  ASSERT_GE(sts_mixer_play_stream(&m, &shrinking, 1), 0);
  mix(&m, 16);
  EXPECT_EQ(0, sts_mixer_get_active_voices(&m));
}

TEST(Mixer, FloatSamplesAndFloatOutput) {
  sts_mixer_t m;
  sts_mixer_init(&m, 48000, STS_MIXER_FORMAT_FLOAT);
  float data[2] = {0.25f, -1.5f};
  sts_mixer_sample_t sample = {data, 2, 48000, STS_MIXER_FORMAT_FLOAT};
  sts_mixer_play_sample(&m, &sample, 1.0f, 1.0f, 0.0f);
  float out[4];
  sts_mixer_mix_audio(&m, out, 2);
  // out[0] is the left side of the first frame, out[3] the right side of the second.
  EXPECT_FLOAT_EQ(0.25f, out[0]);
  EXPECT_FLOAT_EQ(-1.5f, out[3]);  // float output is not clipped
}

}  // namespace
