#!/usr/bin/env bash
# Every text the sources give to translation is in the translations: Qt's
# lupdate, run over src/ into a copy of the English one, changes nothing.
# A text added or changed in the code without `cmake --build build --target
# update_translations` fails here, before any language misses it.
#   tests/lint/translations.sh SOURCE_ROOT LUPDATE
set -euo pipefail
root=$1 lupdate=$2
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp "$root/translations/tackbloom_en.ts" "$tmp/tackbloom_en.ts"
"$lupdate" -silent -locations none -no-obsolete -source-language en -target-language en \
    "$root/src" -ts "$tmp/tackbloom_en.ts"
if ! diff -u "$root/translations/tackbloom_en.ts" "$tmp/tackbloom_en.ts" >"$tmp/diff"; then
    echo "FAIL: the translations are behind the sources (run the update_translations target):" >&2
    cat "$tmp/diff" >&2
    exit 1
fi
echo "translations: every text of the sources is in them"
