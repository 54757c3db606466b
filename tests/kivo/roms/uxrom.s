; UxROM with eight banks: bank switching at $8000, the last bank fixed at
; $C000, and pattern RAM. Results:
;   0, 1   $8000 and $C000 at power-on (0 and 7)
;   2, 3   after writing 9 (bank 9 is bank 1 of eight): 1 and 7
;   4      after writing 5: 5
;   5      pattern RAM $0010 after writing $AB
.include "common.inc"

  ines 8, 0, 2, 0

.segment "CODE"
  .byte 7
reset:
  init_cpu
  lda $8000
  sta RESULTS+0
  lda $C000
  sta RESULTS+1
  lda #9
  sta $8000
  lda $8000
  sta RESULTS+2
  lda $C000
  sta RESULTS+3
  lda #5
  sta $8000
  lda $8000
  sta RESULTS+4
  ppu_poke $0010, $AB
  ppu_peek $0010
  sta RESULTS+5
  finish

nmi:
irq:
  rti

  vectors nmi, reset, irq
