cmake_minimum_required(VERSION 3.25)
# Fails when a C++ file of the project strays from the formatting that
# .clang-format sets, and names the lines. Generated data (.inc) is left as
# its generator writes it.
#   cmake -DCLANG_FORMAT=clang-format -DROOT=source-folder -P check_format.cmake
set(globs)
foreach(folder IN ITEMS src tests tools bench fuzz)
  list(APPEND globs ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE sources ${globs})
list(SORT sources)
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ sources found under ${ROOT}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources} WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "formatting differs from .clang-format (clang-format -i FILE... mends it)")
endif()
message(STATUS "${count} files formatted as .clang-format sets")
