# cmake -DIN=PAGE.1.in -DOUT=PAGE.1 -DPROJECT_VERSION=V -DPARTS="VARIABLE=FILE|..." -P
# configure_manual.cmake: a manual page configured as configure_file does it, with
# @PROJECT_VERSION@ and each @VARIABLE@ replaced by the text of its FILE (its last line
# feed dropped, as the page's own line ends the part).
string(REPLACE "|" ";" parts "${PARTS}")
foreach(part IN LISTS parts)
  string(REPLACE "=" ";" part "${part}")
  list(GET part 0 variable)
  list(GET part 1 file)
  file(READ "${file}" text)
  string(REGEX REPLACE "\n$" "" ${variable} "${text}")
endforeach()
configure_file("${IN}" "${OUT}" @ONLY)
