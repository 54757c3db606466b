OPEN "notes.txt" FOR OUTPUT AS 1
PRINT #1, "just text, no archive"
CLOSE 1
UNZIP "notes.txt"
