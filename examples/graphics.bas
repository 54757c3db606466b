' Graphics primitives and colour.
' The screen is PSIZE(0) x PSIZE(1) pixels (480 x 270 at start), with
' 0, 0 at the top left. In the default colour space a colour is an RGB()
' value: RGB(255, 0, 0) is red. Small numbers such as 1 or 7 are nearly
' black and transparent, and 0 means "none": no fill for CIRCLE and RECT,
' the text colour for LINE.

CLS
W = PSIZE(0): H = PSIZE(1)

' A sky from dark blue to orange, one line per row.
FOR Y = 0 TO H - 1
  T = Y / H
  LINE 0, Y, W - 1, Y, RGB(20 + 200 * T, 30 + 90 * T, 90 - 60 * T)
NEXT

' A sun: a filled circle (outline colour, then fill colour) with rays.
CIRCLE 400, 60, 28, RGB(255, 240, 160), RGB(255, 200, 40)
FOR A = 0 TO 330 STEP 30
  R = A * 3.14159 / 180
  LINE 400 + 34 * COS(R), 60 + 34 * SIN(R), 400 + 46 * COS(R), 60 + 46 * SIN(R), RGB(255, 220, 80)
NEXT

' Hills: filled circles cut by the bottom edge of the screen.
CIRCLE 90, 330, 140, RGB(20, 90, 30), RGB(30, 120, 40)
CIRCLE 330, 360, 170, RGB(20, 80, 30), RGB(40, 140, 50)

' A house: rectangles with an outline and a fill, a roof of lines.
RECT 180, 150, 260, 210, RGB(90, 50, 20), RGB(200, 170, 120)
RECT 208, 178, 228, 210, RGB(60, 30, 10), RGB(120, 70, 30)
RECT 188, 160, 202, 174, RGB(60, 30, 10), RGB(170, 220, 255)
FOR I = 0 TO 40
  LINE 176 + I, 150 - I * 0.8, 264 - I, 150 - I * 0.8, RGB(160, 40, 30)
NEXT

' An outline without a fill: the fill colour 0 leaves the inside alone.
RECT 4, 4, W - 5, H - 5, RGB(255, 255, 255), 0

' A recursive tree of lines.
CALL TREE(90, 200, -90, 40, 7)

' Single pixels: a few stars.
FOR I = 1 TO 60
  PSET RND(W), RND(70), RGB(255, 255, 255)
NEXT

' Text on the graphics screen at a pixel position, in the text colours.
' GPRINT fills each whole cell, background included: a background of 0
' leaves transparent black behind the letters, not the picture.
' POINT reads a pixel value: alpha, blue, green, red from the top byte.
COLOR RGB(255, 255, 255), 0
GPRINT 12, 12, "Quorvel graphics"
P = POINT(400, 60)
GPRINT 12, 24, "sun pixel: "; HEX$(P)

' Keep the picture on the screen for ten seconds or until a key.
FOR F = 1 TO 600
  VSYNC
  IF INKEY$ <> "" THEN EXIT FOR
NEXT
END

' Draws a branch from X, Y at angle A (degrees) and length L, then two
' smaller branches from its end, until the depth D runs out. Arguments and
' locals share a stack of 64 numbers, which limits how deep this goes.
PROC TREE(X, Y, A, L, D)
  @X2 = @X + @L * COS(@A * 3.14159 / 180)
  @Y2 = @Y + @L * SIN(@A * 3.14159 / 180)
  IF @D > 2 THEN
    LINE @X, @Y, @X2, @Y2, RGB(90, 60, 30)
  ELSE
    LINE @X, @Y, @X2, @Y2, RGB(60, 200, 60)
  ENDIF
  IF @D = 0 THEN RETURN
  CALL TREE(@X2, @Y2, @A - 25, @L * 0.72, @D - 1)
  CALL TREE(@X2, @Y2, @A + 20, @L * 0.72, @D - 1)
END PROC
