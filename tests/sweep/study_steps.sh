# Shell functions shared by the study tests, which run the README's own command lines.
# Sourced, not run.

# readme_block README LINE: the code block of README (fenced, or indented by four spaces)
# that holds a line equal to LINE, as the user copies it. Fails unless exactly one does.
readme_block() {
  awk -v mark="$2" '
    function flush() {
      if (found) { printf "%s", block; blocks++ }
      block = ""; found = 0
    }
    fence && /^```/ { fence = 0; flush(); next }
    fence { line = $0 }
    !fence && /^```/ { flush(); fence = 1; next }
    !fence && /^    / { line = substr($0, 5) }
    !fence && !/^    / { flush(); next }
    { block = block line "\n"; if (line == mark) found = 1 }
    END { flush(); exit blocks == 1 ? 0 : 1 }
  ' "$1" || { echo "README: not one code block with the line: $2" >&2; return 1; }
}

# block_line BLOCK PREFIX: the line of BLOCK that starts with PREFIX.
block_line() {
  printf '%s\n' "$1" | awk -v prefix="$2" 'index($0, prefix) == 1 { print; found = 1; exit }
    END { exit !found }' || { echo "README block has no line starting with: $2" >&2; return 1; }
}

# design_rows FILE: the number of whole design rows of a result file (lines ended by their
# line feed that start with a design number); 0 when there is no such file.
design_rows() {
  [ -f "$1" ] || { echo 0; return 0; }
  head -n "$(wc -l <"$1")" "$1" | grep -c '^[0-9]' || true
}

# descendants PID: the process ids of every descendant of PID.
descendants() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every 0.05 s until it succeeds; fails
# naming WHAT after SECONDS.
wait_until() {
  local seconds=$1 what=$2 deadline
  shift 2
  deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "not within $seconds s: $what" >&2
      return 1
    fi
    sleep 0.05
  done
}
