#!/usr/bin/env bash
# Creates or refreshes a company directory from the delivered files.
# Program files (screens, windows, file set, dictionaries, help sources) are
# replaced when the build delivers a newer version; FARBEN.DAT is the user's
# colour table and is only written when it is missing. Business data (the
# database, texts the user wrote, printer table) is never touched here.
set -eu
firma=$1
delivered=$2
mkdir -p "$firma"
for f in "$delivered"/*; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  case "$name" in
    FARBEN.DAT) [ -e "$firma/$name" ] || cp "$f" "$firma/$name" ;;
    *) cmp -s "$f" "$firma/$name" || cp "$f" "$firma/$name" ;;
  esac
done
