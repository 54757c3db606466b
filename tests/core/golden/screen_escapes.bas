PRINT "A\x000009B";"|"
PRINT "col\Fkour\FfED"
PRINT "abc\rX"
PRINT "12345\l\lZ"
PRINT "tab";TAB(10);"ten"
PRINT 1,2,3
PRINT "ok";
PRINT
