#!/usr/bin/env bash
# tests/i18n/check-catalogue.sh ROOT: the English catalogue is sound and
# complete. po/en.po passes msgfmt --check; every Korean text of the sources
# (po/extract korean: every string literal with Hangul, wrapped or not) has an
# English entry that is neither empty nor fuzzy; and every entry's English
# keeps its Korean's placeholders ({0}, {1}: in any order, none lost, none
# added) and its label markup (<b>, <color=...>), which the English must
# carry the same; and every Korean text of the sources is passed to the
# translation call (po/extract calls), so none is shown untranslated in
# English. Prints each fault with its place; exits 1 on any.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
po=${2:-$root/po/en.po}
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

if ! msgfmt --check -o /dev/null "$po" 2>"$work/msgfmt"; then
  echo "msgfmt --check fails on $po:" >&2
  cat "$work/msgfmt" >&2
  status=1
fi

if ! "$root/po/extract" korean "$work/sources.pot" "$root" 2>"$work/extract.log"; then
  echo "cannot extract the Korean texts of the sources:" >&2
  cat "$work/extract.log" >&2
  exit 1
fi
# A Korean text that reaches the screen without the translation call shows
# in Korean whatever the player chose: each must be among the texts the
# call is given (po/extract calls), compared by text.
if ! "$root/po/extract" calls "$work/calls.pot" "$root" 2>"$work/extract-calls.log"; then
  echo "cannot extract the texts given to the translation call:" >&2
  cat "$work/extract-calls.log" >&2
  exit 1
fi
# Those of the sources that only one of the two holds, then of them the
# Korean ones: the unwrapped.
msgcomm --unique --no-wrap "$work/sources.pot" "$work/calls.pot" -o "$work/only-one.pot" 2>/dev/null
: >"$work/unwrapped"
if [ -s "$work/only-one.pot" ]; then
  msgcomm --more-than=1 --no-wrap "$work/sources.pot" "$work/only-one.pot" -o - 2>/dev/null |
    awk 'BEGIN { RS = ""; FS = "\n" }
         $0 ~ /(^|\n)msgid ""\nmsgstr/ { next }
         { id = 0
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^msgid/) id = 1; else if ($i ~ /^msgstr/) id = 0
             if ($i ~ /^#:/ || id) print $i
           }
           print "" }' >"$work/unwrapped"
fi
if grep -q '^msgid' "$work/unwrapped"; then
  echo "Korean texts of the sources not given to the translation call (wrap each in engine::Tr, engine::Message," >&2
  echo "SetTranslated, TrNoop; on the page townguardPage.tr, .text or N):" >&2
  grep -v '^$' "$work/unwrapped" >&2
  status=1
fi

# The sources' texts with the catalogue's English merged in: those left
# empty or fuzzy have none yet, and are shown with their places.
if ! msgmerge --quiet --no-fuzzy-matching --no-wrap -o "$work/merged.po" "$po" "$work/sources.pot" 2>"$work/msgmerge"; then
  cat "$work/msgmerge" >&2
  status=1
fi
for kind in --untranslated --only-fuzzy; do
  # Each entry's places and Korean; the header (the empty id) is none.
  msgattrib "$kind" --no-obsolete --no-wrap "$work/merged.po" 2>/dev/null |
    awk 'BEGIN { RS = ""; FS = "\n" }
         $0 ~ /(^|\n)msgid ""\nmsgstr/ { next }
         { id = 0
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^msgid/) id = 1; else if ($i ~ /^msgstr/) id = 0
             if ($i ~ /^#:/ || id) print $i
           }
           print "" }' >>"$work/missing"
done
if grep -q '^msgid' "$work/missing"; then
  echo "Korean texts of the sources without English in $po (add each entry, then msgfmt --check):" >&2
  grep -v '^$' "$work/missing" >&2
  status=1
fi

# What a text must keep: its placeholders as a set, its markup tags as a list.
cat >"$work/keeps.sh" <<'SH'
keeps() { { grep -o '{[0-9][0-9]*}' | sort -u; printf '%s\n' "$1" | grep -o '<[^>]*>' | sort; } | tr '\n' ' '; }
SH
cat >"$work/entry.sh" <<'SH'
. "$(dirname "$0")/keeps.sh"
english=$(cat)
[ -n "$MSGEXEC_MSGID" ] && [ -n "$english" ] || exit 0
ko=$(printf '%s' "$MSGEXEC_MSGID" | keeps "$MSGEXEC_MSGID")
en=$(printf '%s' "$english" | keeps "$english")
if [ "$ko" != "$en" ]; then
  printf '%s: "%s" keeps [ %s] but its English "%s" has [ %s]\n' "$MSGEXEC_LOCATION" "$MSGEXEC_MSGID" "$ko" "$english" "$en"
fi
SH
msgexec -i "$po" sh "$work/entry.sh" >"$work/placeholders" 2>&1
if [ -s "$work/placeholders" ]; then
  echo "entries whose English does not keep the Korean's placeholders or markup:" >&2
  cat "$work/placeholders" >&2
  status=1
fi

if [ "$status" -eq 0 ]; then
  echo "catalogue: $(msgfmt --statistics -o /dev/null "$po" 2>&1); every Korean text of the sources has English with its placeholders"
fi
exit "$status"
