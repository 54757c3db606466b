; NROM-128: the 16 KB program bank at both halves, pattern data, name-table
; mirroring (MIRROR = the low bits of header byte 6) and controller reads.
; Results:
;   0, 1   the bytes at $8000 and $C000 (both $5A)
;   2      pattern byte $0000 (the filler $C3)
;   3-6    name tables $2000, $2400, $2800, $2C00 after writing $11, $22, $33, $44 to them
;   7      the byte at $3123 after writing $77 to $2123 (name-table mirror above $3000)
;   8-16   nine reads of $4016 after strobing 1 then 0
;   17-24  eight reads of $4017
;   25-27  three reads of $4016 while the strobe stays 1
.include "common.inc"

  ines 1, 1, 0, MIRROR

.segment "CODE"
signature:
  .byte $5A
reset:
  init_cpu
  lda $8000
  sta RESULTS+0
  lda $C000
  sta RESULTS+1
  ppu_peek $0000
  sta RESULTS+2

  ppu_poke $2000, $11
  ppu_poke $2400, $22
  ppu_poke $2800, $33
  ppu_poke $2C00, $44
  ppu_peek $2000
  sta RESULTS+3
  ppu_peek $2400
  sta RESULTS+4
  ppu_peek $2800
  sta RESULTS+5
  ppu_peek $2C00
  sta RESULTS+6
  ppu_poke $2123, $77
  ppu_peek $3123
  sta RESULTS+7

  lda #1
  sta $4016
  lda #0
  sta $4016
  ldx #0
pad1:
  lda $4016
  sta RESULTS+8,x
  inx
  cpx #9
  bne pad1
  ldx #0
pad2:
  lda $4017
  sta RESULTS+17,x
  inx
  cpx #8
  bne pad2
  lda #1
  sta $4016
  ldx #0
strobed:
  lda $4016
  sta RESULTS+25,x
  inx
  cpx #3
  bne strobed
  lda #0
  sta $4016
  finish

nmi:
irq:
  rti

  vectors nmi, reset, irq
