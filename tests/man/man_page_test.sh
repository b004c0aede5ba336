#!/bin/sh
# man_page_test.sh PROGRAM PAGE VERSION: the manual page PAGE of the built PROGRAM
# renders without a warning, has the sections of every page of the project, carries
# the project's VERSION and names every option that `PROGRAM --help` lists.
set -eu
program=$1 page=$2 version=$3
fail() { echo "$page: $*" >&2; exit 1; }

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"

text=$(groff -man -Tascii -P-c -P-b -P-u -P-o "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLE "SEE ALSO"; do
  printf '%s\n' "$text" | grep -qx "$section" || fail "no section $section"
done
printf '%s\n' "$text" | grep -q "vimtak $version" || fail "not marked vimtak $version"

help=$("$program" --help) || fail "$program --help failed"
options=$(printf '%s\n' "$help" | grep -E '^ +-' | grep -oE '(^| |,)--?[A-Za-z0-9][-A-Za-z0-9]*' |
  tr -d ' ,' | sort -u)
# The paragraph tags of the OPTIONS section: lines that start with an option.
tags=$(printf '%s\n' "$text" | sed -n '/^OPTIONS$/,/^[A-Z]/p' | grep -E '^ +-')
for option in $options --help --version; do
  printf '%s\n' "$tags" | grep -qE -- "(^ +|, )$option( |,|$)" ||
    fail "option $option of --help is not described under OPTIONS"
done
# Every option of the usage lines stands in the synopsis.
usage=$(printf '%s\n' "$help" | sed -n '/^usage:/,/^[^ u]/p' | grep -E '^(usage:| )' | grep -vE '^ +-')
synopsis=$(printf '%s\n' "$text" | sed -n '/^SYNOPSIS$/,/^[A-Z]/p')
for option in $(printf '%s\n' "$usage" | grep -oE '(\[| )--?[A-Za-z0-9][-A-Za-z0-9]*' | tr -d ' [' | sort -u); do
  printf '%s\n' "$synopsis" | grep -qE -- "(^| |\[)$option( |=|\[|\]|$)" ||
    fail "option $option of the usage is not in the SYNOPSIS"
done
echo "$page: $(printf '%s\n' "$options" | wc -w) options of --help described"
