; MMC1 with eight program and eight 4 KB pattern banks. The tests run from
; RAM, because the 32 KB modes also replace the bank at $C000. Results:
;   0, 1   $8000 and $C000 at power-on (0 and 7)
;   2      after the five writes 1, 0, 0, 0, 0 to $E000: $8000 = 1
;   3, 4   two writes, a reset ($80), then 1, 1, 0, 0, 0: $8000 = 3, $C000 = 7
;   5, 6   32 KB mode with program bank 2: $8000 = 2, $C000 = 3
;   7, 8   first bank fixed at $8000, program bank 2 at $C000: 0 and 2
;   9, 10  pattern mode 1, banks 5 and 2: $0000 = 5, $1000 = 2
;   11, 12 pattern mode 0, bank 5 (8 KB bank 2): $0000 = 4, $1000 = 5
;   13     one screen lower: $2000 after writing $22 to $2C00
;   14, 15 one screen upper after writing $33 to $2400: lower $2000 = $22, upper $2800 = $33
;   16     program RAM $6000 after writing $77
.include "common.inc"

  ines 8, 4, 1, 0

.segment "ZEROPAGE"
target: .res 2

.segment "CODE"
  .byte 7
reset:
  init_cpu
  ldx #0
copy:                       ; three pages, more than the code needs
  lda __RAMCODE_LOAD__,x
  sta __RAMCODE_RUN__,x
  lda __RAMCODE_LOAD__+$100,x
  sta __RAMCODE_RUN__+$100,x
  lda __RAMCODE_LOAD__+$200,x
  sta __RAMCODE_RUN__+$200,x
  inx
  bne copy
  jsr tests
  finish

nmi:
irq:
  rti

.import __RAMCODE_LOAD__, __RAMCODE_RUN__

.segment "RAMCODE"
; Writes the five low bits of A, lowest first, to the register at `target`.
serial:
  ldy #0
  ldx #5
serial_bit:
  sta (target),y
  lsr a
  dex
  bne serial_bit
  rts

.macro mmc1 addr, value
  lda #<(addr)
  sta target
  lda #>(addr)
  sta target+1
  lda #value
  jsr serial
.endmacro

tests:
  lda $8000
  sta RESULTS+0
  lda $C000
  sta RESULTS+1
  mmc1 $E000, 1
  lda $8000
  sta RESULTS+2
  lda #1
  sta $E000
  sta $E000
  lda #$80
  sta $8000
  mmc1 $E000, 3
  lda $8000
  sta RESULTS+3
  lda $C000
  sta RESULTS+4

  mmc1 $8000, %00000        ; 32 KB program mode, one screen lower
  mmc1 $E000, 2
  lda $8000
  sta RESULTS+5
  lda $C000
  sta RESULTS+6
  mmc1 $8000, %01000        ; first bank fixed at $8000
  lda $8000
  sta RESULTS+7
  lda $C000
  sta RESULTS+8
  mmc1 $8000, %11100        ; last bank fixed at $C000, 4 KB pattern banks
  mmc1 $E000, 0

  mmc1 $A000, 5
  mmc1 $C000, 2
  ppu_peek $0000
  sta RESULTS+9
  ppu_peek $1000
  sta RESULTS+10
  mmc1 $8000, %01100        ; one 8 KB pattern bank
  ppu_peek $0000
  sta RESULTS+11
  ppu_peek $1000
  sta RESULTS+12

  ppu_poke $2000, $11
  ppu_poke $2C00, $22
  ppu_peek $2000
  sta RESULTS+13
  mmc1 $8000, %01101        ; one screen upper
  ppu_poke $2400, $33
  mmc1 $8000, %01100
  ppu_peek $2000
  sta RESULTS+14
  mmc1 $8000, %01101
  ppu_peek $2800
  sta RESULTS+15

  lda #$77
  sta $6000
  lda $6000
  sta RESULTS+16
  rts

  vectors nmi, reset, irq
