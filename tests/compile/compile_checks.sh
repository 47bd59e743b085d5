#!/bin/sh
# Compiles each variant of EventPayloadTypes.cpp: the right uses must compile, every wrong
# one must be refused by the compiler. Usage: compile_checks.sh ROOT CXX
root=$1
cxx=$2
src="$root/tests/compile/EventPayloadTypes.cpp"
flags="-std=c++20 -fsyntax-only -Werror=unused-result -I$root"
status=0
if ! "$cxx" $flags -DRIGHT "$src"; then
  echo "FAIL: the right uses of the event bus do not compile"
  exit 1
fi
for variant in SEND_OTHER_TYPE SEND_CONVERTIBLE_TYPE SEND_NOTHING_FOR_A_PAYLOAD SEND_A_PAYLOAD_FOR_NOTHING \
  LISTEN_WITH_OTHER_TYPE LISTEN_WITH_OTHER_MEMBER LISTEN_WITH_CONVERTIBLE_MEMBER LISTEN_WITHOUT_KEEPING; do
  if "$cxx" $flags "-D$variant" "$src" 2>/dev/null; then
    echo "FAIL: $variant compiles"
    status=1
  else
    echo "ok: $variant is refused"
  fi
done
exit $status
