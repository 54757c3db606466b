PRINT "first"
PRINT (1
PRINT "never"
