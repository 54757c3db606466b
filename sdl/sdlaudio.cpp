/*
 * Opening the device resets the playback position, then SDL's thread pulls samples through the
 * callback, which calls BasicSound::render at the start of each block and copies the block out.
 * Buffer and position are static, so they serve one open device at a time. Holding the device lock
 * keeps the callback from running.
 */
#include "sdlaudio.h"
#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include "sound/sound.h"

SDLAudio audio;

int16_t SDLAudio::m_sound_buf[2048];
int16_t *SDLAudio::m_curr_buf = SDLAudio::m_sound_buf + 1024;
uint32_t SDLAudio::m_curr_buf_pos;
uint32_t SDLAudio::m_block_size = 512;
int32_t SDLAudio::m_pos;

static bool contains_nocase(const char *text, const char *word) {
  size_t n = strlen(word);
  for (; *text; text++)
    if (strncasecmp(text, word, n) == 0)
      return true;
  return false;
}

// On ALSA, SDL's default device is often not the one with speakers: prefer
// HDMI, then a codec, then an analog output, else the first device.
static std::string pick_alsa_device() {
  static const char *const preferred[] = {"HDMI", "codec", "analog"};
  int count = SDL_GetNumAudioDevices(0);
  // Words form the outer loop, so an earlier word beats a lower device number: with "Analog" at 0
  // and "HDMI" at 1, device 1 is chosen.
  for (const char *word : preferred) {
    for (int i = 0; i < count; i++) {
      const char *name = SDL_GetAudioDeviceName(i, 0);
      if (!name)
        continue;
      printf("outdev %d %s\n", i, name);
      if (contains_nocase(name, word)) {
        printf("matches %s\n", name);
        return name;
      }
    }
  }
  printf("no match, using first device\n");
  const char *first = count > 0 ? SDL_GetAudioDeviceName(0, 0) : nullptr;
  return first ? first : "";
}

void SDLAudio::end() {
  if (m_dev) {
    SDL_CloseAudioDevice(m_dev);
    m_dev = 0;
  }
}

void SDLAudio::init(int rate, const char *device_setting) {
  // An earlier device is closed before the position is reset, as its callback would still be using
  // it.
  end();
  m_curr_buf_pos = 0;
  m_curr_buf = m_sound_buf + 1024;
  m_block_size = 512;
  m_pos = 0;

  m_name.clear();
  if (!device_setting || !strcmp(device_setting, "default")) {
    const char *driver = SDL_GetCurrentAudioDriver();
    if (driver && strstr(driver, "alsa"))
      m_name = pick_alsa_device();
  } else {
    m_name = device_setting;
  }
  const char *name = m_name.empty() ? nullptr : m_name.c_str();
  printf("chosen audio device: %s\n", name ? name : "default");

  SDL_AudioSpec want, have;
  memset(&want, 0, sizeof(want));
  want.freq = rate;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 1024;
  want.callback = fillAudioBuffer;
  // With no allowed changes SDL converts for the hardware itself, so the callback can rely on
  // 16-bit stereo.
  m_dev = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
  if (!m_dev) {
    fprintf(stderr, "Couldn't open audio device %s: %s", name ? name : "default",
            SDL_GetError());
    return;
  }
  if (!name)
    m_name = "default";
  SDL_PauseAudioDevice(m_dev, 0);
}

void SDLAudio::lock() {
  if (m_dev)
    SDL_LockAudioDevice(m_dev);
}

void SDLAudio::unlock() {
  if (m_dev)
    SDL_UnlockAudioDevice(m_dev);
}

void SDLAudio::fillAudioBuffer(void *, uint8_t *stream, int bytes) {
  int16_t *out = (int16_t *)stream;
  int n = bytes / 2;
  int32_t block = 2 * (int32_t)m_block_size;
  for (int i = 0; i < n; i++) {
    // Counts values, not frames: a block is 2 * 512 = 1024 values. From m_pos 0, a request for
    // 1024 frames renders at i = 0 and i = 1024; one that ends inside a block leaves the rest for
    // the next call.
    int32_t index = (m_pos + i) % block;
    if (index == 0) {
      m_curr_buf_pos = 0;
      BasicSound::render();
    }
    out[i] = m_curr_buf[index];
  }
  m_pos = (m_pos + n) % block;
}
