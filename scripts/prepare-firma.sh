#!/usr/bin/env bash
# Creates or refreshes a company directory from the delivered files.
# Program files (screens, windows, file set, dictionaries, help sources) are
# replaced when the build delivers a newer version; FARBEN.DAT is the user's
# colour table and is only written when it is missing. The printer forms
# (return-address lines, head and foot form) are examples the firm adapts:
# they are put into a new company directory only, so that a form the firm
# changed or removed stays as it is. Business data (the database, texts
# the user wrote, printer table) is never touched here.
set -eu
firma=$1
delivered=$2
new_company=0
[ -e "$firma/auftrag.db" ] || new_company=1
mkdir -p "$firma"
for f in "$delivered"/*; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  case "$name" in
    FARBEN.DAT) [ -e "$firma/$name" ] || cp "$f" "$firma/$name" ;;
    *.FOR) [ "$new_company" = 1 ] && [ ! -e "$firma/$name" ] && cp "$f" "$firma/$name" || true ;;
    *) cmp -s "$f" "$firma/$name" || cp "$f" "$firma/$name" ;;
  esac
done
