; Keeps rendering on: a name table full of patterned tiles, eight sprites
; that move every frame, and a scroll that changes with the frame count.
; Used by the benchmark and by the save-state test.
.include "common.inc"

FRAME = $0310

  ines 1, 1, 0, 1

.segment "CODE"
reset:
  init_cpu
  ppu_addr $3F00            ; palette: 32 entries of different colours
  ldx #0
palette:
  txa
  clc
  adc #$11
  and #$3F
  sta $2007
  inx
  cpx #32
  bne palette
  ppu_addr $2000            ; two name tables of tiles 0, 1, 2, ...
  ldy #8
  ldx #0
nametable:
  stx $2007
  inx
  bne nametable
  dey
  bne nametable
  ldx #0                    ; sprites: y, tile, attributes, x
sprites:
  txa
  sta $0200,x
  sta $0201,x
  and #3
  sta $0202,x
  txa
  asl a
  sta $0203,x
  inx
  inx
  inx
  inx
  bne sprites
  lda #0
  sta FRAME
  lda #$88                  ; NMI on, sprites from $1000
  sta $2000
  lda #$1E                  ; background and sprites on, no left clip
  sta $2001
  finish

nmi:
  pha
  inc FRAME
  lda #0
  sta $2003
  lda #2
  sta $4014
  inc $0203                 ; sprite 0 moves right
  lda FRAME
  sta $2005
  sta $2005
  pla
  rti

irq:
  rti

; Tiles with all four colours in stripes, so every pixel is drawn.
.segment "CHARS"
  .repeat 512, tile
    .byte $55, $AA, $0F, $F0, $33, $CC, tile & $FF, $FF
    .byte $0F, $F0, $55, $AA, $FF, tile & $FF, $CC, $33
  .endrepeat

  vectors nmi, reset, irq
