' The program lists itself
for i=1 to 2
if i=1 then print "one" else print "other"
do:exit do:loop
next
while 0:wend
a$="tab\x000009A":b=$ff+0.1
gosub &done:end
&done list:return
