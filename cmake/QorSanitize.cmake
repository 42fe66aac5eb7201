# Instrumented builds, set for every target of the tree before the layers are added.
#
# QOR_SANITIZE=address,undefined (or any list -fsanitize takes) builds everything with those
# sanitizers; undefined behaviour then stops the program instead of being reported and passed over.
# scripts/asan.sh adds float-cast-overflow, which g++ leaves out of "undefined" (clang has it there): a
# real that does not fit the whole number it is converted to.
# QOR_FUZZ builds the core for the libFuzzer targets of fuzz/ (clang only); the targets themselves
# add -fsanitize=fuzzer.
set(QOR_SANITIZE "" CACHE STRING "Sanitizers for the whole build, for example address,undefined")
option(QOR_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

# The library's own bounds checks too: ASan cannot see an index past size() that still lies inside a
# container's capacity (a std::string's inner buffer, a reserved vector).
set(qor_sanitizer_options -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow
    -D_GLIBCXX_ASSERTIONS)

if(QOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QOR_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(QOR_SANITIZE)
    message(FATAL_ERROR "QOR_FUZZ brings its own sanitizers; leave QOR_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined ${qor_sanitizer_options})
  add_link_options(-fsanitize=address,undefined)
elseif(QOR_SANITIZE)
  add_compile_options(-fsanitize=${QOR_SANITIZE} ${qor_sanitizer_options})
  add_link_options(-fsanitize=${QOR_SANITIZE})
endif()
