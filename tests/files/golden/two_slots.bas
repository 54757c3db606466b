OPEN "shared.txt" FOR OUTPUT AS 1
PRINT #1, "kept"
' A second stream on a file that one slot writes is refused.
OPEN "shared.txt" FOR OUTPUT AS 2
