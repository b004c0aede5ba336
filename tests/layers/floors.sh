#!/bin/sh
# floors.sh VIEWS SRC: every module links only modules of its own floor or below, and
# no source reaches another folder by a relative path.
#
# The floors: core depends on nothing; input, spring, energy and output only on core;
# app on those; tool, the tools' floor, on core alone. Every other folder is a tool: it
# may link anything, and nothing of the floors above may link a tool. A module may
# always link a module of its own folder.
set -eu
views=$1 src=$2
floor_of() {
  case $1 in
    core) echo core ;;
    input | spring | energy | output) echo model ;;
    app) echo app ;;
    tool) echo tool ;;
    *) echo tools ;;
  esac
}
may_link() {  # FLOOR LINKED-FLOOR
  case "$1:$2" in
    core:*) return 1 ;;
    model:core | app:core | app:model | tool:core | tools:*) return 0 ;;
    *) return 1 ;;
  esac
}
failures=0 links=0
for view in "$views"/*; do
  module=$(basename "$view")
  folder=$(sed -n 1p "$view")
  for linked in $(sed -n 2p "$view"); do
    linked_folder=$(sed -n 1p "$views/$linked")
    links=$((links + 1))
    [ "$linked_folder" = "$folder" ] && continue
    if ! may_link "$(floor_of "$folder")" "$(floor_of "$linked_folder")"; then
      echo "$module ($folder, floor $(floor_of "$folder")) links $linked ($linked_folder," \
        "floor $(floor_of "$linked_folder"))" >&2
      failures=$((failures + 1))
    fi
  done
done
[ "$links" -gt 0 ] || { echo "no links in $views" >&2; exit 1; }
# An include by a relative path would pass by the include path.
if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*\.\./' "$src" >&2; then
  echo "an #include reaches another folder by a relative path" >&2
  failures=$((failures + 1))
fi
echo "$links links checked, $failures wrong"
[ "$failures" -eq 0 ]
