// A stand-in for the few Win32 calls the engine makes, over POSIX. Only what
// the engine relies on is given, with the Win32 names, types and constants.
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef int BOOL;
typedef uint32_t DWORD;
typedef void* HANDLE;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef const char* LPCSTR;
typedef DWORD* LPDWORD;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef struct _OVERLAPPED* LPOVERLAPPED;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x400u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define IO_REPARSE_TAG_SYMLINK 0xA000000Cu
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define PAGE_READONLY 0x02u
#define FILE_MAP_READ 0x04u

// Windows' record also holds times and sizes, and a second reserved word.
typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    DWORD dwReserved0; // the reparse tag, when the attributes show one
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

// A tag of a reparse point that names another place (a link, a junction).
inline BOOL IsReparseTagNameSurrogate(DWORD tag)
{
    return (tag & 0x20000000u) != 0;
}

// Compares at most count bytes, folding only the ASCII letters; stops where
// both strings end. Unlike strncasecmp it ignores the locale.
int _strnicmp(const char* a, const char* b, size_t count);

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
BOOL WriteFile(HANDLE file, LPCVOID data, DWORD length, LPDWORD written,
               LPOVERLAPPED overlapped);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL CloseHandle(HANDLE handle);

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security,
                          DWORD protection, DWORD maxSizeHigh, DWORD maxSizeLow,
                          LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh,
                     DWORD offsetLow, size_t length);
BOOL UnmapViewOfFile(LPCVOID view);

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA entry);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA entry);
BOOL FindClose(HANDLE find);
