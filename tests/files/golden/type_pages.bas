OPEN "page.txt" FOR OUTPUT AS 1
FOR I = 1 TO 62
  PRINT #1, "line"; I
NEXT
CLOSE 1
TYPE "page.txt"
PRINT "second run"
TYPE "page.txt"
REMOVE "page.txt"
