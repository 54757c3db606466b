// Helpers shared by the sound tests: byte streams over memory and measures
// of rendered signals.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include "sound/sound.h"
#include "sound/synth.h"

// A synth_stream over a byte vector that counts how often it was closed.
struct MemoryStream {
  std::vector<unsigned char> bytes;
  size_t pos = 0;
  int closes = 0;
  synth_stream stream;

  explicit MemoryStream(std::vector<unsigned char> b) : bytes(std::move(b)) {
    stream = {this, read, tell, skip, seek, close, size};
  }
  static MemoryStream *self(void *d) { return (MemoryStream *)d; }
  static int read(void *d, void *p, unsigned int n) {
    MemoryStream *m = self(d);
    size_t k = m->pos < m->bytes.size() ? m->bytes.size() - m->pos : 0;
    if (k > n)
      k = n;
    memcpy(p, m->bytes.data() + m->pos, k);
    m->pos += k;
    return (int)k;
  }
  static int tell(void *d) { return (int)self(d)->pos; }
  static int skip(void *d, unsigned int n) {
    MemoryStream *m = self(d);
    if (m->pos + n > m->bytes.size())
      return 0;
    m->pos += n;
    return 1;
  }
  static int seek(void *d, unsigned int p) {
    MemoryStream *m = self(d);
    if (p > m->bytes.size())
      return 0;
    m->pos = p;
    return 1;
  }
  static int close(void *d) {
    self(d)->closes++;
    return 1;
  }
  static int size(void *d) { return (int)self(d)->bytes.size(); }
};

inline std::vector<unsigned char> read_file(const char *path) {
  std::vector<unsigned char> out;
  FILE *f = fopen(path, "rb");
  if (!f)
    return out;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0)
    out.insert(out.end(), buf, buf + n);
  fclose(f);
  return out;
}

inline int peak_of(const int16_t *s, size_t n) {
  int p = 0;
  for (size_t i = 0; i < n; i++)
    p = std::max(p, std::abs((int)s[i]));
  return p;
}

inline double rms_of(const int16_t *s, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; i++)
    sum += (double)s[i] * s[i];
  return n ? std::sqrt(sum / n) : 0;
}

// The frequency in Hz, in steps of 1 Hz between lo and hi, at which the
// signal (sampled at rate) has the most energy.
inline int strongest_frequency(const int16_t *s, size_t n, int rate, int lo, int hi) {
  int best = lo;
  double best_power = -1;
  for (int f = lo; f <= hi; f++) {
    // Goertzel filter for one frequency.
    double w = 2 * M_PI * f / rate, c = 2 * std::cos(w), a = 0, b = 0;
    for (size_t i = 0; i < n; i++) {
      double x = s[i] + c * a - b;
      b = a;
      a = x;
    }
    double power = a * a + b * b - c * a * b;
    if (power > best_power) {
      best_power = power;
      best = f;
    }
  }
  return best;
}

inline double dbfs(int peak) {
  return 20 * std::log10(peak / 32768.0);
}

// Puts the engine back to its start state: no SoundFont loaded, beeper off,
// the given clock, and the test SoundFont named for the next load.
inline void reset_engine(uint32_t (*clock)()) {
  BasicSound::unloadFont();
  BasicSound::noBeep();
  BasicSound::begin();
  BasicSound::m_clock = clock;
  BasicSound::setFontName(TEST_SOUNDFONT);
}
