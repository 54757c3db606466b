#include "sound.h"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "interpreter/error.h"
#include "sdl/sdlaudio.h"

BasicSound sound;

// Gain of the synthesizer itself, and of the output stage after it. With
// the General MIDI SoundFont the system is tested with, a full-velocity
// note of the median preset peaks at -6 dBFS, and three-note chords of the
// piano, organ, string and choir presets stay below full scale.
static const float TSF_GAIN_DB = -10.0f;
static const float TSF_OUTPUT_GAIN = 2.4f;

// Beeper amplitudes: per volume step without an envelope (15 gives 32760),
// and per level x volume with one.
static const int BEEP_VOLUME_STEP = 2184;
static const int BEEP_LEVEL_STEP = 145;

static uint32_t monotonic_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint32_t)((uint64_t)ts.tv_sec * 1000u + ts.tv_nsec / 1000000);
}

uint32_t (*BasicSound::m_clock)() = monotonic_ms;

sts_mixer_t BasicSound::m_mixer;
synth *BasicSound::m_tsf;
synth_stream BasicSound::m_sf2;
FILE *BasicSound::m_sf2_file;
std::string BasicSound::m_font_name = "1mgm.sf2";
sts_mixer_stream_t BasicSound::m_tsf_stream;
int16_t BasicSound::m_tsf_buf[SOUND_BUFLEN];
sts_mixer_stream_t BasicSound::m_beep_stream;
int16_t BasicSound::m_beep_buf[SOUND_BUFLEN];
MML BasicSound::m_mml[MML_CHANNELS];
MML_OPTION BasicSound::m_mml_opt[MML_CHANNELS];
uint32_t BasicSound::m_next_event[MML_CHANNELS];
uint8_t BasicSound::m_finished[MML_CHANNELS];
uint32_t BasicSound::m_off_time[MML_CHANNELS];
int BasicSound::m_off_key[MML_CHANNELS];
int BasicSound::m_off_inst[MML_CHANNELS];
uint8_t BasicSound::m_ch_inst[MML_CHANNELS];
uint16_t BasicSound::m_bpm[MML_CHANNELS];
uint8_t BasicSound::m_velocity[MML_CHANNELS];
bool BasicSound::m_ch_abort[MML_CHANNELS];
uint16_t BasicSound::m_beep_period;
uint8_t BasicSound::m_beep_vol;
uint8_t *BasicSound::m_beep_env;
uint16_t BasicSound::m_beep_pos;
std::atomic<bool> BasicSound::m_tsf_failed{false};

// Audio-thread state of the two refills.
static int16_t mono_buf[SOUND_BUFLEN / 2];
static int32_t beep_phase;

namespace {
// Holds the audio device's lock, under which the audio callback runs.
struct AudioLock {
  AudioLock() { audio.lock(); }
  ~AudioLock() { audio.unlock(); }
};

// A time stamp that is never 0, which means "none".
uint32_t stamp(uint32_t t) {
  return t ? t : 1;
}

// Whether time t (not 0) has come. The signed difference keeps working
// across the wrap of the clock for waits of up to 2^31 - 1 ms.
bool due(uint32_t t, uint32_t now) {
  return t && (int32_t)(now - t) >= 0;
}

uint32_t ticks_to_ms(int32_t ticks, uint16_t bpm, int32_t bticks) {
  if (ticks <= 0 || bpm == 0 || bticks <= 0)
    return 0;
  return (uint32_t)((int64_t)ticks * 60000 / bpm / bticks);
}
}  // namespace

void BasicSound::begin() {
  // The audio device may already be running; it reads this state.
  audio.lock();
  sts_mixer_init(&m_mixer, SOUND_RATE, STS_MIXER_FORMAT_S16);
  m_font_name = "1mgm.sf2";
  for (int ch = 0; ch < MML_CHANNELS; ch++) {
    mml_init(&m_mml[ch], mmlCallback, ch);
    m_mml_opt[ch] = {4, 8, 480};
    m_off_time[ch] = 0;
    m_finished[ch] = 0;
    m_ch_abort[ch] = false;
    defaults(ch);
  }
  m_beep_period = 0;
  m_beep_vol = 0;
  free(m_beep_env);
  m_beep_env = nullptr;
  m_beep_pos = 0;

  for (sts_mixer_stream_t *st : {&m_tsf_stream, &m_beep_stream}) {
    st->user = &sound;
    st->sample.length = SOUND_BUFLEN;
    st->sample.frequency = SOUND_RATE;
    st->sample.format = STS_MIXER_FORMAT_S16;
  }
  m_tsf_stream.sample.data = m_tsf_buf;
  m_tsf_stream.refill = refill_stream_tsf;
  m_beep_stream.sample.data = m_beep_buf;
  m_beep_stream.refill = refill_stream_beep;
  audio.unlock();
}

void BasicSound::defaults(int ch) {
  m_off_time[ch] = 0;
  m_ch_inst[ch] = 3 * ch;
  m_next_event[ch] = 0;
  m_bpm[ch] = 120;
  m_velocity[ch] = 15;
}

int BasicSound::tsfile_read(void *data, void *ptr, unsigned int size) {
  return (int)fread(ptr, 1, size, (FILE *)data);
}

int BasicSound::tsfile_tell(void *data) {
  return (int)ftell((FILE *)data);
}

int BasicSound::tsfile_skip(void *data, unsigned int count) {
  return fseek((FILE *)data, count, SEEK_CUR) == 0;
}

int BasicSound::tsfile_seek(void *data, unsigned int pos) {
  return fseek((FILE *)data, pos, SEEK_SET) == 0;
}

int BasicSound::tsfile_close(void *data) {
  if ((FILE *)data == m_sf2_file)
    m_sf2_file = nullptr;
  return fclose((FILE *)data) == 0;
}

int BasicSound::tsfile_size(void *data) {
  FILE *f = (FILE *)data;
  long here = ftell(f);
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, here, SEEK_SET);
  return size > 0x7fffffff ? 0x7fffffff : (int)size;
}

void BasicSound::setFontName(const char *name) {
  m_font_name = name;
}

void BasicSound::loadFont() {
  std::string path = m_font_name;
  const char *root = getenv("QUORVEL_ROOT");
  if (root && m_font_name.compare(0, 1, "/") != 0)
    path = std::string(root) + "/" + m_font_name;

  m_sf2_file = fopen(path.c_str(), "rb");
  if (!m_sf2_file)
    return;
  m_sf2 = {m_sf2_file, tsfile_read, tsfile_tell, tsfile_skip, tsfile_seek, tsfile_close,
           tsfile_size};
  // Loading takes a while, so it happens outside the audio lock; the new
  // synthesizer is swapped in under it.
  synth *loaded = synth_load(&m_sf2, SOUND_RATE);
  if (loaded)
    synth_set_gain(loaded, TSF_GAIN_DB);

  synth *old;
  {
    AudioLock lock;
    old = m_tsf;
    m_tsf = loaded;
    m_tsf_failed = false;
    SDLAudio::m_block_size = 512;
    memset(m_tsf_buf, 0, sizeof(m_tsf_buf));
    sts_mixer_play_stream(&m_mixer, &m_tsf_stream, 1.0f);
  }
  synth_close(old);
}

// Takes the synthesizer away from the audio thread, then frees it.
void BasicSound::dropSynth() {
  synth *old;
  {
    AudioLock lock;
    sts_mixer_stop_stream(&m_mixer, &m_tsf_stream);
    old = m_tsf;
    m_tsf = nullptr;
    m_tsf_failed = false;
  }
  synth_close(old);
}

void BasicSound::unloadFont() {
  if (m_tsf)
    dropSynth();
}

// Drops a synthesizer that ran out of memory and raises error 39; returns
// whether a usable synthesizer remains.
bool BasicSound::checkSynth() {
  if (m_tsf && (m_tsf_failed || synth_out_of_memory(m_tsf))) {
    dropSynth();
    err = ERR_OOM;
  }
  return m_tsf != nullptr;
}

void BasicSound::releaseHeld(int ch) {
  if (m_off_time[ch] && m_tsf) {
    AudioLock lock;
    synth_note_off(m_tsf, m_off_inst[ch], m_off_key[ch]);
  }
  m_off_time[ch] = 0;
}

void BasicSound::playMml(int ch, const char *text) {
  if (ch < 0 || ch >= MML_CHANNELS)
    return;
  if (!m_tsf)
    loadFont();
  // A note still held from the previous text would otherwise sound on.
  releaseHeld(ch);
  mml_setup(&m_mml[ch], &m_mml_opt[ch], text);
  defaults(ch);
  m_ch_abort[ch] = false;
  m_next_event[ch] = stamp(now());
}

void BasicSound::stopMml(int ch) {
  if (ch < 0 || ch >= MML_CHANNELS)
    return;
  m_next_event[ch] = 0;
  // The parser lets go of the caller's text; a later step finds its end.
  mml_setup(&m_mml[ch], &m_mml_opt[ch], "");
}

bool BasicSound::isPlaying(int ch) {
  if (ch < 0) {
    for (int i = 0; i < MML_CHANNELS; i++)
      if (m_next_event[i])
        return true;
    return false;
  }
  return ch < MML_CHANNELS && m_next_event[ch] != 0;
}

void BasicSound::noteOn(int ch, int preset, int key, float velocity, uint32_t ms) {
  if (ch < 0 || ch >= MML_CHANNELS || !m_tsf)
    return;
  releaseHeld(ch);
  m_off_time[ch] = m_next_event[ch] = stamp(now() + ms);
  m_off_inst[ch] = preset;
  m_off_key[ch] = key;
  {
    AudioLock lock;
    synth_note_on(m_tsf, preset, key, velocity);
  }
  checkSynth();
}

void BasicSound::mmlCallback(MML_INFO *p, intptr_t extobj) {
  int ch = (int)extobj;
  if (ch < 0 || ch >= MML_CHANNELS)
    return;
  uint32_t t = stamp(now());
  m_next_event[ch] = t;
  int32_t bticks = m_mml[ch].bticks;
  switch (p->type) {
  case MML_TYPE_NOTE:
    noteOn(ch, m_ch_inst[ch], p->args.note.number, m_velocity[ch] / 15.0f,
           ticks_to_ms(p->args.note.ticks, m_bpm[ch], bticks));
    break;
  case MML_TYPE_REST:
    m_next_event[ch] = stamp(t + ticks_to_ms(p->args.rest.ticks, m_bpm[ch], bticks));
    break;
  case MML_TYPE_TEMPO:
    m_bpm[ch] = (uint16_t)p->args.tempo.value;
    // A tempo of 0 gives no note a length: the channel ends as at an error.
    if (m_bpm[ch] == 0)
      m_ch_abort[ch] = true;
    break;
  case MML_TYPE_USER_EVENT: {
    const char *name = p->args.user_event.name;
    if (!strcmp(name, "ADSR")) {
      // The envelope is read for its syntax only; notes keep the preset's own.
      char *s = p->args.user_event.args;
      for (int i = 0; i < 4 && *s; i++)
        strtol(s, &s, 10);
    } else if (name[0] >= '0' && name[0] <= '9') {
      // The leading number, kept to its low 8 bits like the member.
      uint8_t inst = 0;
      for (const char *d = name; *d >= '0' && *d <= '9'; d++)
        inst = (uint8_t)(inst * 10 + (*d - '0'));
      m_ch_inst[ch] = inst;
    }
    break;
  }
  default:
    // Length, octave and volume are kept by the parser or have no effect.
    break;
  }
}

void BasicSound::endChannel(int ch) {
  m_next_event[ch] = 0;
  m_finished[ch] = 1;
  m_ch_abort[ch] = false;
  mml_setup(&m_mml[ch], &m_mml_opt[ch], "");
}

void BasicSound::pumpEvents() {
  checkSynth();
  for (int ch = 0; ch < MML_CHANNELS; ch++) {
    m_finished[ch] = 0;
    if (due(m_next_event[ch], now())) {
      int r = mml_fetch(&m_mml[ch]);
      if (r || m_ch_abort[ch])
        endChannel(ch);
    }
    if (due(m_off_time[ch], now()))
      releaseHeld(ch);
  }

  if (m_beep_env) {
    bool ended;
    {
      AudioLock lock;
      if (m_beep_env[m_beep_pos])
        m_beep_pos++;
      ended = !m_beep_env[m_beep_pos];
    }
    if (ended)
      noBeep();
  }
}

void BasicSound::beep(int period, int volume, const uint8_t *env, size_t env_len) {
  if (period <= 0 || volume <= 0) {
    noBeep();
    return;
  }
  uint8_t *copy = nullptr;
  if (env) {
    // The position is 16-bit, so longer envelopes are cut at 65535 levels.
    size_t n = 0;
    while (n < env_len && n < 65535 && env[n])
      n++;
    copy = (uint8_t *)malloc(n + 1);
    if (!copy) {
      err = ERR_OOM;
      return;
    }
    memcpy(copy, env, n);
    copy[n] = 0;
  }
  uint8_t *old;
  {
    AudioLock lock;
    old = m_beep_env;
    m_beep_env = copy;
    m_beep_pos = 0;
    m_beep_vol = (uint8_t)(volume > 255 ? 255 : volume);
    if (!m_beep_period) {
      beep_phase = 0;  // a new beep starts with a whole cycle
      sts_mixer_play_stream(&m_mixer, &m_beep_stream, 1.0f);
    }
    m_beep_period = (uint16_t)(period > 65535 ? 65535 : period);
  }
  free(old);
}

void BasicSound::noBeep() {
  uint8_t *old;
  {
    AudioLock lock;
    sts_mixer_stop_stream(&m_mixer, &m_beep_stream);
    old = m_beep_env;
    m_beep_env = nullptr;
    m_beep_period = 0;
  }
  free(old);
}

int BasicSound::instCount() {
  if (!m_tsf)
    loadFont();
  if (!checkSynth())
    return 0;
  return synth_preset_count(m_tsf);
}

std::string BasicSound::instName(int n) {
  if (!m_tsf)
    loadFont();
  if (!checkSynth() || n < 0 || n >= synth_preset_count(m_tsf))
    return "";
  return synth_preset_name(m_tsf, n);
}

void BasicSound::render() {
  // The device opens before the engine starts: until then it plays silence.
  if (m_mixer.frequency == 0) {
    memset(SDLAudio::m_curr_buf, 0, sizeof(int16_t) * 2 * SDLAudio::m_block_size);
    SDLAudio::m_curr_buf_pos = SDLAudio::m_block_size;
    return;
  }
  if (SDLAudio::m_curr_buf_pos == 0) {
    sts_mixer_mix_audio(&m_mixer, SDLAudio::m_curr_buf, SDLAudio::m_block_size);
    SDLAudio::m_curr_buf_pos = SDLAudio::m_block_size;
  }
}

void refill_stream_tsf(sts_mixer_stream_t *stream) {
  int16_t *out = (int16_t *)stream->sample.data;
  synth *s = BasicSound::m_tsf;
  if (!s || BasicSound::m_tsf_failed) {
    memset(out, 0, sizeof(int16_t) * SOUND_BUFLEN);
    return;
  }
  synth_render_mono(s, mono_buf, SOUND_BUFLEN / 2);
  if (synth_out_of_memory(s)) {
    // Freeing the synthesizer is left to the interpreter thread.
    BasicSound::m_tsf_failed = true;
    memset(out, 0, sizeof(int16_t) * SOUND_BUFLEN);
    return;
  }
  for (int i = 0; i < SOUND_BUFLEN / 2; i++) {
    float x = mono_buf[i] * TSF_OUTPUT_GAIN;
    int16_t v = x >= 32767.0f ? 32767 : x <= -32768.0f ? -32768 : (int16_t)x;
    out[2 * i] = out[2 * i + 1] = v;
  }
}

void refill_stream_beep(sts_mixer_stream_t *stream) {
  int16_t *out = (int16_t *)stream->sample.data;
  int cycle = 3 * BasicSound::m_beep_period;
  if (!cycle) {
    memset(out, 0, sizeof(int16_t) * SOUND_BUFLEN);
    return;
  }
  int amp;
  if (BasicSound::m_beep_env) {
    int level = BasicSound::m_beep_env[BasicSound::m_beep_pos] * BasicSound::m_beep_vol;
    amp = level * BEEP_LEVEL_STEP;
    if (amp > 32767)
      amp = 32767;
  } else {
    amp = BasicSound::m_beep_vol * BEEP_VOLUME_STEP;
    if (amp > 32767)
      amp = 32767;
  }
  if (beep_phase >= cycle)
    beep_phase = 0;
  for (int i = 0; i < SOUND_BUFLEN / 2; i++) {
    int16_t v = (int16_t)(beep_phase < cycle / 2 ? -amp : amp);
    out[2 * i] = out[2 * i + 1] = v;
    if (++beep_phase >= cycle)
      beep_phase = 0;
  }
}
