#!/bin/sh
# Fails on a parameterised test whose parameter value GoogleTest can only print as raw bytes
# ("40-byte object <...>") or as an address ("0x55d1c2a0b0c0"): a failure report must say which case
# failed. Arguments: the test programs.
status=0
for program in "$@"; do
  if ! listing=$("$program" --gtest_list_tests); then
    echo "$program cannot list its tests"
    status=1
    continue
  fi
  unreadable=$(printf '%s\n' "$listing" | grep -E 'GetParam\(\) = .*([0-9]+-byte object <|0x[0-9a-f]{6,})')
  if [ -n "$unreadable" ]; then
    printf '%s:\n%s\n' "$program" "$unreadable"
    status=1
  fi
done
exit $status
