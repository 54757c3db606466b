' A unit whose __initcall adds keywords: the program that uses them is
' loaded after the link, so its lines know them.
TCC "keywords.c"
TCCLINK "keywords"
EXEC "use_keywords.bas"
