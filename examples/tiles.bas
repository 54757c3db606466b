' A tile background with scrolling: two layers move at different speeds.
' A background layer shows a map of tile codes; each code picks an 8 x 8
' picture from video memory. By default tile c is taken from the rows
' just below the visible screen: from x = 8 * (c MOD (W / 8)), y = H + 8.

W = PSIZE(0): H = PSIZE(1)
TY = H + 8
CLS

' Tile 0 stays empty (pixel value 0 is transparent), so the far layer
' shows through the near one wherever the near map holds 0.
FOR Y = TY TO TY + 7: FOR X = 0 TO 95: PSET X, Y, 0: NEXT: NEXT
CALL SOLID(1, RGB(90, 150, 230))
CALL SOLID(2, RGB(110, 100, 140))
' Slopes 3 (/) and 4 (\): sky above the diagonal, rock below it.
CALL SOLID(3, RGB(90, 150, 230)): CALL SOLID(4, RGB(90, 150, 230))
FOR I = 0 TO 7
  LINE 24 + 7 - I, TY + I, 31, TY + I, RGB(110, 100, 140)
  LINE 32, TY + I, 32 + I, TY + I, RGB(110, 100, 140)
NEXT
' 5: grass on earth, 6: earth, 7: bricks, 8 to 10: a cloud in three tiles.
CALL SOLID(5, RGB(120, 80, 40))
RECT 40, TY, 47, TY + 2, RGB(60, 180, 60), RGB(60, 180, 60)
CALL SOLID(6, RGB(120, 80, 40))
PSET 49, TY + 2, RGB(90, 60, 30): PSET 53, TY + 5, RGB(90, 60, 30)
CALL SOLID(7, RGB(170, 60, 40))
LINE 56, TY + 3, 63, TY + 3, RGB(220, 200, 180)
LINE 56, TY + 7, 63, TY + 7, RGB(220, 200, 180)
LINE 59, TY, 59, TY + 3, RGB(220, 200, 180)
LINE 63, TY + 4, 63, TY + 7, RGB(220, 200, 180)
WH = RGB(250, 250, 255)
RECT 66, TY + 5, 85, TY + 7, WH, WH
CIRCLE 70, TY + 4, 3, WH, WH: CIRCLE 76, TY + 3, 3, WH, WH: CIRCLE 82, TY + 4, 3, WH, WH

' The far layer: sky and a saw-tooth mountain range, 64 x 34 tiles,
' a little wider than the screen, so scrolling wraps round.
BG 0 TILES 64, 34 PRIO 0
FOR X = 0 TO 63
  FOR Y = 0 TO 33: PLOT 0, X, Y, 1: NEXT
  P = X MOD 16
  IF P < 8 THEN T = 3: HT = P ELSE T = 4: HT = 15 - P
  PLOT 0, X, 24 - HT, T
  FOR Y = 25 - HT TO 33: PLOT 0, X, Y, 2: NEXT
NEXT

' The near layer: ground, brick platforms and clouds on empty tiles.
BG 1 TILES 64, 34 PRIO 1
FOR X = 0 TO 63
  PLOT 1, X, 27, 5
  FOR Y = 28 TO 33: PLOT 1, X, Y, 6: NEXT
NEXT
' A string plots a run of tile codes: CHR$(7) is the brick tile.
PLOT 1, 6, 21, STRING$(6, 7)
PLOT 1, 30, 17, STRING$(4, 7)
PLOT 1, 44, 23, STRING$(8, 7)
FOR I = 0 TO 4
  PLOT 1, 3 + I * 13, 3 + I MOD 3, CHR$(8) + CHR$(9) + CHR$(10)
NEXT

' Both layers stop 16 pixels above the bottom: the last text lines stay
' free for the text screen, which lies below all layers.
BG 0 WINDOW 0, 0, W, H - 16 ON
BG 1 WINDOW 0, 0, W, H - 16 ON
LOCATE 0, CSIZE(1) - 1
PRINT "Scrolling... press a key to stop";

' The near layer moves 2 pixels a frame, the far one a quarter of that;
' the near one also bobs up and down a little.
FOR F = 1 TO 900
  MOVE BG 0 TO F / 2, 0
  MOVE BG 1 TO F * 2, 4 + 4 * SIN(F / 20)
  VSYNC
  IF INKEY$ <> "" THEN EXIT FOR
NEXT
PRINT
PRINT "The near layer scrolled "; BSCRX(1); " pixels over a map "; 64 * 8; " pixels wide."
BG OFF
END

' Fills the picture of tile code C with one colour.
PROC SOLID(C, COL)
  RECT @C * 8, TY, @C * 8 + 7, TY + 7, @COL, @COL
END PROC
