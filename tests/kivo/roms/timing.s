; The vertical-blank NMI and the sprite DMA. After its start the ROM waits in
; a loop with the NMI on. The NMI handler counts NMIs in NMI_COUNT, reads
; 0x2002 twice into STATUS1 and STATUS2 the first time, and in the third
; frame copies page 2 (bytes 0..255) to OAM from OAM address 4.
.include "common.inc"

NMI_COUNT = $0310
STATUS1   = $0311
STATUS2   = $0312

  ines 1, 1, 0, 0

.segment "CODE"
reset:
  init_cpu
  ldx #0
fill:
  txa
  sta $0200,x
  inx
  bne fill
  lda #0
  sta NMI_COUNT
  lda #$80
  sta $2000
  finish

nmi:
  pha
  inc NMI_COUNT
  lda NMI_COUNT
  cmp #1
  bne not_first
  lda $2002
  sta STATUS1
  lda $2002
  sta STATUS2
not_first:
  lda NMI_COUNT
  cmp #3
  bne done
  lda #4
  sta $2003
  lda #2
dma:
  sta $4014
done:
  pla
  rti

irq:
  rti

  vectors nmi, reset, irq
