#!/usr/bin/env bash
# The real program and its process: the session ending (SIGTERM, SIGHUP) at each screen, and a
# whole test under strace in a read-only data set that must leave every file as it was.
# Usage: session_test.sh GEOTEST XCLIENT SAMPLE_DIR
set -uo pipefail
geotest=$1 xclient=$2 sample=$3
source "$(dirname "${BASH_SOURCE[0]}")/xtest_lib.sh"
start_xvfb
command -v strace >/dev/null || { echo "missing strace: run scripts/install-deps.sh"; exit 1; }

# ---- The session ending ----------------------------------------------------------------------
for signal in TERM HUP; do
  for where in start middle results; do
    start "$sample"
    form1=$(window_of_size "$title_start" 360x250) || { fail "no start screen"; continue; }
    if [ "$where" != start ]; then
      form2=$(to_question_screen "$form1") || { fail "no question screen"; continue; }
      for _ in 1 2 3; do click "$form2" 781 284; done
      if [ "$where" = results ]; then
        answer_all "$sample" "$form2" >/dev/null
        wait_window "$title_results" >/dev/null || { fail "no results screen"; continue; }
      fi
    fi
    settle
    kill -s "$signal" $pid
    expect_exit_zero "SIG$signal on the $where screen ends the program with 0"
  done
done

# ---- Nothing written, even in a read-only data set --------------------------------------------
data="$work/readonly"
mkdir -p "$data"
cp -r "$sample/Question" "$sample/Pic" "$sample/Answer" "$data/"
chmod -R a-w "$data"
before=$(cd "$data" && find . -printf '%p %s %T@ %m\n' | sort | md5sum)
trace="$work/trace"
start "$data" strace -f -qq -o "$trace" -e trace=%file,ftruncate,memfd_create
if form1=$(window_of_size "$title_start" 360x250); then
  xdotool type --delay 10 "Иванов"
  form2=$(to_question_screen "$form1")
  answer_all "$data" "$form2"
  if form3=$(wait_window "$title_results"); then
    click "$form3" 333 364
    expect_exit_zero "a whole test in a read-only data set ends with 0"
  else
    fail "no results screen in the read-only data set"
  fi
else
  fail "no start screen in the read-only data set"
fi
after=$(cd "$data" && find . -printf '%p %s %T@ %m\n' | sort | md5sum)
[ "$before" = "$after" ] && pass "the data set is unchanged" || fail "the data set changed"

# Calls that create, write or remove files. The host's libraries may keep caches and the window
# system's runtime folder; those are named here and allowed.
allowed='"(/dev/|/proc/|/tmp/runtime-|/run/user/|'"$HOME"'/\.cache/(fontconfig|mesa_shader_cache|qtshadercache)|/var/cache/fontconfig)'
writes=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^[0-9]+ +(creat|unlink|unlinkat|rename|renameat2?|mkdir|mkdirat|rmdir|truncate|ftruncate|link|linkat|symlink|symlinkat)\(' "$trace" \
         | grep -vE "$allowed" | grep -v ' = -1 ' || true)
if [ -z "$writes" ]; then
  pass "the program created, wrote and removed no file"
else
  fail "the program wrote to files:"
  echo "$writes" | head -20
fi
finish
