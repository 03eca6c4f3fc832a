# Text rules with no system calls, named relative to the source root: built
# into the program, and natively for the unit tests, fuzzers and checker.
set(PORTABLE_SOURCES
  win/ascii.cpp
  win/log_texts.cpp
  win/path_text.cpp
  win/utf16_text.cpp
  description/ini_document.cpp
  description/stable_sort.cpp
  finish/batch_text.cpp
  win/folder_rules.cpp
  win/change_rule.cpp
  win/gate/privilege_rule.cpp
  app/app_key.cpp
  app/command_line.cpp
  app/exit_code.cpp
  app/error_report_text.cpp
  app/pattern.cpp
  app/rights_decision.cpp
  removal/root_names.cpp
  removal/protected_keys.cpp
  removal/real_key_name.cpp
)
