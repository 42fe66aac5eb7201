#!/usr/bin/env bash
# docs_klassen.sh QOR FILE: FILE (docs/klassen.md) is exactly what "qor klassen --markdown" prints now.
set -u
qor=$1 file=$2
if ! diff -u "$file" <("$qor" klassen --markdown); then
    echo "FAIL: $file does not match the class library any more. Regenerate it with"
    echo "  $qor klassen --markdown > $file"
    exit 1
fi
