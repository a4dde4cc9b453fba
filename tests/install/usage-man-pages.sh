#!/usr/bin/env bash
# Every program has --help and --version, and its manual page names exactly the options its
# --help names (both are made from PROGRAM.usage; this catches a generator or a program
# that prints something else). The manual pages also format without a warning.
#
#   usage-man-pages.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
status=0
options() { grep -o -- '--[a-z][a-z0-9-]*' | sort -u; }
for program in korvane korvane-ctl korvane-macro korvane-devsim; do
  exe=$build/bin/$program
  page=$build/share/man/man1/$program.1
  help=$("$exe" --help) || { echo "$program --help failed" >&2; status=1; continue; }
  version=$("$exe" --version) || { echo "$program --version failed" >&2; status=1; continue; }
  case "$version" in "$program "*) ;; *) echo "$program --version: $version" >&2; status=1 ;; esac
  # The page as a reader sees it (roff escapes removed), without a formatting warning.
  text=$(MANWIDTH=200 man --warnings -l "$page" 2>"$build/$program.man-warnings" | col -b)
  if [ -s "$build/$program.man-warnings" ]; then
    echo "$program.1: $(cat "$build/$program.man-warnings")" >&2; status=1
  fi
  if ! diff <(options <<<"$help") <(options <<<"$text") >"$build/$program.options.diff"; then
    echo "$program: --help and the manual page name different options:" >&2
    cat "$build/$program.options.diff" >&2; status=1
  fi
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
    grep -q "^$section" <<<"$text" || { echo "$program.1 lacks $section" >&2; status=1; }
  done
done
exit $status
