# The portable rules: text, paths and decisions with no system calls, each
# file in rules/. Built into the program, and natively for the unit tests,
# the fuzzers and the checker.
file(GLOB PORTABLE_SOURCES RELATIVE "${CMAKE_CURRENT_LIST_DIR}/.." CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/../rules/*.cpp")
list(SORT PORTABLE_SOURCES)
