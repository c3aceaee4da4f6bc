#!/usr/bin/env bash
# The page's CRT numbers against the window's (crt_web.mjs), under Debian's node.
set -u
node=/usr/bin/node
[ -x "$node" ] || { echo "FAIL: no $node: apt-get install nodejs"; exit 1; }
exec "$node" "$(dirname "$0")/crt_web.mjs" "$1"
