#!/usr/bin/env bash
# The program install over a program folder in use: the user's files stay
# byte for byte, the program's own files are replaced by new ones (renamed
# into place, so they get new inodes), the language follows the locale or
# MORVU_LANGUAGE, and the menu entry starts the installed program.
#
#   install_program_tests.sh INSTALL_SCRIPT BIN_FOLDER
set -uo pipefail

script=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }
same() { cmp -s "$1" "$2"; }
inode() { stat -c %i "$1"; }
refused() { ! "$@" >/dev/null 2>&1; }

# install [NAME=value ...]: runs the install with a clean locale and the test's
# data home; prints what the script printed.
install() {
  env -u LC_ALL -u LC_MESSAGES -u LANG -u MORVU_LANGUAGE -u MORVU_PROGRAM_FOLDER \
    HOME="$work/home" XDG_DATA_HOME="$work/data" "$@" "$script" "$bin"
}

own_files=(morvu qemtrax morvu_ui_1.bmp morvu_ui_1_bg_jp.bmp morvu_ui_1_bg_en.bmp
           morvu_ui_2.bmp morvu_ui_2_bg_jp.bmp morvu_ui_2_bg_en.bmp)
user_files=(MorVu.ini morvu_idx.dat morvu_dat.dat morvu_dat.csv playlists/trip.lnk
            backup/morvu_idx.dat)

# A program folder in use: settings, catalogue, a playlist, a backup, and an
# older program.
prog=$work/data/morvu
mkdir -p "$prog/playlists" "$prog/backup" "$work/home"
printf '[ProgramData]\nm_LW_X=301\n' >"$prog/MorVu.ini"
for name in morvu_idx.dat morvu_dat.dat morvu_dat.csv playlists/trip.lnk backup/morvu_idx.dat; do
  head -c 300 /dev/urandom >"$prog/$name"
done
cp -a "$prog" "$work/before"
echo "an older morvu" >"$prog/morvu"
echo "an older module" >"$prog/morvu_en.dll"

# First install, Japanese locale: the English module goes.
out=$(install LANG=ja_JP.UTF-8) || fail "the Japanese install failed"
check "the program folder is printed" [ "$out" = "$prog" ]
for name in "${own_files[@]}"; do check "$name installed" same "$bin/$name" "$prog/$name"; done
check "morvu is executable" [ -x "$prog/morvu" ]
check "qemtrax is executable" [ -x "$prog/qemtrax" ]
check "no English module under a Japanese locale" [ ! -e "$prog/morvu_en.dll" ]
for name in "${user_files[@]}"; do check "$name kept" same "$work/before/$name" "$prog/$name"; done
check "no temporaries left" [ -z "$(find "$work/data" -name '.*.??????')" ]
entry=$work/data/applications/morvu.desktop
check "menu entry installed" [ -f "$entry" ]
check "menu entry starts the installed program" grep -qxF "Exec=\"$prog/morvu\" %F" "$entry"
check "menu entry opens folders" grep -q '^MimeType=inode/directory;' "$entry"
check "icon installed" [ -s "$work/data/icons/hicolor/scalable/apps/morvu.svg" ]
if command -v desktop-file-validate >/dev/null; then
  check "menu entry is valid" desktop-file-validate "$entry"
fi

# Second install over the first, English locale: every own file is a new
# file renamed into place, the user's files still untouched.
morvu_inode=$(inode "$prog/morvu")
ini_inode=$(inode "$prog/MorVu.ini")
install LANG=en_GB.UTF-8 >/dev/null || fail "the English install failed"
check "morvu replaced by a new file" [ "$(inode "$prog/morvu")" != "$morvu_inode" ]
check "English module installed" same "$bin/morvu_en.dll" "$prog/morvu_en.dll"
check "settings file not rewritten" [ "$(inode "$prog/MorVu.ini")" = "$ini_inode" ]
for name in "${user_files[@]}"; do check "$name kept again" same "$work/before/$name" "$prog/$name"; done

# The language: LC_ALL over LC_MESSAGES over LANG, MORVU_LANGUAGE over all.
while read -r expect vars; do
  # shellcheck disable=SC2086
  install $vars >/dev/null || fail "install with $vars failed"
  if [ -e "$prog/morvu_en.dll" ]; then got=en; else got=ja; fi
  check "$vars gives $expect (got $got)" [ "$got" = "$expect" ]
done <<'CASES'
ja LANG=ja_JP.UTF-8
en LANG=C.UTF-8
en LC_ALL=en_US.UTF-8 LANG=ja_JP.UTF-8
ja LC_MESSAGES=ja_JP.UTF-8 LANG=en_GB.UTF-8
en MORVU_LANGUAGE=en LANG=ja_JP.UTF-8
ja MORVU_LANGUAGE=ja LANG=en_GB.UTF-8
CASES
check "an unknown language is refused" refused install MORVU_LANGUAGE=fr

# Another program folder, with characters the menu entry has to quote.
other="$work/my \$pics \"morvu\" 100%"
out=$(install MORVU_PROGRAM_FOLDER="$other/" LANG=en_GB.UTF-8) || fail "install into another folder failed"
check "the other folder is printed" [ "$out" = "$other" ]
check "morvu installed into the other folder" same "$bin/morvu" "$other/morvu"
check "the quoted path in the menu entry" \
  grep -qxF 'Exec="'"$work"'/my \\$pics \\"morvu\\" 100%%/morvu" %F' "$entry"
for name in "${user_files[@]}"; do check "$name kept by the other install" same "$work/before/$name" "$prog/$name"; done

# A build that lacks a file: nothing is replaced.
partial=$work/partial
mkdir -p "$partial"
cp "$bin"/morvu "$bin"/morvu_ui_* "$partial"/
echo "a newer morvu" >"$partial/morvu"
check "an incomplete build is refused" refused env -u MORVU_PROGRAM_FOLDER HOME="$work/home" \
  XDG_DATA_HOME="$work/data" "$script" "$partial"
check "the program is not replaced from an incomplete build" same "$bin/morvu" "$prog/morvu"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "all checks passed"
