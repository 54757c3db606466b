#REQUIRE "kivo"
' The emulator module: its keywords are known from the line after #REQUIRE.
ON ERROR GOTO 100
KIVULATE
10 KIVOMOVE -16, 300
KIVOLOAD "render.nes"
PRINT "work RAM"; KIVOREAD($10200)
FOR F = 1 TO 120 : KIVULATE : NEXT
KIVOINPUT $210
PRINT "frames run"
KIVOEND
LISTMOD
END
100 PRINT "before loading: error"
ON ERROR GOTO 100
GOTO 10
