// PDF bytes built in the tests: zlib streams from compress() between the
// keywords, with the line ends a case asks for.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

inline std::string Deflate(const std::string& content)
{
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string deflated(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(&deflated[0]), &size,
                       reinterpret_cast<const Bytef*>(content.data()),
                       static_cast<uLong>(content.size())),
              Z_OK);
    deflated.resize(size);
    return deflated;
}

inline std::string Stream(const std::string& data, const std::string& afterKeyword = "\r\n",
                          const std::string& beforeEnd = "\r\n")
{
    return "stream" + afterKeyword + data + beforeEnd + "endstream";
}

// A stream object as a writer would put it, dictionary and all.
inline std::string FlateObject(const std::string& content)
{
    return "1 0 obj\n<< /Filter /FlateDecode >>\n" + Stream(Deflate(content)) + "\nendobj\n";
}

inline std::string Pdf(const std::string& body)
{
    return "%PDF-1.4\n" + body + "\n%%EOF\n";
}
