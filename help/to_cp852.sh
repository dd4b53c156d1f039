#!/bin/sh
# Converts a UTF-8 help page to code page 852 with CR LF after every line.
set -e
iconv -f UTF-8 -t CP852 "$1" | sed 's/$/\r/' > "$2.tmp"
mv "$2.tmp" "$2"
