#!/usr/bin/env bash
# The edges the fuzz run covered in the addon and in the toolkit, from libFuzzer's -print_coverage
# lines in its log: "COVERED_FUNC: hits: N edges: covered/total function file:line".
#   coverage.sh SOURCE_DIR FUZZ_LOG
set -euo pipefail
source_dir=$1
awk -v root="$source_dir/" '
  /^(UN)?COVERED_FUNC:/ {
    split($5, e, "/")
    file = $NF
    sub(/:[0-9]+$/, "", file)
    if (index(file, root "addons/ofxPhysics/src/") == 1) part = "addon (addons/ofxPhysics/src)"
    else if (index(file, root "toolkit/src/platform/") == 1) part = "toolkit'"'"'s platform units (GLFW, GL; no window here)"
    else if (index(file, root "toolkit/") == 1) part = "toolkit (toolkit/, without its platform units)"
    else next
    covered[part] += e[1]; total[part] += e[2]
  }
  END {
    for (part in total) printf "edges covered in the %s: %d of %d\n", part, covered[part], total[part]
  }' "$2" | sort
