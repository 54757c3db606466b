10 PRINT "before"
20 HELP PRINT
30 PRINT "not reached"
