#!/bin/sh
# README's lists of the packages that scripts/install-deps installs are the script's own:
# the one for building, and the one added for the tests and the checks.
# readme_packages_test.sh README INSTALL-DEPS
set -eu
readme=$(realpath "$1")
script=$(realpath "$2")

# The words between backquotes of README's paragraph on install-deps, each list ending
# at the sentence that follows it.
words_of_readme() {
  awk '/^`scripts\/install-deps` installs/,/^$/' "$readme" | tr '\n' ' ' |
    sed -n "s/.*$1\(.*\)$2.*/\1/p" | tr -d '`' | tr ' ' '\n' | grep -v '^$' | sort
}
words_of_script() {
  sed -n "/^$1=\"/,/\"/p" "$script" | sed "s/^$1=//" | tr -d '"' | tr ' ' '\n' |
    grep -v '^$' | sort
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
words_of_readme 'building needs: ' '\. Without it' >readme_build.$$
words_of_script build_packages >script_build.$$
words_of_readme 'use: ' '\. The first command' >readme_check.$$
words_of_script check_packages >script_check.$$
for list in build check; do
  if ! cmp -s "readme_$list.$$" "script_$list.$$"; then
    echo "README's $list packages differ from scripts/install-deps:"
    diff "readme_$list.$$" "script_$list.$$" || true
    fail=1
  fi
  test -s "script_$list.$$" || { echo "no $list packages read from the script"; fail=1; }
done
exit "$fail"
