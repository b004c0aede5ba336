#!/bin/sh
# test_names.sh PROGRAM...: each GoogleTest program lists the same test names twice in
# a row, and no name carries a parameter printed as raw bytes ("N-byte object <...>").
status=0
for program in "$@"; do
  first=$("$program" --gtest_list_tests) || { echo "$program: cannot list its tests"; status=1; continue; }
  second=$("$program" --gtest_list_tests)
  if [ "$first" != "$second" ]; then
    echo "$program: the names differ between two listings"
    status=1
  fi
  case $first in
    *-byte\ object*)
      echo "$program: a parameter printed as raw bytes:"
      printf '%s\n' "$first" | grep -- '-byte object' | head -n 3
      status=1
      ;;
  esac
done
exit $status
