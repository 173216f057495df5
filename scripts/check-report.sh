# The end-to-end runners' verdict on a run; sourced by e2e-helpers.sh,
# whose wait_for it uses.

# check_report solved|no-packing TITLE PUZZLEFILE PACK_PROGRAM PRACTICE_OUTPUT:
# the solver's title reports the outcome with the steps that karvento-pack
# counts on the same file, and the practice puzzle agrees (solved, or not a
# piece moved). Calls the caller's `fail MESSAGE` on the first mismatch.
check_report() {
  local outcome=$1 title=$2 puzzle=$3 pack=$4 practice_out=$5 expected_steps
  expected_steps=$("$pack" "$puzzle" | sed -n 's/^steps //p' || true)
  case $outcome in
    solved)
      [[ $title =~ ^solver\ time=[0-9.E-]+\ ([0-9]+)$ ]] || fail "unexpected title '$title'"
      [[ ${BASH_REMATCH[1]} == "$expected_steps" ]] || fail "steps ${BASH_REMATCH[1]}, karvento-pack says $expected_steps"
      TIMEOUT=10 wait_for grep -q "practice: solved" "$practice_out" || fail "the puzzle is not solved"
      ;;
    no-packing)
      [[ $title =~ ^solver\ time=[0-9.E-]+\ ([0-9]+)\ no\ packing$ ]] || fail "unexpected title '$title'"
      [[ ${BASH_REMATCH[1]} == "$expected_steps" ]] || fail "steps ${BASH_REMATCH[1]}, karvento-pack says $expected_steps"
      if grep -qE "practice: [1-9][0-9]* of" "$practice_out"; then fail "a piece was moved"; fi
      ;;
  esac
}
