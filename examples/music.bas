' Music with PLAY and ON PLAY.
' PLAY [channel,] text plays Music Macro Language on one of three
' channels (0 to 2) while the program goes on:
'   C D E F G A B  notes, + or - after a note for sharp or flat
'   4 8 16 ...     length after a note (4 = quarter, 8 = eighth, 4. dotted)
'   R rest, O4 octave, > and < one octave up or down, L8 default length,
'   T120 tempo, V12 volume, @40 instrument (with a blank after it),
'   [ ... ] play the part between the brackets twice.
' ON PLAY(ch) CALL proc calls proc when channel ch has finished its text.

CLS
PRINT "Ode to Joy in three voices. Press a key to stop."
PRINT
' Instruments are numbered in the order of the SoundFont, so we look them
' up by name with INST$ (see FIND below).
P$ = " @" + STR$(FN FIND("Piano 1")) + " "
S$ = " @" + STR$(FN FIND("Warm Pad")) + " "
BS$ = " @" + STR$(FN FIND("Acoustic Bass")) + " "
' Part A and part B of the tune, for the melody channel 0.
A$ = "T132" + P$ + "V13 O4 L4 EEFG GFED CCDE E4.D8D2 EEFG GFED CCDE D4.C8C2"
B$ = "T132" + P$ + "V13 O4 L4 DDEC DE8F8EC DE8F8ED CDO3G2 O4EEFG GFED CCDE D4.C8C2"
' A pad holds the harmony on channel 1, a bass plucks on channel 2;
' one chord a bar: C or G.
HA$ = "T132" + S$ + "V8 O3 L1 C G C G C G C C"
HB$ = "T132" + S$ + "V8 O3 L1 [G G] C G C C"
BA$ = "T132" + BS$ + "V11 O2 L4 CGCG GBGB CGCG GBGB CGCG GBGB CGCG CGC2"
BB$ = "T132" + BS$ + "V11 O2 L4 [GBGB GBGB] CGCG GBGB CGCG CGC2"

PART = 0
' The melody channel's end starts the next part: see NEXTPART below.
ON PLAY(0) CALL NEXTPART
CALL NEXTPART(0)

' While the music plays the program is free to do other things: here
' it draws a bar for each channel once a frame, swinging while PLAY(ch)
' says the channel plays and grey when it is silent.
T0 = TICK
FOR F = 1 TO 3600
  FOR CH = 0 TO 2
    IF PLAY(CH) THEN
      C = RGB(60 + 90 * CH, 200 - 60 * CH, 255): L = 110 + 100 * SIN(F / (6 + 3 * CH))
    ELSE
      C = RGB(90, 90, 90): L = 4
    ENDIF
    RECT 10, 60 + CH * 20, 230, 72 + CH * 20, RGB(40, 40, 40), RGB(40, 40, 40)
    RECT 10, 60 + CH * 20, 10 + L, 72 + CH * 20, C, C
  NEXT
  VSYNC
  IF PART > 2 OR INKEY$ <> "" THEN EXIT FOR
NEXT
' PLAY with an empty text stops a channel.
FOR CH = 0 TO 2: PLAY CH, "": NEXT
ON PLAY(0) OFF
LOCATE 0, 16
IF PART > 2 THEN PRINT "The tune has ended"; ELSE PRINT "Stopped in part "; PART;
PRINT " after "; INT((TICK - T0) / 100) / 10; " s."

' Single notes: SOUND channel, instrument, key (60 = middle C), ms.
' It needs the SoundFont; without one it fails, so we ask INST$ first.
IF INST$(0) <> "" THEN
  V = FN FIND("Vibraphone")
  PRINT "Instrument "; V; " is "; INST$(V); "."
  FOR K = 60 TO 72 STEP 4
    SOUND 0, V, K, 150
    WAIT 160
  NEXT
ENDIF
' The beeper needs no SoundFont: period, volume and a fading envelope
' of levels, one per frame (15 down to 1).
E$ = ""
FOR I = 15 TO 1 STEP -1: E$ = E$ + CHR$(I): NEXT
BEEP 40, 15, E$
END

' Called for the first part by the program and then by ON PLAY each
' time channel 0 ends. ON PLAY calls once: the handler arms it again.
PROC NEXTPART(CH)
  PART = PART + 1
  IF PART = 1 THEN PLAY 0, A$: PLAY 1, HA$: PLAY 2, BA$
  IF PART = 2 THEN PLAY 0, B$: PLAY 1, HB$: PLAY 2, BB$
  LOCATE 0, 2: PRINT "Part "; PART; "  ";
  IF PART <= 2 THEN ON PLAY(0) CALL NEXTPART
END PROC

' The number of the SoundFont's instrument called N$; 0 when there is no
' such instrument or no SoundFont.
PROC FIND(N$)
  @I = 0
  WHILE INST$(@I) <> ""
    IF INST$(@I) = @N$ THEN RETURN @I
    @I = @I + 1
  WEND
  RETURN 0
END PROC
