// The audio output device: opens SDL's audio device and feeds it, on SDL's
// audio thread, from the sound engine's mixer in blocks of 512 frames.
#pragma once
#include <cstdint>
#include <string>

class SDLAudio {
public:
  // device_setting is the audio_device setting: "default" or a device name.
  void init(int rate, const char *device_setting = "default");
  void begin() {}
  // Closes the device; the engine then runs without output.
  void end();
  // The lock under which the device callback runs; no effect without a device.
  void lock();
  void unlock();
  bool isOpen() const { return m_dev != 0; }
  // Name of the device in use, "default" for SDL's own choice.
  const std::string &deviceName() const { return m_name; }

  static void fillAudioBuffer(void *user, uint8_t *stream, int bytes);

  uint32_t m_dev = 0;
  std::string m_name;

  static int16_t m_sound_buf[2048];  // 4096 bytes; the block is its second half
  static int16_t *m_curr_buf;        // 512 stereo frames, left and right interleaved
  static uint32_t m_curr_buf_pos;    // 0 asks the engine for a new block
  static uint32_t m_block_size;      // frames per block
  static int32_t m_pos;              // the callback's value position within the block
};

extern SDLAudio audio;
