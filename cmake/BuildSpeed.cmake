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

# Unity builds: the sources of each library and test program are compiled in
# batches, so the Qt and test headers are parsed once per batch instead of once
# per file. `make build-separate` compiles every file on its own, which shows
# a file that leans on a neighbour's includes.
option(LEDGERINE_UNITY "Compile the sources in batches (unity build)" ON)
if(LEDGERINE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # In a batch every source is an included file, and GCC then warns of each
  # class that uses a type from a file's anonymous namespace, as it would in a
  # header.
  target_compile_options(ledgerine_common INTERFACE
    $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()
