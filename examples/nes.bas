#REQUIRE "kivo"
' The NES module: an emulated console runs a cartridge in a picture of
' 256 x 240 pixels on the screen. #REQUIRE loads the module while the
' program is read, so that its keywords are known on the lines below it.
'   KIVOLOAD file$   load a cartridge (an iNES .nes file) and start it
'   KIVULATE         run the console for one frame
'   KIVOINPUT mask   the buttons of controller 1, as PAD() gives them
'   KIVOREAD(addr)   read a byte from the console's memory
'   KIVOMOVE x, y    put the picture somewhere else on the screen
'   KIVOEND          stop the console and remove its picture
' kivodemo.nes is built from cartridge/kivodemo.s with the rest of the
' system (make build) and lands beside this program.

CLS
KIVOLOAD "kivodemo.nes"
' Centre the picture on the screen.
KIVOMOVE (PSIZE(0) - 256) / 2, (PSIZE(1) - 240) / 2
PRINT "Left and right move the paddle; Escape stops."

' One frame of the console per frame of the screen. The cartridge keeps
' its counts of returned and missed balls at $0006 and $0007.
FOR F = 1 TO 1800
  KIVOINPUT PAD(0)
  KIVULATE
  VSYNC
  IF F MOD 30 = 0 THEN
    LOCATE 0, 1
    PRINT "returned "; KIVOREAD($0006); ", missed "; KIVOREAD($0007); "   ";
  ENDIF
  IF INKEY = 27 THEN EXIT FOR
NEXT
PRINT
PRINT "Balls returned: "; KIVOREAD($0006); ", missed: "; KIVOREAD($0007); "."
KIVOEND
