# The checker's portable sources, relative to the source root; each build
# adds the platform's code_page_*.cpp.
set(CHECKER_SOURCES
  checker/check.cpp
  checker/debris_rules.cpp
  checker/install_place.cpp
  checker/path_rules.cpp
  checker/program_view.cpp
  checker/report.cpp
  checker/vocabulary.cpp
)
