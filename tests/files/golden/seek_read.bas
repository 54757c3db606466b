OPEN "abc.txt" FOR OUTPUT AS 3
PRINT #3, "0123456789";
CLOSE 3
OPEN "abc.txt" AS #3
PRINT LOF(3); " "; LOC(3); " "; EOF(3)
PRINT INPUT$(4, #3); LOC(3)
SEEK #3, 8
PRINT INPUT$(100, 3); LOC(3); EOF(3)
SEEK 3, 10
PRINT EOF(3); "["; INPUT$(5, 3); "]"
SEEK 3, 0
PRINT INPUT$(0, 3); INPUT$(2, 3)
' Reopening a slot closes the file that was open in it.
OPEN "abc.txt" AS 3
PRINT INPUT$(3, 3)
SEEK 3, 11
