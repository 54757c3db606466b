// Rendering speed of the sound engine: three channels play chords on the
// SoundFont synthesizer while the mixer renders 48000 Hz blocks as fast as
// one core allows. Prints seconds of audio rendered per second.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <algorithm>
#include <string>
#include "sound/sound.h"

static uint32_t sim_ms = 1000;
static uint32_t sim_clock() { return sim_ms; }

int main(int argc, char **argv) {
  double seconds = argc > 1 ? atof(argv[1]) : 120.0;
  const char *font = argc > 2 ? argv[2] : TEST_SOUNDFONT;
  BasicSound::begin();
  BasicSound::m_clock = sim_clock;
  BasicSound::setFontName(font);
  if (BasicSound::instCount() == 0) {
    fprintf(stderr, "cannot load %s\n", font);
    return 1;
  }
  // Three voices of a chord progression, each looped many times.
  const char *voices[3] = {
    "@126 T120 O4 L4 [[[[[[C C F F G G C C]]]]]]",
    "@110 T120 O4 L4 [[[[[[E E A A B B E E]]]]]]",
    "@134 T120 O3 L4 [[[[[[G G >C C D D< G G]]]]]]",
  };
  for (int ch = 0; ch < 3; ch++)
    BasicSound::playMml(ch, voices[ch]);

  const unsigned int block = 512;
  const long blocks = (long)(seconds * SOUND_RATE / block);
  static int16_t out[2 * block];
  double audio_ms = 0, next_frame = 0;
  auto start = std::chrono::steady_clock::now();
  std::clock_t cpu_start = std::clock();
  for (long b = 0; b < blocks; b++) {
    // The heartbeat's frames come every 1/60 s of the audio's own time.
    while (next_frame <= audio_ms) {
      sim_ms = 1000 + (uint32_t)next_frame;
      BasicSound::pumpEvents();
      next_frame += 1000.0 / 60;
    }
    sts_mixer_mix_audio(&BasicSound::m_mixer, out, block);
    audio_ms += block * 1000.0 / SOUND_RATE;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Processor time of every thread, so helper threads cannot flatter it.
  double cpu = (double)(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  double rendered = blocks * (double)block / SOUND_RATE;
  printf("rendered %.1f s of audio in %.3f s (%.3f s of processor time): %.1f x real time\n",
         rendered, wall, cpu, rendered / std::max(wall, cpu));
  BasicSound::unloadFont();
  return 0;
}
