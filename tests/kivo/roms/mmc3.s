; MMC3 with sixteen 8 KB program and thirty-two 1 KB pattern banks, and its
; scanline IRQ. Results:
;   0-3    $8000, $A000, $C000, $E000 at power-on (0, 1, 14, 15)
;   4, 5   R6 = 3 and R7 = 20 (bank 4 of sixteen): $8000 = 3, $A000 = 4
;   6, 7   program mode 1: $8000 = 14, $C000 = 3
;   8-10   pattern mode 0, R0 = 5, R2 = 9: $0000 = 4, $0400 = 5, $1000 = 9
;   11, 12 pattern mode 1: $0000 = 9, $1000 = 4
;   13     R2 = 40 (bank 8 of thirty-two): $0000 = 8
;   14     vertical: $2800 after writing $11 to $2000 ($11)
;   15     horizontal: $2400 after writing $22 to $2000 ($22)
;   16     program RAM $6000 after writing $66
; Then rendering stays on with the IRQ latch at 3 and the counter reloaded in
; every NMI; IRQ_COUNT counts the IRQs, FRAME_IRQS holds the last frame's count.
.include "common.inc"

IRQ_COUNT  = $0310
FRAME_IRQS = $0311

  ines 8, 4, 4, 0

.macro bank reg, value
  lda #reg
  sta $8000
  lda #value
  sta $8001
.endmacro

.segment "CODE"
  .byte 15
reset:
  init_cpu
  lda $8000
  sta RESULTS+0
  lda $A000
  sta RESULTS+1
  lda $C000
  sta RESULTS+2
  lda $E000
  sta RESULTS+3
  bank 6, 3
  bank 7, 20
  lda $8000
  sta RESULTS+4
  lda $A000
  sta RESULTS+5
  lda #$46                  ; program mode 1, select R6
  sta $8000
  lda $8000
  sta RESULTS+6
  lda $C000
  sta RESULTS+7
  bank 0, 5
  bank 2, 9
  ppu_peek $0000
  sta RESULTS+8
  ppu_peek $0400
  sta RESULTS+9
  ppu_peek $1000
  sta RESULTS+10
  lda #$80                  ; pattern mode 1
  sta $8000
  ppu_peek $0000
  sta RESULTS+11
  ppu_peek $1000
  sta RESULTS+12
  bank $82, 40
  ppu_peek $0000
  sta RESULTS+13
  lda #0
  sta $8000

  lda #0
  sta $A000
  ppu_poke $2000, $11
  ppu_peek $2800
  sta RESULTS+14
  lda #1
  sta $A000
  ppu_poke $2000, $22
  ppu_peek $2400
  sta RESULTS+15
  lda #$66
  sta $6000
  lda $6000
  sta RESULTS+16

  lda #0
  sta IRQ_COUNT
  lda #3
  sta $C000                 ; latch
  sta $C001                 ; reload at the next clock
  sta $E001                 ; IRQ on
  lda #$80
  sta $2000                 ; NMI on, both pattern tables at $0000
  lda #$18
  sta $2001                 ; background and sprites on
  cli
  finish

nmi:
  pha
  lda IRQ_COUNT
  sta FRAME_IRQS
  lda #0
  sta IRQ_COUNT
  sta $C001
  pla
  rti

irq:
  pha
  inc IRQ_COUNT
  sta $E000                 ; acknowledge
  sta $E001
  pla
  rti

  vectors nmi, reset, irq
