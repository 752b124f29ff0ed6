#!/usr/bin/env bash
# Tries the programs without the network: starts the fake forum on 127.0.0.1 and runs a program
# against it; the fake forum stops when the program ends.
#   bash scripts/demo.sh                 the window (needs a display)
#   FAKE_FORUM_WEB=refuses bash scripts/demo.sh
#                                        the same on a forum whose web search refuses programs, as
#                                        today's does: the rows come from its client interface
#   bash scripts/demo.sh cli [options] TARGET
#                                        tieba-search-cli, built with its web and client
#                                        addresses on the fake forum (e.g. cli -b 编程 --all 内存),
#                                        and its mobile search with the fake's login
#                                        (cli --source mobile --threads-only 内存)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=build/demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target fake-forum-server -j "$(nproc)"

log=$(mktemp)
"$build/tests/fake_forum/fake-forum-server" 10 12 >"$log" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do
  grep -q '^port ' "$log" && break
  sleep 0.1
done
port=$(sed -n 's/^port //p' "$log")
forum="http://127.0.0.1:$port"
echo "fake forum listening on $forum" >&2

if [[ "${1:-}" == cli ]]; then
  shift
  cmake -S . -B "$build" -DFORUM_HOST="127.0.0.1:$port" -DFORUM_CLIENT_HOST="127.0.0.1:$port" \
    >/dev/null
  cmake --build "$build" --target tieba-search-cli -j "$(nproc)" >/dev/null
  # The fake's login, in a file only this user may read, as a user's own would be.
  cookies=$(umask 077 && mktemp)
  trap 'kill "$server" 2>/dev/null; rm -f "$log" "$cookies"' EXIT
  sed -n 's/^login //p' "$log" >"$cookies"
  "$build/cli/tieba-search-cli" --mobile-address "$forum" --cookie-file "$cookies" "$@"
  exit
fi
# Both roads point at the fake forum: its web search answers, or refuses when started so, and its
# client interface answers then.
cmake -S . -B "$build" -DFORUM_HOST="127.0.0.1:$port" -DFORUM_CLIENT_HOST="127.0.0.1:$port" >/dev/null
cmake --build "$build" --target tieba-search -j "$(nproc)"
"$build/app/tieba-search"
