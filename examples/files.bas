' Files: writing and reading text with OPEN, PRINT #, INPUT #, and a
' directory listing. Paths are relative to the current directory (CWD$);
' the program cleans up after itself.

PRINT "Working in "; CWD$
' A run that was stopped half way may have left the directory behind:
' ON ERROR catches the "already there" failure of MKDIR.
ON ERROR GOTO &MADE
MKDIR "scratch"
&MADE ON ERROR OFF
CHDIR "scratch"

' PRINT # writes like PRINT, one line per statement.
OPEN "scores.txt" FOR OUTPUT AS #1
RESTORE &SCORES
FOR I = 1 TO 5
  READ N$, S
  PRINT #1, N$
  PRINT #1, S
NEXT
CLOSE #1

' APPEND adds to the end of a file.
OPEN "scores.txt" FOR APPEND AS #1
PRINT #1, "Zoe"
PRINT #1, 77
CLOSE #1

' INPUT # reads the values back, a line at a time; EOF tells when the
' file is used up. LOF is the file's length in bytes.
OPEN "scores.txt" FOR INPUT AS #1
PRINT "scores.txt has "; LOF(1); " bytes:"
BEST = -1: TOTAL = 0: COUNT = 0
WHILE NOT EOF(1)
  INPUT #1, N$
  INPUT #1, S
  PRINT "  "; N$; TAB(12); S
  TOTAL = TOTAL + S: COUNT = COUNT + 1
  IF S > BEST THEN BEST = S: BEST$ = N$
WEND
CLOSE #1
PRINT "Best: "; BEST$; " with "; BEST; ", average "; INT(TOTAL / COUNT * 10) / 10

' A second file, a copy and a comparison.
OPEN "best.txt" FOR OUTPUT AS #2
PRINT #2, "The best score is "; BEST; " by "; BEST$; "."
CLOSE #2
COPY "best.txt" TO "copy.txt"
IF COMPARE("best.txt", "copy.txt") = 0 THEN PRINT "copy.txt is the same as best.txt"
MKDIR "old"
RENAME "copy.txt" TO "old/copy.txt"

' FILES lists a directory (here with a pattern); TYPE shows a text file.
PRINT
FILES "*.txt"
TYPE "best.txt"

' A directory read entry by entry: DIR$ returns the next name, "" at the
' end; RET(0) is then the entry's size and RET(1) 1 for a directory.
PRINT
PRINT "Entries of "; CWD$; ":"
OPEN "." FOR DIRECTORY AS #3
D$ = DIR$(3)
WHILE D$ <> ""
  IF RET(1) THEN PRINT "  [dir] "; D$ ELSE PRINT "  "; D$; " ("; RET(0); " bytes)"
  D$ = DIR$(3)
WEND
CLOSE #3

' Cleaning up: REMOVE deletes a file, RMDIR an empty directory.
REMOVE "old/copy.txt"
RMDIR "old"
REMOVE "scores.txt"
REMOVE "best.txt"
CHDIR ".."
RMDIR "scratch"
PRINT "Done; the scratch directory is gone."
END

&SCORES
DATA "Ada", 91, "Bob", 64, "Cy", 88, "Dee", 95, "Eve", 70
