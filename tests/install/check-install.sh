#!/bin/sh
# Installs the suite into a scratch prefix, then starts each program from
# another folder: each must find its own data where it was installed.
set -eu
build=$1
prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/testivo bin/ovrix bin/qcm bin/qcm-pdf \
         share/testivo/testivo.html share/testivo/exemples/capitales.txt share/testivo/exemples/italie.bmp \
         share/ovrix/ovrix.html share/ovrix/Regles.rtf share/ovrix/Exemple.rtf \
         share/applications/testivo.desktop share/applications/ovrix.desktop share/mime/packages/x-qcm-results.xml \
         share/icons/hicolor/scalable/apps/testivo.svg share/icons/hicolor/scalable/apps/ovrix.svg; do
  test -e "$prefix/$f" || { echo "non installé : $f"; exit 1; }
done

cd "$elsewhere"
expect() {  # program, expected output
  out=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$1" --donnees) || { echo "$1 : $out"; exit 1; }
  [ "$out" = "$2" ] || { printf '%s donne :\n%s\nau lieu de :\n%s\n' "$1" "$out" "$2"; exit 1; }
}
expect testivo "aide : $prefix/share/testivo/testivo.html"
expect ovrix "aide : $prefix/share/ovrix/ovrix.html
tutoriel : $prefix/share/ovrix/Regles.rtf
exemple : $prefix/share/ovrix/Exemple.rtf"

# qcm reaches its companion beside it: a PDF from the installed programs.
cp "$prefix/share/testivo/exemples/capitales.txt" .
"$prefix/bin/qcm" check capitales.txt >/dev/null
"$prefix/bin/qcm" pdf --help | grep -q "^usage : qcm pdf"

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$prefix/share/applications/testivo.desktop" "$prefix/share/applications/ovrix.desktop"
else
  echo "desktop-file-validate absent (paquet desktop-file-utils) : entrées non validées"
fi
# Each entry takes the file a double click opens, of its own type.
grep -qx 'Exec=testivo %f' "$prefix/share/applications/testivo.desktop" || { echo "testivo.desktop sans %f"; exit 1; }
grep -qx 'MimeType=application/x-qcm-results;' "$prefix/share/applications/ovrix.desktop" ||
  { echo "ovrix.desktop sans type de fichier"; exit 1; }
# The result files' type, as the desktop's database reads it.
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1
  grep -q '^application/x-qcm-results:\*\.qcm$' "$prefix/share/mime/globs" ||
    { echo "type application/x-qcm-results non reconnu"; exit 1; }
  if command -v xdg-mime >/dev/null 2>&1; then
    : > bilan.qcm
    type=$(XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/share}" xdg-mime query filetype bilan.qcm 2>/dev/null || true)
    case $type in application/x-qcm-results*|"") ;; *) echo "xdg-mime : bilan.qcm est $type"; exit 1 ;; esac
  fi
fi
echo "installation complète dans $prefix"
