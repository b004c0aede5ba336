#!/bin/sh
# installed_examples_test.sh BUILD EXPECTED: install BUILD into a scratch prefix; the
# answers file that vimtak-check's manual names is there, and the installed vimtak
# given it prints EXPECTED (the typical aircraft's report) and ends with status 0.
set -eu
build=$1 expected=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch" >/dev/null
answers=$scratch/share/doc/vimtak/examples/typical.answers
[ -f "$answers" ] || { echo "no $answers installed" >&2; exit 1; }
for page in vimtak vimtak-check; do
  grep -q 'examples/typical.answers' "$build/man/$page.1" ||
    { echo "$page's manual does not name examples/typical.answers" >&2; exit 1; }
done
"$scratch/bin/vimtak" < "$answers" > "$scratch/out"
cmp "$scratch/out" "$expected"
echo "typical.answers installed and run"
