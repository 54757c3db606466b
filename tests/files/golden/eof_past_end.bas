OPEN "n.txt" FOR OUTPUT AS 1
PRINT #1, "1"
CLOSE 1
OPEN "n.txt" AS 1
INPUT #1, A
PRINT A; EOF(1)
' Reading on past the end gives nothing, and EOF stays -1.
INPUT #1, B$
PRINT "["; B$; "]"; EOF(1); "["; INPUT$(5, 1); "]"
CLOSE 1
OPEN "n.txt" AS 255
OPEN "n.txt" AS 256
