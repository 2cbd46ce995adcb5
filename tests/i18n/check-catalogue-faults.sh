#!/usr/bin/env bash
# tests/i18n/check-catalogue-faults.sh ROOT: the catalogue check catches what
# it is for. On a small tree of its own (the real extraction scripts, one game
# source, one page, one catalogue) it must pass as made, then fail, naming
# the place, on each planted fault: a Korean text with no English, one with
# empty or fuzzy English, a placeholder lost or renumbered, markup dropped,
# a catalogue msgfmt refuses, and a Korean text with English that is not
# given to the translation call (in the game and on the page).
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
check="$root/tests/i18n/check-catalogue.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

fresh() {
  rm -rf "$tree"/*
  mkdir -p "$tree/po" "$tree/game/ui" "$tree/app/web" "$tree/engine" "$tree/tests/i18n"
  cp "$root/po/extract" "$root/po/page-strings.py" "$tree/po/"
  cat >"$tree/game/ui/Hints.cpp" <<'CPP'
// 설명: a comment is no text of the screen.
const char* Hint() { return engine::Tr("고용"); }
engine::Message Stage(int n) { return engine::Message("<b>제 {0}막</b>", n); }
const char* Log() { return "merge success"; }
CPP
  cat >"$tree/app/web/shell.html" <<'HTML'
<html lang="ko"><body>
<div id="status">불러오는 중…</div>
<script>var failed = N('게임을 시작하지 못했습니다.'); townguardPage.text(status, '불러오는 중…');</script>
</body></html>
HTML
  cat >"$tree/po/en.po" <<'PO'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "고용"
msgstr "Hire"

msgid "<b>제 {0}막</b>"
msgstr "<b>Act {0}</b>"

msgid "불러오는 중…"
msgstr "Loading…"

msgid "게임을 시작하지 못했습니다."
msgstr "The game could not start."
PO
}

# expect NAME WANT(pass|fail) PATTERN: runs the check on the tree.
expect() {
  local name=$1 want=$2 pattern=$3 out code
  out=$(bash "$check" "$tree" 2>&1)
  code=$?
  if { [ "$want" = pass ] && [ "$code" -ne 0 ]; } || { [ "$want" = fail ] && [ "$code" -eq 0 ]; } ||
     ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL $name: wanted $want matching '$pattern', exit $code:" >&2
    sed 's/^/    /' <<<"$out" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

fresh
expect "as made" pass "every Korean text"

fresh
echo 'const char* Planted() { return "새 버튼"; }' >>"$tree/game/ui/Hints.cpp"
expect "a planted Korean text without English" fail "#: game/ui/Hints.cpp:5"

fresh
sed -i 's/^msgstr "Hire"$/msgstr ""/' "$tree/po/en.po"
expect "an empty English" fail "#: game/ui/Hints.cpp:2"

fresh
sed -i 's/^msgid "고용"$/#, fuzzy\nmsgid "고용"/' "$tree/po/en.po"
expect "a fuzzy English" fail "#: game/ui/Hints.cpp:2"

fresh
sed -i 's|^<div id="status">불러오는 중…</div>$|<div id="status" title="잠시만요">불러오는 중…</div>|' "$tree/app/web/shell.html"
expect "a page attribute without English" fail "#: app/web/shell.html:2"

fresh
sed -i "s|^<script>var failed = .*|<script>var more = '다시 시도';</script>|" "$tree/app/web/shell.html"
expect "a page script text without English" fail "#: app/web/shell.html:3"

fresh
sed -i 's|^msgstr "<b>Act {0}</b>"$|msgstr "<b>Act</b>"|' "$tree/po/en.po"
expect "a placeholder lost" fail 'po/en.po:9: "<b>제 {0}막</b>" keeps \[ {0} </b> <b> \] but its English "<b>Act</b>"'

fresh
sed -i 's|^msgstr "<b>Act {0}</b>"$|msgstr "<b>Act {1}</b>"|' "$tree/po/en.po"
expect "a placeholder renumbered" fail 'has \[ {1} </b> <b> \]'

fresh
sed -i 's|^msgstr "<b>Act {0}</b>"$|msgstr "Act {0}"|' "$tree/po/en.po"
expect "markup dropped" fail 'English "Act {0}" has \[ {0} \]'

fresh
printf '\nmsgid "고용"\nmsgstr "Hire again"\n' >>"$tree/po/en.po"
expect "a catalogue msgfmt refuses" fail "msgfmt --check fails"

fresh
sed -i 's|engine::Tr("고용")|"고용"|' "$tree/game/ui/Hints.cpp"
expect "a Korean text with English, not translated" fail "not given to the translation call"
expect "... named by its place" fail "#: game/ui/Hints.cpp:2"

fresh
sed -i "s|N('게임을 시작하지 못했습니다.')|'게임을 시작하지 못했습니다.'|" "$tree/app/web/shell.html"
expect "a page text with English, not translated" fail "#: app/web/shell.html:3"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) of the catalogue check went wrong" >&2
  exit 1
fi
