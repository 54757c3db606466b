# kivo_rom(<out.nes> <source.s> <linker.cfg> [DEPENDS file...] [OPTIONS ca65-option...])
# Assembles a cartridge for the emulator with ca65 and links it with ld65
# into <out.nes>; the assembler searches the source's own directory for
# include files. The object file stays in the calling directory's build tree.
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)

function(kivo_rom out source config)
  cmake_parse_arguments(ROM "" "" "DEPENDS;OPTIONS" ${ARGN})
  get_filename_component(out_dir ${out} DIRECTORY)
  get_filename_component(name ${out} NAME_WE)
  get_filename_component(source_dir ${source} DIRECTORY)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/${name}.o)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CA65} -I ${source_dir} ${ROM_OPTIONS} -o ${obj} ${source}
    COMMAND ${LD65} -C ${config} -o ${out} ${obj}
    DEPENDS ${source} ${config} ${ROM_DEPENDS}
    COMMENT "Assembling the cartridge ${name}.nes")
endfunction()
