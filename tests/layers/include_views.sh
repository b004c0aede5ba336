#!/bin/sh
# include_views.sh COMPILER VIEWS SRC: every module sees the headers of exactly the
# folders it may include from, its own and those of the modules it links.
#
# VIEWS holds a file a module (written by src/CMakeLists.txt): its folder, the modules
# it links, the folders it may include from, then its include path, a directory a line.
# For every module and every folder of SRC that has headers, the compiler, given the
# module's include path, is asked whether one of the folder's headers can be included
# ("FOLDER/HEADER"); it must be found exactly when the folder is one the module may
# include from.
set -eu
compiler=$1 views=$2 src=$3
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
failures=0 checked=0
for view in "$views"/*; do
  module=$(basename "$view")
  visible=$(sed -n 3p "$view")
  set --
  for directory in $(sed -n '4,$p' "$view"); do set -- "$@" "-I$directory"; done
  for folder_path in "$src"/*/; do
    folder=$(basename "$folder_path")
    header=$(cd "$folder_path" && ls ./*.h 2>/dev/null | head -n 1 | sed 's|^\./||')
    [ -n "$header" ] || continue
    printf '#if !__has_include("%s/%s")\n#error not found\n#endif\n' "$folder" "$header" \
      >"$probe/probe.cpp"
    if "$compiler" -std=c++20 -E "$@" "$probe/probe.cpp" -o /dev/null 2>/dev/null; then
      found=yes
    else
      found=no
    fi
    case " $visible " in
      *" $folder "*) expected=yes ;;
      *) expected=no ;;
    esac
    checked=$((checked + 1))
    if [ "$found" != "$expected" ]; then
      echo "$module: $folder/$header found: $found, expected: $expected (it may include from: $visible)" >&2
      failures=$((failures + 1))
    fi
  done
done
[ "$checked" -gt 0 ] || { echo "no module views in $views" >&2; exit 1; }
echo "$checked views of a folder from a module checked, $failures wrong"
[ "$failures" -eq 0 ]
