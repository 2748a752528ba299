// The list of kept addresses: construction, Add's duplicate test and growth,
// Empty and Save.
#include "EmailExtractor.h"
#include "platform.h"

#include <memory>
#include <string.h>

namespace {

const int kGrowthStep = 512;

inline unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// A stored address that equals the text or begins with it, ignoring ASCII
// case, makes the text known. The first byte rejects most candidates before
// the full comparison.
bool IsKnown(char* const* stored, int count, const char* text, int length)
{
    if (length == 0)
        return count > 0;
    unsigned char first = FoldAscii(static_cast<unsigned char>(text[0]));
    for (int i = 0; i < count; ++i) {
        if (FoldAscii(static_cast<unsigned char>(stored[i][0])) == first
            && _strnicmp(stored[i], text, static_cast<size_t>(length)) == 0)
            return true;
    }
    return false;
}

} // namespace

CEmailExtractor::CEmailExtractor() : m_emails(nullptr), m_emailCount(0), m_emailCapacity(0)
{
}

CEmailExtractor::~CEmailExtractor()
{
    Empty();
    delete[] m_emails;
    m_emails = nullptr;
    m_emailCapacity = 0;
}

void CEmailExtractor::Empty()
{
    for (int i = 0; i < m_emailCount; ++i)
        delete[] m_emails[i];
    m_emailCount = 0;
}

bool CEmailExtractor::Add(const char* text, int length)
{
    if (length < 0 || IsKnown(m_emails, m_emailCount, text, length))
        return false;

    std::unique_ptr<char[]> copy(new char[static_cast<size_t>(length) + 1]);
    memcpy(copy.get(), text, static_cast<size_t>(length));
    copy[length] = '\0';

    if (m_emailCount == m_emailCapacity) {
        // The capacity changes only together with the array, so a failed
        // allocation here leaves the list as it was.
        char** grown = new char*[static_cast<size_t>(m_emailCount) + kGrowthStep];
        if (m_emailCount > 0)
            memcpy(grown, m_emails, sizeof(char*) * static_cast<size_t>(m_emailCount));
        delete[] m_emails;
        m_emails = grown;
        m_emailCapacity = m_emailCount + kGrowthStep;
    }

    m_emails[m_emailCount++] = copy.release();
    return true;
}

int CEmailExtractor::Save(const char* fileName, const char* separator)
{
    HANDLE file = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return m_emailCount;

    if (!separator)
        separator = "";
    DWORD separatorLength = static_cast<DWORD>(strlen(separator));
    DWORD written;
    for (int i = 0; i < m_emailCount; ++i) {
        WriteFile(file, m_emails[i], static_cast<DWORD>(strlen(m_emails[i])), &written, nullptr);
        WriteFile(file, separator, separatorLength, &written, nullptr);
    }
    CloseHandle(file);
    return m_emailCount;
}
