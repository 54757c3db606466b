/* Hardware I/O for native code: pins, I2C and SPI. A host without them
 * fails the pin and I2C calls with error 37 ("Not supported") and returns
 * -1; the SPI calls then succeed and do nothing. */
#ifndef QV_IO_H
#define QV_IO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int qv_gpio_set_pin(int port, int pin, int value);
int qv_gpio_get_pin(int port, int pin);
int qv_gpio_set_pin_mode(int port, int pin, int mode);
int qv_i2c_write(uint8_t addr, const char *data, int len);
int qv_i2c_read(uint8_t addr, char *data, int len);
int qv_spi_write(const char *data, int len);
/* Sends len bytes of data and receives len bytes into rx. */
int qv_spi_transfer(const char *data, char *rx, int len);
void qv_spi_set_bit_order(int bit_order);
int qv_spi_set_freq(int freq);
int qv_spi_set_mode(int mode);

#ifdef __cplusplus
}
#endif

#endif
