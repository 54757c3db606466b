# Regenerates the font arrays from the glyph tables and compares them with
# the committed screen/builtin_fonts.c.
set(ordered "")
foreach(name lexis cpc voscii zt hp100lx)
  list(APPEND ordered ${SRC}/screen/fonts/${name}.txt)
endforeach()
execute_process(COMMAND ${PYTHON} ${SRC}/tools/fonts/mkfont.py --c ${OUT} ${ordered}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfont.py failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SRC}/screen/builtin_fonts.c
                RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "screen/builtin_fonts.c is not what tools/fonts/mkfont.py makes of screen/fonts")
endif()
