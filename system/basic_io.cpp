// The hardware statements and functions: GPIO pins, the analog input, the
// I2C and SPI buses and the serial port.  Operands are parsed and checked
// as on hardware before the hardware I/O group is called.
#include <cstdio>
#include <cstring>
#include "basic.h"
#include "system/basic_sys.h"
#include "system/qv_io.h"


// GPOUT port, pin, value
void Basic::idwrite() {
  int port, pin;
  double value;
  if (getParam(port, I_COMMA) || getParam(pin, I_COMMA) || getParam(value, TOK_NONE)) return;
  qv_gpio_set_pin(port, pin, value != 0);
}

double Basic::ngpin() {
  int port, pin;
  if (!paren_open(this)) return 0;
  if (getParam(port, I_COMMA) || getParam(pin, 0, 15, I_CLOSEPAR)) return 0;
  return qv_gpio_get_pin(port, pin);
}

void Basic::igpmode() { qv_gpio_set_pin_mode(0, 0, 0); }

double Basic::nana() {
  err = ERR_NOT_SUPPORTED;
  return 0;
}

void Basic::ii2cbus() { err = ERR_NOT_SUPPORTED; }

double Basic::ni2cw() {
  int addr;
  if (!paren_open(this) || getParam(addr, 0, 127, I_COMMA)) return 0;
  BString data = istrexp();
  if (err || !paren_close(this)) return 0;
  return qv_i2c_write((uint8_t)addr, data.c_str(), (int)data.length());
}

// I2CR(addr, out$, len): writes out$ first when it is not empty, then reads
// len bytes.
BString Basic::si2cr() {
  int addr, len;
  if (!paren_open(this) || getParam(addr, 0, 127, I_COMMA)) return BString();
  BString out = istrexp();
  if (err) return BString();
  if (*cur_token != I_COMMA) { E_SYNTAX(I_COMMA); return BString(); }
  cur_token++;
  if (getParam(len, 0, 2147483647, I_CLOSEPAR)) return BString();
  if (out.length() && qv_i2c_write((uint8_t)addr, out.c_str(), (int)out.length()) != 0)
    return BString();
  BString in;
  if (!in.reserve((unsigned)len)) { err = ERR_OOM; return BString(); }
  if (qv_i2c_read((uint8_t)addr, in.wbuffer(), len) != 0) return BString();
  in.setLength((unsigned)len);
  return in;
}

void Basic::ispidev() { err = ERR_NOT_SUPPORTED; }

void Basic::ispiw() {
  BString data = istrexp();
  if (err) return;
  qv_spi_write(data.c_str(), (int)data.length());
}

// SPIRW$(data$): as many bytes back as were sent, from a receive buffer
// that starts zero-filled.
BString Basic::sspirw() {
  if (!paren_open(this)) return BString();
  BString data = istrexp();
  if (err || !paren_close(this)) return BString();
  BString rx;
  if (!rx.reserve(data.length())) { err = ERR_OOM; return BString(); }
  memset(rx.wbuffer(), 0, data.length());
  qv_spi_transfer(data.c_str(), rx.wbuffer(), (int)data.length());
  rx.setLength(data.length());
  return rx;
}

void Basic::ispiconfig() {
  int bit_order, freq, mode;
  if (getParam(bit_order, I_COMMA) || getParam(freq, I_COMMA) || getParam(mode, TOK_NONE))
    return;
  qv_spi_set_bit_order(bit_order);
  qv_spi_set_freq(freq);
  qv_spi_set_mode(mode);
}

// The serial port is the host process's standard output.
void Basic::iswrite() {
  double c;
  if (getParam(c, TOK_NONE)) return;
  putchar((unsigned char)to_int64(c));
  fflush(stdout);
}

void Basic::ismode() {
  int baud, flags = 0;
  if (getParam(baud, 0, 921600, TOK_NONE)) return;
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(flags, 0, 63, TOK_NONE)) return;
  }
}

double Basic::nsread() {
  skip_empty_parens(this);
  return -1;
}

double Basic::nsready() {
  skip_empty_parens(this);
  return 0;
}
