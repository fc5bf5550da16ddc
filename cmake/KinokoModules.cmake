# kinoko_module(<name> [DEPS libs...])
# A static library made of every .cpp under src/<name>/. Adding a source file needs no
# CMake edit; a new dependency goes into DEPS in src/CMakeLists.txt.
function(kinoko_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_library(kinoko_${name} STATIC ${srcs})
  target_include_directories(kinoko_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(kinoko_${name} PRIVATE ${KINOKO_WARNINGS})
  target_compile_definitions(kinoko_${name} PUBLIC KINOKO_ASSET_DIR="${KINOKO_ASSET_DIR}")
  if(M_DEPS)
    target_link_libraries(kinoko_${name} PUBLIC ${M_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY KINOKO_MODULES kinoko_${name})
endfunction()

# Every module library that exists, for linking executables and tests. The game's
# subsystems call each other both ways (the root record and its managers), so they are
# linked as one group that the linker rescans.
function(kinoko_link_all target)
  get_property(mods GLOBAL PROPERTY KINOKO_MODULES)
  list(JOIN mods "," joined)
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${joined}>")
endfunction()
