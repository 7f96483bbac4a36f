#!/bin/sh
# The game binary on bad folders and bad files: each case ends with a clear message and
# the exit code it names, never a signal or a hang. Usage: bad_input.sh TRACKWORKS_BINARY CONTENT_DIR
set -u
bin=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME CODE TEXT -- ARGS...: runs the binary (60 s at most); its exit code must be CODE
# and its output must hold TEXT.
expect() {
  name=$1 code=$2 text=$3
  shift 4
  timeout -s KILL 60 "$bin" "$@" > "$work/out" 2>&1
  rc=$?
  if [ "$rc" -ne "$code" ] || ! grep -qF -- "$text" "$work/out"; then
    echo "FAIL $name: exit $rc (wanted $code), output:"
    sed 's/^/  | /' "$work/out" | tail -15
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
fresh() { rm -rf "$work/data"; mkdir -p "$work/data"; }

echo "a file" > "$work/a-file"
expect "data folder is a file" 0 "progress is kept in memory only this run" -- --headless --data-dir "$work/a-file"

fresh; mkfifo "$work/data/progress.json"
expect "progress file is a named pipe" 0 "not a regular file" -- --headless --data-dir "$work/data"

fresh; ln -s /dev/zero "$work/data/progress.json"
expect "progress file is /dev/zero" 0 "not a regular file" -- --headless --data-dir "$work/data"

fresh; printf '{"LevelUnlocked5": "1", "LevelUnlocked6": 1, "Level_No": 1.5, "IsNext": true}' > "$work/data/progress.json"
expect "wrong-typed progress values" 0 "dropped" -- --headless --data-dir "$work/data"
grep -q '"LevelUnlocked6": 1' "$work/data/progress.json" || { echo "FAIL: the good key was lost"; failures=$((failures + 1)); }
[ -f "$work/data/progress.json.corrupt-1" ] || { echo "FAIL: the original was not kept"; failures=$((failures + 1)); }

fresh; printf '{"Level_No": 2147483647, "IsNext": 1}' > "$work/data/progress.json"
expect "next level past the last number" 0 "started: scene MainMenu" -- --headless --data-dir "$work/data"

fresh; mkdir "$work/a-folder"
expect "scenario is a folder" 2 "it is a folder" -- --headless --data-dir "$work/data" --scenario "$work/a-folder"

printf 'wait 0.1\n\f\n\v\nexpect scene Splash\n' > "$work/blank.txt"
expect "form feed and vertical tab lines" 0 "scenario passed" -- --headless --data-dir "$work/data" --scenario "$work/blank.txt"

printf 'wait 1e300\n' > "$work/huge.txt"
expect "a wait of 1e300 seconds" 1 "FAIL line 1: wait wants seconds" -- --headless --data-dir "$work/data" --scenario "$work/huge.txt"

printf 'expect timescale nan\n' > "$work/nan.txt"
expect "expect timescale nan" 1 "FAIL line 1: expect timescale wants a finite number" -- --headless --data-dir "$work/data" --scenario "$work/nan.txt"

printf 'set-pref \377Level 1\n' > "$work/key.txt"
expect "a stored key that is not UTF-8" 1 "FAIL line 1: set-pref: the key is not UTF-8 text" -- --headless --data-dir "$work/data" --scenario "$work/key.txt"

# A content folder whose menu scene has a wrong type: a named load error, exit 1.
cp -r "$content" "$work/content"
printf '{"objects": [{"name": "Menu", "children": [7]}]}' > "$work/content/scenes/MainMenu.json"
fresh
expect "menu scene with a wrong type" 1 "MainMenu.json: Menu/?: (object): expected an object entry" -- --headless --data-dir "$work/data" --content "$work/content"

# A level file with an unknown key: the autopilot names the file and what is wrong, exit 1.
rm -rf "$work/content"; cp -r "$content" "$work/content"
sed -i '0,/"name"/s//"nme"/' "$work/content/prefabs/levels/level_1.json"
fresh
expect "autopilot on a broken level file" 1 "the gameplay scene did not load: prefabs/levels/level_1.json" -- --headless --data-dir "$work/data" --content "$work/content" --autoplay 1

[ "$failures" -eq 0 ] && echo "all bad inputs handled"
exit "$failures"
