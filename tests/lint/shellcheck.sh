#!/usr/bin/env bash
# Runs shellcheck (warnings and errors) over the project's shell scripts:
# every *.sh under scripts/, tests/, bench/ and tools/, and .ci/run.
# Sourced libraries are followed (-x); a "source=" directive in a script is
# read relative to that script, or else to the source root.
# Exits non-zero, printing the findings, if any script has one, and fails
# when shellcheck is not installed.
#   tests/lint/shellcheck.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

if ! command -v shellcheck >/dev/null 2>&1; then
    echo "FAIL: shellcheck is not installed (scripts/setup.sh --tests installs it; or: apt-get install shellcheck)" >&2
    exit 1
fi

scripts=()
# A git checkout whose top is the source root lists its tracked scripts;
# anything else (an unpacked source tree) is searched.
if prefix="$(git rev-parse --show-prefix 2>/dev/null)" && [ -z "$prefix" ]; then
    while IFS= read -r -d '' f; do
        # A tracked file deleted in the working tree has nothing to check.
        [ -f "$f" ] && scripts+=("$f")
    done < <(git ls-files -z -- 'scripts/*.sh' 'tests/*.sh' 'bench/*.sh' 'tools/*.sh' '.ci/run')
else
    while IFS= read -r -d '' f; do
        scripts+=("$f")
    done < <(find scripts tests bench tools -type f -name '*.sh' -print0 2>/dev/null | sort -z
             [ -f .ci/run ] && printf '%s\0' .ci/run)
fi

if [ "${#scripts[@]}" -eq 0 ]; then
    echo "FAIL: found no shell scripts to check under $root" >&2
    exit 1
fi

if shellcheck -x -S warning -P "SCRIPTDIR:$root" "${scripts[@]}"; then
    echo "shellcheck: ${#scripts[@]} scripts, no findings at warning level or above"
else
    status=$?
    echo "FAIL: shellcheck found problems (status $status) in the scripts above" >&2
    exit 1
fi
