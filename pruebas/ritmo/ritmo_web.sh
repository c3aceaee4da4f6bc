#!/usr/bin/env bash
# The page's pacer against the window's (ritmo_web.mjs), under Debian's node.
set -u
node=/usr/bin/node
[ -x "$node" ] || { echo "FAIL: no $node: apt-get install nodejs"; exit 1; }
exec "$node" "$(dirname "$0")/ritmo_web.mjs" "$1"
