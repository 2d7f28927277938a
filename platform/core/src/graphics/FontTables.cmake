# The font tables of the font-dictionary layer, generated at build time from
# the installed python3-fonttools (the glyph list, standard encodings) and
# fonts-urw-base35 (the standard fonts' AFM metrics). Included by the core's
# CMakeLists.txt after VelmoraC_objects is defined.
find_program(VLM_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VLM_SYSTEM_PYTHON3)
  find_program(VLM_SYSTEM_PYTHON3 python3 REQUIRED)
endif()
set(VLM_URW_AFM_DIR /usr/share/fonts/type1/urw-base35 CACHE PATH "fonts-urw-base35's AFM files")
set(vlm_font_tables ${CMAKE_CURRENT_BINARY_DIR}/generated/FontTables.inc)
set(vlm_font_afms)
foreach(stem NimbusRoman-Regular NimbusRoman-Bold NimbusRoman-Italic NimbusRoman-BoldItalic
             NimbusSans-Regular NimbusSans-Bold NimbusSans-Italic NimbusSans-BoldItalic
             NimbusMonoPS-Regular NimbusMonoPS-Bold NimbusMonoPS-Italic NimbusMonoPS-BoldItalic
             StandardSymbolsPS D050000L)
  list(APPEND vlm_font_afms ${VLM_URW_AFM_DIR}/${stem}.afm)
endforeach()
add_custom_command(
  OUTPUT ${vlm_font_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND ${VLM_SYSTEM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/gen_font_tables.py ${VLM_URW_AFM_DIR} ${vlm_font_tables}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/gen_font_tables.py ${vlm_font_afms}
  COMMENT "Generating the font tables from python3-fonttools and fonts-urw-base35"
  VERBATIM)
add_custom_target(VelmoraC_font_tables DEPENDS ${vlm_font_tables})
add_dependencies(VelmoraC_objects VelmoraC_font_tables)
target_include_directories(VelmoraC_objects PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/FontTables.cpp PROPERTIES OBJECT_DEPENDS ${vlm_font_tables})
