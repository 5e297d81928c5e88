#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch
# root and runs what it installed: the scanner on the example project and
# on an Office document, the editor's registration of the installed add-in.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FEHLER: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libgsf-1-114 libchm1; do
  [[ $depends == *"$library"* ]] || fail "Depends nennt $library nicht: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
private=$(dirname "$(find "$root/usr/lib" -name libkxvbazettelwart.so)")
for file in usr/bin/zettelwart usr/bin/zettelwart-editor usr/share/man/man1/zettelwart.1.gz \
  usr/share/man/de/man1/zettelwart.1.gz usr/share/bash-completion/completions/zettelwart \
  usr/share/applications/zettelwart-editor.desktop; do
  [ -f "$root/$file" ] || fail "$file fehlt im Paket"
done
[ -f "$private/kxvbazettelwart.chm" ] || fail "die Hilfedatei liegt nicht neben dem Add-In"
gzip -t "$root/usr/share/man/man1/zettelwart.1.gz"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/zettelwart-editor.desktop"
fi
for program in "$root/usr/bin/zettelwart" "$root/usr/bin/zettelwart-editor" "$private/libkxvbazettelwart.so"; do
  if ldd "$program" | grep -E "not found|$build"; then fail "$program findet seine Bibliotheken nicht im Paket"; fi
done

export XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=offscreen
out=$("$root/usr/bin/zettelwart" scan --format grep "$source/examples/Beispielprojekt" 2>"$scratch/err")
[ "$(grep -c . <<<"$out")" -eq 9 ] || fail "der installierte Scanner fand nicht 9 ToDos: $out $(cat "$scratch/err")"
fixture="$source/../shared/fixtures/office/npoi-spreadsheet-SimpleMacro.xlsm"
if [ -f "$fixture" ]; then
  "$root/usr/bin/zettelwart" scan --word This --format grep "$fixture" 2>/dev/null | grep -q ":Module1:4: is a test macro" ||
    fail "der installierte Scanner liest keine Office-Dokumente"
fi
"$root/usr/bin/zettelwart-editor" --register "$private/libkxvbazettelwart.so" >"$scratch/register.log" 2>&1 ||
  { cat "$scratch/register.log"; fail "Registrierung des installierten Add-Ins"; }
grep -q "$private/libkxvbazettelwart.so" "$XDG_CONFIG_HOME/kx-vba-zettelwart/registry.ini" ||
  fail "die Registrierung nennt das installierte Add-In nicht"
echo "Paket $(basename "$deb") geprüft"
