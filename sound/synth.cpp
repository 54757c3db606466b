#include "synth.h"
#include <fluidsynth.h>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct preset_header {
  char name[21];
  int program;
  int bank;
  fluid_preset_t *preset;  // null when FluidSynth did not keep this preset
};

// A sounding note, so that note off can find its voices by preset and key.
struct held_note {
  unsigned int id;
  int preset;
  int key;
};

const int MAX_HELD = 64;
const int RENDER_CHUNK = 256;
// An SF2 preset header record: name[20], preset, bank, bag index (u16 each),
// library, genre, morphology (u32 each).
const unsigned int PHDR_SIZE = 38;

// FluidSynth reports allocation failures only through its log. Each thread
// counts them, so an operation can tell whether it failed that way.
thread_local unsigned int oom_reports = 0;

void log_hook(int level, const char *message, void *) {
  if (!message)
    return;
  for (const char *p = message; *p; p++) {
    if (strncasecmp(p, "out of memory", 13) == 0) {
      oom_reports++;
      return;
    }
  }
  // Everything else stays quiet: a broken SoundFont fails without output.
}

void install_log_hook() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; level++)
      fluid_set_log_function(level, log_hook, nullptr);
  });
}

}  // namespace

struct synth {
  fluid_settings_t *settings = nullptr;
  fluid_synth_t *fs = nullptr;
  std::vector<preset_header> presets;
  held_note held[MAX_HELD];
  int held_count = 0;
  unsigned int next_id = 1;
  std::atomic<bool> oom{false};
};

namespace {

// Watches one operation for out-of-memory reports.
struct oom_watch {
  synth *s;
  unsigned int before;
  explicit oom_watch(synth *s) : s(s), before(oom_reports) {}
  ~oom_watch() {
    if (oom_reports != before)
      s->oom = true;
  }
};

bool read_exact(synth_stream *st, void *buf, unsigned int n) {
  return st->read(st->data, buf, n) == (int)n;
}

unsigned int le32(const unsigned char *p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | ((unsigned int)p[3] << 24);
}

unsigned int le16(const unsigned char *p) {
  return p[0] | (p[1] << 8);
}

// Reads the preset headers of the pdta list in file order. Every size is
// checked against the file, so a truncated or random file just fails.
bool read_preset_headers(synth_stream *st, std::vector<preset_header> &out) {
  int sz = st->size(st->data);
  if (sz < 12 || !st->seek(st->data, 0))
    return false;
  unsigned long long fsize = (unsigned int)sz;
  unsigned char head[12];
  if (!read_exact(st, head, 12) || memcmp(head, "RIFF", 4) || memcmp(head + 8, "sfbk", 4))
    return false;
  unsigned long long end = 8ull + le32(head + 4);
  if (end > fsize)
    end = fsize;
  unsigned long long pos = 12;
  while (pos + 12 <= end) {
    unsigned char ch[12];
    if (!st->seek(st->data, (unsigned int)pos) || !read_exact(st, ch, 12))
      return false;
    unsigned long long len = le32(ch + 4);
    if (!memcmp(ch, "LIST", 4) && len >= 4 && !memcmp(ch + 8, "pdta", 4)) {
      unsigned long long sub = pos + 12, sub_end = pos + 8 + len;
      if (sub_end > end)
        return false;
      while (sub + 8 <= sub_end) {
        unsigned char sh[8];
        if (!st->seek(st->data, (unsigned int)sub) || !read_exact(st, sh, 8))
          return false;
        unsigned long long slen = le32(sh + 4);
        if (sub + 8 + slen > sub_end)
          return false;
        if (!memcmp(sh, "phdr", 4)) {
          // The last record only ends the list.
          if (slen % PHDR_SIZE || slen < 2 * PHDR_SIZE)
            return false;
          unsigned int count = (unsigned int)(slen / PHDR_SIZE) - 1;
          out.clear();
          out.reserve(count);
          for (unsigned int i = 0; i < count; i++) {
            unsigned char rec[PHDR_SIZE];
            if (!read_exact(st, rec, PHDR_SIZE))
              return false;
            preset_header h;
            memcpy(h.name, rec, 20);
            h.name[20] = 0;
            h.program = le16(rec + 20);
            h.bank = le16(rec + 22);
            h.preset = nullptr;
            out.push_back(h);
          }
          return true;
        }
        sub += 8 + slen + (slen & 1);
      }
      return false;
    }
    pos += 8 + len + (len & 1);
  }
  return false;
}

// FluidSynth's loaders open files by name. The stream being loaded stands
// behind one fixed name, and only while synth_load runs; the handle the
// loader gets back is the stream itself. No file can have that name (its
// parent is not a directory), so FluidSynth's own file loaders never find one.
const char STREAM_NAME[] = "/dev/null/qv-stream.sf2";
thread_local synth_stream *loading = nullptr;

void *fl_open(const char *filename) {
  if (!loading || strcmp(filename, STREAM_NAME) != 0)
    return nullptr;
  return loading->seek(loading->data, 0) ? loading : nullptr;
}

int fl_read(void *buf, fluid_long_long_t count, void *handle) {
  synth_stream *st = (synth_stream *)handle;
  if (count < 0 || count > 0x7fffffff)
    return FLUID_FAILED;
  return read_exact(st, buf, (unsigned int)count) ? FLUID_OK : FLUID_FAILED;
}

int fl_seek(void *handle, fluid_long_long_t offset, int origin) {
  synth_stream *st = (synth_stream *)handle;
  long long size = st->size(st->data);
  long long target;
  if (origin == SEEK_SET)
    target = offset;
  else if (origin == SEEK_CUR)
    target = st->tell(st->data) + offset;
  else if (origin == SEEK_END)
    target = size + offset;
  else
    return FLUID_FAILED;
  if (target < 0 || target > size)
    return FLUID_FAILED;
  long long here = st->tell(st->data);
  bool ok = target >= here ? st->skip(st->data, (unsigned int)(target - here))
                           : st->seek(st->data, (unsigned int)target);
  return ok ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t fl_tell(void *handle) {
  synth_stream *st = (synth_stream *)handle;
  return st->tell(st->data);
}

int fl_close(void *) {
  return FLUID_OK;  // synth_load closes the stream once loading is over
}

void destroy(synth *s) {
  if (s->fs)
    delete_fluid_synth(s->fs);
  if (s->settings)
    delete_fluid_settings(s->settings);
  delete s;
}

synth *load(synth_stream *st, int sample_rate) {
  synth *s = new (std::nothrow) synth;
  if (!s)
    return nullptr;
  if (!read_preset_headers(st, s->presets)) {
    destroy(s);
    return nullptr;
  }
  s->settings = new_fluid_settings();
  if (!s->settings) {
    destroy(s);
    return nullptr;
  }
  fluid_settings_setnum(s->settings, "synth.sample-rate", sample_rate);
  fluid_settings_setint(s->settings, "synth.audio-channels", 1);
  fluid_settings_setint(s->settings, "synth.reverb.active", 0);
  fluid_settings_setint(s->settings, "synth.chorus.active", 0);
  fluid_settings_setint(s->settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(s->settings, "synth.lock-memory", 0);
  fluid_settings_setint(s->settings, "synth.dynamic-sample-loading", 0);
  fluid_settings_setint(s->settings, "synth.cpu-cores", 1);
  s->fs = new_fluid_synth(s->settings);
  if (!s->fs) {
    destroy(s);
    return nullptr;
  }
  // Linear interpolation is plenty for a home computer's voices and keeps
  // rendering well ahead of real time.
  fluid_synth_set_interp_method(s->fs, -1, FLUID_INTERP_LINEAR);
  fluid_sfloader_t *loader = new_fluid_defsfloader(s->settings);
  if (!loader) {
    destroy(s);
    return nullptr;
  }
  fluid_sfloader_set_callbacks(loader, fl_open, fl_read, fl_seek, fl_tell, fl_close);
  fluid_synth_add_sfloader(s->fs, loader);  // the synth owns it from here

  loading = st;
  int id = fluid_synth_sfload(s->fs, STREAM_NAME, 0);
  loading = nullptr;
  fluid_sfont_t *sfont = id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(s->fs, id);
  if (!sfont) {
    destroy(s);
    return nullptr;
  }
  for (preset_header &h : s->presets)
    h.preset = fluid_sfont_get_preset(sfont, h.bank, h.program);
  return s;
}

}  // namespace

synth *synth_load(synth_stream *stream, int sample_rate) {
  install_log_hook();
  synth *s = load(stream, sample_rate);
  stream->close(stream->data);
  return s;
}

void synth_close(synth *s) {
  if (s)
    destroy(s);
}

void synth_set_gain(synth *s, float db) {
  fluid_synth_set_gain(s->fs, powf(10.0f, db / 20.0f));
}

int synth_preset_count(synth *s) {
  return (int)s->presets.size();
}

const char *synth_preset_name(synth *s, int preset) {
  if (preset < 0 || preset >= (int)s->presets.size())
    return "";
  return s->presets[preset].name;
}

void synth_note_on(synth *s, int preset, int key, float velocity) {
  if (preset < 0 || preset >= (int)s->presets.size() || !s->presets[preset].preset)
    return;
  if (key < 0 || key > 127)
    return;
  if (!(velocity > 0.0f))  // also NaN
    return;
  int vel = velocity >= 1.0f ? 127 : (int)lrintf(velocity * 127.0f);
  if (vel <= 0)
    return;
  oom_watch watch(s);
  if (s->held_count == MAX_HELD) {
    // Never expected with three channels; release the oldest note to make room.
    fluid_synth_stop(s->fs, s->held[0].id);
    memmove(s->held, s->held + 1, sizeof(held_note) * (MAX_HELD - 1));
    s->held_count--;
  }
  unsigned int id = s->next_id++;
  if (fluid_synth_start(s->fs, id, s->presets[preset].preset, 0, 0, key, vel) == FLUID_OK)
    s->held[s->held_count++] = {id, preset, key};
}

void synth_note_off(synth *s, int preset, int key) {
  int kept = 0;
  for (int i = 0; i < s->held_count; i++) {
    if (s->held[i].preset == preset && s->held[i].key == key)
      fluid_synth_stop(s->fs, s->held[i].id);
    else
      s->held[kept++] = s->held[i];
  }
  s->held_count = kept;
}

void synth_render_mono(synth *s, int16_t *out, int n) {
  oom_watch watch(s);
  float left[RENDER_CHUNK], right[RENDER_CHUNK];
  while (n > 0) {
    int k = n < RENDER_CHUNK ? n : RENDER_CHUNK;
    if (fluid_synth_write_float(s->fs, k, left, 0, 1, right, 0, 1) != FLUID_OK) {
      memset(out, 0, sizeof(int16_t) * n);
      return;
    }
    for (int i = 0; i < k; i++) {
      // A centred voice feeds both sides equally; their sum is the mono signal.
      float x = (left[i] + right[i]) * 32768.0f;
      out[i] = x >= 32767.0f ? 32767 : x <= -32768.0f ? -32768 : (int16_t)x;
    }
    out += k;
    n -= k;
  }
}

bool synth_out_of_memory(synth *s) {
  return s->oom;
}
