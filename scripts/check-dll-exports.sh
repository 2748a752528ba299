#!/usr/bin/env bash
# Checks that addrsift.dll exports the engine class's constructor, destructor
# and member functions and nothing else. Usage: check-dll-exports.sh DLL
set -euo pipefail
export LC_ALL=C

dll=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
cxxfilt=${CXXFILT:-x86_64-w64-mingw32-c++filt}

expected=$(sort <<'LIST'
CEmailExtractor::CEmailExtractor()
CEmailExtractor::~CEmailExtractor()
CEmailExtractor::Empty()
CEmailExtractor::Add(char const*, int)
CEmailExtractor::Save(char const*, char const*)
CEmailExtractor::ParseFolder(char const*, bool, char const*, int (*)(char const*, void*), void*)
CEmailExtractor::CountFilesInFolder(char const*, bool, char const*)
CEmailExtractor::SearchFolder(char const*, bool, char const*)
CEmailExtractor::SearchFile(char const*)
CEmailExtractor::SearchBuffer(char*, unsigned int)
CEmailExtractor::SearchPDFBuffer(char*, unsigned int)
LIST
)

# The names follow the name pointer table's heading, one a line, up to the
# next blank line. Constructors and destructors come in two variants each.
actual=$("$objdump" -p "$dll" \
  | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 } on { print $NF }' \
  | "$cxxfilt" | sort -u)

echo "$actual"
if [ "$actual" != "$expected" ]; then
  echo "addrsift.dll exports differ from the class's members:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
