OPEN "in.txt" FOR OUTPUT AS 1
PRINT #1, "Ann"
PRINT #1, "42"
PRINT #1, "y";
CLOSE 1
OPEN "in.txt" AS 2
CMD INPUT 2
INPUT "Name? "; N$
INPUT "Age? "; A
PRINT N$; A * 2
OPEN "long.txt" FOR OUTPUT AS 1
FOR I = 1 TO 30
  PRINT #1, "row"; I
NEXT
CLOSE 1
' The pager reads its key from the redirected file too.
TYPE "long.txt"
' The file has ended: INPUT stops with an error instead of waiting.
INPUT "More? "; M$
PRINT "not reached"
