' The screen output, the listing and the error report all go to the file.
10 OPEN "log.txt" FOR OUTPUT AS 1
20 PRINT "on the screen"
30 CMD OUTPUT 1
40 PRINT "into the file"; CMD(0); CMD(1)
50 PRINT 1, 2
60 LIST 40-50
70 X = 1 / 0
