; The example cartridge of nes.bas: a ball bounces in a walled court under
; the title "KIVO"; a paddle returns it. Left and right on controller 1
; move the paddle; without them the paddle follows the ball by itself.
; The number of returns is kept at $0006 and the misses at $0007, so that
; BASIC can read them with KIVOREAD. Assembled by the build with ca65 and
; ld65 (kivodemo.cfg): NROM, one 16 KB program bank, one 8 KB tile bank.

.segment "HEADER"
  .byte "NES", $1A, 1, 1, $01, $00    ; 1 x 16 KB, 1 x 8 KB, mapper 0, vertical
  .res 8, 0

.segment "ZEROPAGE"
ballx:   .res 1     ; $00 ball position in pixels
bally:   .res 1     ; $01
dx:      .res 1     ; $02 ball speed: 2 or -2 ($FE)
dy:      .res 1     ; $03
padx:    .res 1     ; $04 left end of the 32-pixel paddle
buttons: .res 1     ; $05 A B Select Start Up Down Left Right, bit 7 first
hits:    .res 1     ; $06 balls returned
misses:  .res 1     ; $07 balls lost
ready:   .res 1     ; $08 set by the frame interrupt
row:     .res 1     ; $09 name-table fill position
col:     .res 1     ; $0A

OAM   = $0200       ; sprite records copied to the picture processor each frame
PADY  = 200         ; paddle row in pixels

.segment "CODE"
reset:
  sei
  cld
  ldx #$FF
  txs
  inx
  stx $2000                 ; no frame interrupt, no picture while we set up
  stx $2001
  bit $2002
: bit $2002                 ; wait for the picture processor to warm up
  bpl :-
  lda #0
: sta $00,x                 ; clear zero page; park every sprite below the screen
  pha
  lda #$F0
  sta OAM,x
  pla
  inx
  bne :-
: bit $2002
  bpl :-

  lda #$3F                  ; the 32 palette entries
  sta $2006
  stx $2006
: lda palette,x
  sta $2007
  inx
  cpx #32
  bne :-

  lda #$20                  ; name table 0, 30 rows of 32 tiles
  sta $2006
  lda #$00
  sta $2006
  sta row
fill_row:
  lda #0
  sta col
fill_col:
  jsr tile_at
  sta $2007
  inc col
  lda col
  cmp #32
  bne fill_col
  inc row
  lda row
  cmp #30
  bne fill_row
  lda #0                    ; attribute table: palette 0 everywhere
  ldx #64
: sta $2007
  dex
  bne :-

  lda #120
  sta ballx
  lda #80
  sta bally
  lda #2
  sta dx
  sta dy
  lda #112
  sta padx
  lda #$88                  ; frame interrupt on, sprite tiles from $1000
  sta $2000
  lda #$1E                  ; background and sprites on
  sta $2001

main:
  lda ready                 ; one step per frame
  beq main
  lda #0
  sta ready
  jsr read_pad
  jsr move_paddle
  jsr move_ball
  jsr place_sprites
  jmp main

; A := the background tile at row, col: walls of bricks (tile 2) round the
; court, the title of solid tiles (tile 1) from the picture below, else 0.
tile_at:
  lda row
  cmp #3
  bcc blank
  bne :+
  lda col                   ; row 3: the top wall from column 1 to 30
  beq blank
  cmp #31
  bcs blank
  lda #2
  rts
: lda col
  cmp #1
  beq brick
  cmp #30
  beq brick
  lda row                   ; rows 7 to 11, columns 5 to 27: the title
  sec
  sbc #7
  cmp #5
  bcs blank
  tax
  lda col
  sec
  sbc #5
  cmp #23
  bcs blank
  clc
  adc title_rows,x
  tax
  lda title,x
  cmp #'#'
  bne blank
  lda #1
  rts
brick:
  lda #2
  rts
blank:
  lda #0
  rts

; Controller 1 into buttons, A in bit 7 down to Right in bit 0.
read_pad:
  lda #1
  sta $4016
  lda #0
  sta $4016
  ldx #8
: lda $4016
  lsr a
  rol buttons
  dex
  bne :-
  rts

move_paddle:
  lda buttons
  and #$03                  ; Left or Right held: the player steers
  beq follow
  and #$02
  beq right
  lda padx
  cmp #18
  bcc done
  sbc #2
  sta padx
  rts
right:
  lda padx
  cmp #206
  bcs done
  adc #2
  sta padx
  rts
follow:                     ; else the paddle's middle follows the ball
  lda padx
  clc
  adc #12
  cmp ballx
  beq done
  bcs left
  lda padx
  cmp #206
  bcs done
  inc padx
  inc padx
  rts
left:
  lda padx
  cmp #18
  bcc done
  dec padx
  dec padx
done:
  rts

move_ball:
  lda ballx
  clc
  adc dx
  sta ballx
  cmp #16                   ; inside of the left wall
  bcs :+
  lda #2
  sta dx
: lda ballx
  cmp #232                  ; inside of the right wall, less the ball
  bcc :+
  lda #$FE
  sta dx
: lda bally
  clc
  adc dy
  sta bally
  cmp #32                   ; below the top wall
  bcs :+
  lda #2
  sta dy
  rts
: cmp #232                  ; fell out at the bottom: count it, serve again
  bcc :+
  inc misses
  lda #40
  sta bally
  lda #2
  sta dy
  rts
: lda dy                    ; going down at the paddle's row?
  bmi no_hit
  lda bally
  cmp #PADY - 8
  bcc no_hit
  cmp #PADY - 4
  bcs no_hit
  lda ballx                 ; and over the paddle?
  clc
  adc #8
  cmp padx
  bcc no_hit
  lda padx
  clc
  adc #32
  cmp ballx
  bcc no_hit
  beq no_hit
  lda #$FE
  sta dy
  inc hits
no_hit:
  rts

; Sprite 0 is the ball, sprites 1 to 4 the paddle; each record holds
; y - 1, tile, attributes, x.
place_sprites:
  lda bally
  sta OAM
  lda #0
  sta OAM + 1
  sta OAM + 2
  lda ballx
  sta OAM + 3
  ldx #4
  lda padx
  sta col
: lda #PADY - 1
  sta OAM,x
  lda #1
  sta OAM + 1,x
  lda #0
  sta OAM + 2,x
  lda col
  sta OAM + 3,x
  clc
  adc #8
  sta col
  txa
  clc
  adc #4
  tax
  cpx #20
  bne :-
  rts

; The frame interrupt: copy the sprites, keep the scroll at 0, and let the
; main loop take its next step.
nmi:
  pha
  lda #0
  sta $2003
  lda #>OAM
  sta $4014
  lda #0
  sta $2005
  sta $2005
  lda #$88
  sta $2000
  inc ready
  pla
irq:
  rti

palette:
  .byte $0C, $21, $16, $27,  $0C, $21, $16, $27,  $0C, $21, $16, $27,  $0C, $21, $16, $27
  .byte $0C, $30, $2A, $3A,  $0C, $30, $2A, $3A,  $0C, $30, $2A, $3A,  $0C, $30, $2A, $3A

; The title, one string per tile row: "#" is a solid tile.
title:
  .byte "#...# ##### #...# .###."
  .byte "#..#. ..#.. #...# #...#"
  .byte "###.. ..#.. #...# #...#"
  .byte "#..#. ..#.. .#.#. #...#"
  .byte "#...# ##### ..#.. .###."
title_rows:
  .byte 0, 23, 46, 69, 92

.segment "VECTORS"
  .word nmi, reset, irq

; Tile pictures, 16 bytes each: eight rows of the low colour bit, then
; eight rows of the high bit. Background tiles from $0000, sprites from
; $1000.
.segment "CHARS"
  .res 16, 0                                          ; 0: empty
  .byte $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF        ; 1: solid, colour 1
  .res 8, 0
  .byte $10, $10, $10, $FF, $01, $01, $01, $FF        ; 2: bricks (colour 2) with
  .byte $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF        ;    mortar (colour 3)
  .res $1000 - 3 * 16, 0
  .byte $3C, $7E, $FF, $FF, $FF, $FF, $7E, $3C        ; sprite 0: the ball
  .res 8, 0
  .byte $00, $FF, $00, $00, $00, $00, $00, $00        ; sprite 1: a piece of the
  .byte $00, $FF, $FF, $FF, $FF, $FF, $FF, $00        ;    paddle, with a highlight
