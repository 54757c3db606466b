// The hardware I/O group of the C interface: pins, I2C and SPI.  This host
// has none of them: the pin and I2C calls fail with error 37 ("Not
// supported"), the SPI calls succeed and do nothing.
#pragma once
#include <cstdint>

int qv_gpio_set_pin(int port, int pin, int value);
int qv_gpio_get_pin(int port, int pin);
int qv_gpio_set_pin_mode(int port, int pin, int mode);
int qv_i2c_write(uint8_t addr, const char *data, int len);
int qv_i2c_read(uint8_t addr, char *data, int len);
int qv_spi_write(const char *data, int len);
int qv_spi_transfer(const char *data, char *rx, int len);
void qv_spi_set_bit_order(int bit_order);
int qv_spi_set_freq(int freq);
int qv_spi_set_mode(int mode);
int qv_i2c_select_bus(int bus);
int qv_spi_select_device(int dev);
// Start-up of the hardware I/O; nothing to do on this host.
void basic_init_io();
