# Compiler cache and a fast linker when the machine has them. The cache lives in
# ccache's default folder (~/.cache/ccache), so it survives between builds and
# is shared by every checkout of the sources on the machine: paths are hashed
# relative to the source folder and the build folder is left out of the hash.
find_program(LEDGERINE_CCACHE ccache)
if(LEDGERINE_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${LEDGERINE_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
endif()

find_program(LEDGERINE_MOLD mold)
if(LEDGERINE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
