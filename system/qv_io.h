// The hardware I/O group of the C interface: pins, I2C and SPI.  This host
// has none of them: the pin and I2C calls fail with error 37 ("Not
// supported"), the SPI calls succeed and do nothing.
#pragma once
#include <cstdint>

// The functions that native code reaches have C linkage.
#include "sys/include/qv_io.h"
// Bus and device selection is not offered to native code.
int qv_i2c_select_bus(int bus);
int qv_spi_select_device(int dev);
// Start-up of the hardware I/O; nothing to do on this host.
void basic_init_io();
