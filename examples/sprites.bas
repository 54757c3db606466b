' Sprites that rotate, zoom and collide.
' A sprite shows a rectangle of video memory: its PATTERN (top-left
' corner) and SIZE. We draw the pictures below the visible screen, where
' they are not seen, and let the sprites show them. Pixel value 0 is
' transparent, so whatever we do not draw stays see-through.
' Arrow keys (or a game pad) steer the ship; Escape stops.

W = PSIZE(0): H = PSIZE(1)
PY = H + 40
CLS
FOR Y = PY TO PY + 23: FOR X = 0 TO 55: PSET X, Y, 0: NEXT: NEXT

' The ship, 16 x 16 at (0, PY): a triangle of lines, pointing up.
FOR I = 0 TO 15
  LINE 8 - I / 2, PY + I, 7 + I / 2, PY + I, RGB(80, 220, 255)
NEXT
LINE 8, PY + 4, 8, PY + 12, RGB(255, 255, 255)
' A rock, 24 x 24 at (32, PY), with two craters.
CIRCLE 44, PY + 12, 11, RGB(150, 130, 110), RGB(120, 100, 80)
CIRCLE 40, PY + 8, 3, RGB(90, 75, 60), RGB(100, 85, 70)
CIRCLE 48, PY + 15, 2, RGB(90, 75, 60), RGB(100, 85, 70)

' Stars on the screen itself: sprites are drawn above video memory.
FOR I = 1 TO 80: PSET RND(W), RND(H), RGB(200, 200, 255): NEXT

SPRITE 0 PATTERN 0, PY SIZE 16, 16 ON
N = 6
DIM VX(N), VY(N), X(N), Y(N), COOL(N)
X(0) = W / 2: Y(0) = H / 2
FOR I = 1 TO N
  X(I) = RND(W): Y(I) = RND(H / 3)
  VX(I) = RND(5) - 2 + 0.5: VY(I) = RND(3) + 0.5
  SPRITE I PATTERN 32, PY SIZE 24, 24 ON
NEXT

PRINT "Steer with the arrow keys; Escape stops."
HITS = 0
' ON SPRITE calls HIT once when two sprites touch; HIT arms it again.
ON SPRITE CALL HIT
FOR F = 1 TO 1200
  ' The ship turns all the time and moves with the pad bits.
  P = PAD(0)
  IF P AND LEFT THEN X(0) = X(0) - 2
  IF P AND RIGHT THEN X(0) = X(0) + 2
  IF P AND UP THEN Y(0) = Y(0) - 2
  IF P AND DOWN THEN Y(0) = Y(0) + 2
  SPRITE 0 ANGLE F * 3
  MOVE SPRITE 0 TO X(0), Y(0)
  ' Rocks drift, wrap round the screen edges, spin and breathe.
  FOR I = 1 TO N
    X(I) = (X(I) + VX(I) + W) MOD W
    Y(I) = (Y(I) + VY(I) + H) MOD H
    IF COOL(I) > 0 THEN COOL(I) = COOL(I) - 1
    SPRITE I ANGLE F * I SCALE 1 + 0.4 * SIN(F / 25 + I)
    MOVE SPRITE I TO X(I) - 12, Y(I) - 12
  NEXT
  IF COOL(0) > 0 THEN COOL(0) = COOL(0) - 1 ELSE SPRITE 0 ALPHA 255
  VSYNC
  IF INKEY = 27 THEN EXIT FOR
NEXT
ON SPRITE OFF
SPRITE OFF
LOCATE 0, 2
PRINT HITS; " collisions."
END

' A and B are the sprites that touch (A < B), FL says from which sides.
' Each rock bounces back; the ship flashes. A short cool-down keeps one
' touch from being counted again while the sprites still overlap.
PROC HIT(A, B, FL)
  IF COOL(@A) = 0 AND COOL(@B) = 0 THEN
    HITS = HITS + 1
    IF @A > 0 THEN VX(@A) = -VX(@A): VY(@A) = -VY(@A)
    VX(@B) = -VX(@B): VY(@B) = -VY(@B)
    COOL(@A) = 20: COOL(@B) = 20
    IF @A = 0 THEN SPRITE 0 ALPHA 100
    LOCATE 0, 1: PRINT "Hits: "; HITS;
  ENDIF
  ON SPRITE CALL HIT
END PROC
