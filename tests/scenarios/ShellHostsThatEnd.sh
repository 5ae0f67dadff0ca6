#!/usr/bin/env bash
# zentak-device shell, fed line by line: a host that crashed, or whose process was killed from
# outside, is seen as not running by every command and boots again; help lists the commands and
# exit ends the shell before the lines after it.
#   ShellHostsThatEnd.sh DEVICE ROOT
set -uo pipefail
device=$1
root=$2
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A host that crashes: its crash is the only error; stop says it is not running, boot starts it again.
out=$(printf '%s\n' "boot testboard" "send testboard crash" "dump testboard" "stop testboard" \
        "boot testboard" "dump testboard" "help" "exit" "echo after exit" |
      "$device" shell --root "$root/crash" --fresh 2>"$root.crash.err")
status=$?
expected_err='<stdin>:2: testboard stopped answering: it ended with signal 6 (Aborted)
<stdin>:3: testboard is not running (it ended with signal 6 (Aborted))
<stdin>:4: testboard is not running (it ended with signal 6 (Aborted))'
[[ $status == 1 ]] || fail "crash: exit status $status, not 1"
[[ $(cat "$root.crash.err") == "$expected_err" ]] || fail "crash: standard error is"$'\n'"$(cat "$root.crash.err")"
grep -q '^  host testboard boots=2$' <<<"$out" || fail "crash: no dump of the second boot"$'\n'"$out"
grep -q '^  boot HOST | stop HOST' <<<"$out" || fail "crash: help lists no commands"
grep -q 'after exit' <<<"$out" && fail "crash: lines after exit ran"

# A host killed with SIGKILL while the shell waits for its next line.
coproc DEV { exec "$device" shell --root "$root/kill" --fresh 2>&1; }
shell_pid=$DEV_PID
say() { echo "$1" >&"${DEV[1]}"; }
seen=""
until_line() {  # reads what the shell prints up to the line $1
  local line
  while IFS= read -r line <&"${DEV[0]}"; do
    seen+="$line"$'\n'
    [[ $line == "$1" ]] && return 0
  done
  return 1
}
say "boot testboard"
say "echo booted"
until_line booted || fail "kill: the shell ended before the host booted"
host=$(cat /proc/"$shell_pid"/task/*/children)
[[ $host =~ ^[0-9]+\ ?$ ]] || fail "kill: not one host process: '$host'"
# Boot comes right after the kill, before the process may have been torn down.
kill -KILL $host
for line in "boot testboard" "dump testboard" "stop testboard" "stop testboard" "echo done"; do say "$line"; done
until_line done || fail "kill: the shell ended early"
say "quit"
wait "$shell_pid"
status=$?
[[ $status == 1 ]] || fail "kill: exit status $status, not 1"
grep -q '^  host testboard boots=2$' <<<"$seen" || fail "kill: no dump of the second boot"
errors=$(grep '^<stdin>:' <<<"$seen")
[[ $errors == '<stdin>:6: testboard is not running' ]] || fail "kill: the errors are"$'\n'"$errors"

((failures == 0)) || { echo "--- kill: the shell printed"$'\n'"$seen" >&2; exit 1; }
