/* Calls one function of each C interface group that native code reaches
 * through the system headers, and reports the layouts of the shared
 * records so that the host can compare them with its own. */
#include <stddef.h>
#include <quorvel.h>

/* Sizes and offsets of the records that native code shares with the
 * system, by number. */
int layout(int which) {
  switch (which) {
  case 0: return sizeof(sts_mixer_t);
  case 1: return offsetof(sts_mixer_t, voices);
  case 2: return sizeof(sts_mixer_voice_t);
  case 3: return sizeof(sts_mixer_stream_t);
  case 4: return sizeof(qv_image_spec);
  case 5: return offsetof(qv_image_spec, scale_x);
  case 6: return offsetof(qv_image_spec, key);
  }
  return -1;
}

int sprite_x_after_move(int x) {
  if (qv_sprite_move(3, x, 9) != 0) return -1;
  return qv_sprite_x(3) * 100 + qv_sprite_y(3);
}

/* The error of a background number out of range reaches BASIC. */
int bg_out_of_range(int n) { return qv_bg_enabled(n); }

int font_out_of_range(int n) { return qv_font(n); }
/* Cells of a text screen mode, as w * 1000 + h; -1 for an index out of
 * range. */
int mode_cells(int index) {
  int w = 0, h = 0;
  if (qv_mode_size(index, &w, &h) != 0) return -1;
  return w * 1000 + h;
}

int mouse_after_warp(int x) {
  qv_mouse_warp(x, x + 2);
  return qv_mouse_abs_x() * 100 + qv_mouse_abs_y();
}

int screen_width(int dummy) { return qv_psize_width(); }

/* The loaders return their error number and leave the interpreter's alone. */
int load_missing_image(int x) {
  qv_image_spec spec = QV_IMAGE_SPEC_DEFAULT;
  if (qv_load_image("/nonexistent/picture.png", 0) != -1) return -2;
  int a = qv_load_image("/nonexistent/picture.png", &spec);
  int b = qv_load_image_to("/nonexistent/picture.png", x, x, 0);
  return a == b && qv_get_error() == 0 ? a : -3;
}

int spi_mode(int mode) { return qv_spi_set_mode(mode); }
int gpio_pin(int pin) { return qv_gpio_get_pin(0, pin); }

/* A sample of 64 silent values plays on a mixer of our own; the engine's
 * mixer is there too. */
static short silence[64];
int mixer_voices(int dummy) {
  sts_mixer_t m;
  sts_mixer_sample_t s = {silence, 64, 22050, STS_MIXER_FORMAT_S16};
  sts_mixer_init(&m, 44100, STS_MIXER_FORMAT_S16);
  int voice = sts_mixer_play_sample(&m, &s, 1.0f, 1.0f, 0.0f);
  int active = sts_mixer_get_active_voices(&m);
  sts_mixer_stop_voice(&m, voice);
  int after = sts_mixer_get_active_voices(&m);
  sts_mixer_shutdown(&m);
  return voice >= 0 && active == 1 && after == 0 && qv_get_mixer() != 0;
}
