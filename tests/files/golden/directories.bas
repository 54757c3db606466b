MKDIR "box"
MKDIR "box/inner"
OPEN "box/one.txt" FOR OUTPUT AS 1
PRINT #1, "12345"
CLOSE 1
OPEN "box" FOR DIRECTORY AS 2
' One entry at a time, "." and ".." never among them.
N = 0
D$ = DIR$(2)
WHILE D$ <> ""
  N = N + 1
  D$ = DIR$(2)
WEND
PRINT N; " entries"
CLOSE 2
FILES "box/*.txt"
CHDIR "box"
FILES "o?e.txt"
COPY "one.txt" TO "two.txt"
PRINT COMPARE("one.txt", "two.txt")
RENAME "two.txt" TO "inner/three.txt"
CHDIR CWD$ + "/inner"
DIRECTORY
PRINT COMPARE("three.txt", "../one.txt")
OPEN "three.txt" FOR APPEND AS 1
PRINT #1, "6"
CLOSE 1
PRINT COMPARE("three.txt", "../one.txt"); " "; COMPARE("../one.txt", "three.txt")
CHDIR ".."
REMOVE "inner/three.txt"
RMDIR "inner"
FILES
FILES ".."
RMDIR "."
