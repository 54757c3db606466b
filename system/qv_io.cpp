// Hardware I/O on a host without pins or buses.  The failing calls set err
// themselves, so that native code sees the reason as well as the -1.
#include "system/qv_io.h"
#include "error.h"

static int not_supported() {
  err = ERR_NOT_SUPPORTED;
  return -1;
}

int qv_gpio_set_pin(int, int, int) { return not_supported(); }
int qv_gpio_get_pin(int, int) { return not_supported(); }
int qv_gpio_set_pin_mode(int, int, int) { return not_supported(); }
int qv_i2c_write(uint8_t, const char *, int) { return not_supported(); }
int qv_i2c_read(uint8_t, char *, int) { return not_supported(); }
int qv_spi_write(const char *, int) { return 0; }
int qv_spi_transfer(const char *, char *, int) { return 0; }
void qv_spi_set_bit_order(int) {}
int qv_spi_set_freq(int) { return 0; }
int qv_spi_set_mode(int) { return 0; }
int qv_i2c_select_bus(int) { return 0; }
int qv_spi_select_device(int) { return 0; }
void basic_init_io() {}
