#!/usr/bin/env bash
# Checks that a Windows program needs nothing to run but Windows itself and
# the engine: it imports addrsift.dll and otherwise only Windows' own DLLs,
# and addrsift.dll, which lies beside it, imports only Windows' own in turn.
# Usage: check-program-imports.sh PROGRAM
set -euo pipefail
export LC_ALL=C

program=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

# The DLLs of Windows' system folder that the program and the engine use.
# One joins the list only if every Windows the program runs on carries it.
windows_dlls=(ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL OLEACC.DLL
  OLEAUT32.DLL SHELL32.DLL SHLWAPI.DLL USER32.DLL UXTHEME.DLL VERSION.DLL WINSPOOL.DRV)
engine_dll=addrsift.dll

# The DLL names of a file's import table, in upper case as Windows compares them.
imports() {
  "$objdump" -p "$1" | awk '/^\tDLL Name: / { print toupper($3) }' | sort -u
}

status=0
# Every import of the file must be one of the allowed names, and the file
# must import each of the required ones; an import table read as empty
# says that the reading failed, as every program imports from Windows.
# Usage: check FILE "REQUIRED..." ALLOWED...
check() {
  local file=$1 required=$2
  shift 2
  local allowed=" $* $required "
  local name found
  name=$(basename "$file")
  found=$(imports "$file" | tr '\n' ' ')
  echo "$name imports:" $found
  if [ -z "$found" ]; then
    echo "$name has no imports that $objdump could read" >&2
    status=1
  fi
  for dll in $found; do
    case "$allowed" in
      *" $dll "*) ;;
      *) echo "$name imports $dll, which is not Windows' own" >&2; status=1 ;;
    esac
  done
  for dll in $required; do
    case " $found " in
      *" $dll "*) ;;
      *) echo "$name does not import $dll" >&2; status=1 ;;
    esac
  done
}

check "$program" "${engine_dll^^}" "${windows_dlls[@]}"
engine="$(dirname "$program")/$engine_dll"
if [ -f "$engine" ]; then
  check "$engine" "" "${windows_dlls[@]}"
else
  echo "$engine_dll is not beside $(basename "$program")" >&2
  status=1
fi
exit $status
