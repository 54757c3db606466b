cmake_minimum_required(VERSION 3.18)
# Checks the relocatable object of the emulator core: it must be an ELF64
# relocatable file whose only undefined symbols are the C library functions
# the module may call (and the linker's own GOT symbol of -fPIC code).
# Run as: cmake -DOBJECT=<kivo_core.o> -DNM=<nm> -DREADELF=<readelf> -P kivo_object_check.cmake
set(allowed malloc realloc free memset memmove strncmp fopen fread fclose _GLOBAL_OFFSET_TABLE_)
# -DEXTRA_ALLOWED=a,b,... allows more names (the module object's calls into the system).
if(DEFINED EXTRA_ALLOWED)
  string(REPLACE "," ";" extra "${EXTRA_ALLOWED}")
  list(APPEND allowed ${extra})
endif()

execute_process(COMMAND ${READELF} -h ${OBJECT} OUTPUT_VARIABLE header RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read ${OBJECT}")
endif()
if(NOT header MATCHES "Class:[ ]+ELF64" OR NOT header MATCHES "Type:[ ]+REL")
  message(FATAL_ERROR "${OBJECT} is not an ELF64 relocatable object:\n${header}")
endif()

execute_process(COMMAND ${NM} -u ${OBJECT} OUTPUT_VARIABLE undefined RESULT_VARIABLE rc)
string(REGEX REPLACE "[ ]*U " "" undefined "${undefined}")
string(REPLACE "\n" ";" undefined "${undefined}")
set(bad "")
foreach(sym ${undefined})
  if(sym AND NOT sym IN_LIST allowed)
    list(APPEND bad ${sym})
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "the emulator core calls functions it may not use: ${bad}")
endif()
message(STATUS "undefined symbols: ${undefined}")
