// The address extraction engine: walks folders, scans files and keeps the
// addresses found, each once, in the order of discovery.
#pragma once

#if defined(_WIN32)
#  if defined(ADDRSIFT_BUILDING)
#    define ADDRSIFT_API __declspec(dllexport)
#  else
#    define ADDRSIFT_API __declspec(dllimport)
#  endif
#else
#  define ADDRSIFT_API __attribute__((visibility("default")))
#endif

// Called once per visited file with its full path (valid only during the
// call) and the caller's user pointer; the results are summed by the walk.
typedef int (*FileCallback)(const char* path, void* user);

// The program embeds this object by value and reads m_emails and
// m_emailCount directly, so its members and their order are an interface.
class ADDRSIFT_API CEmailExtractor {
public:
    char** m_emails;
    int m_emailCount;
    int m_emailCapacity;

    CEmailExtractor();
    CEmailExtractor(const CEmailExtractor&) = delete;
    CEmailExtractor& operator=(const CEmailExtractor&) = delete;
    ~CEmailExtractor();

    void Empty();
    bool Add(const char* text, int length);
    int Save(const char* fileName, const char* separator);

    int ParseFolder(const char* folder, bool recursive, const char* filter,
                    FileCallback callback, void* user);
    int CountFilesInFolder(const char* folder, bool recursive, const char* filter);
    int SearchFolder(const char* folder, bool recursive, const char* filter);

    int SearchFile(const char* path);
    int SearchBuffer(char* buffer, unsigned int length);
    int SearchPDFBuffer(char* buffer, unsigned int length);
};
