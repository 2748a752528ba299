// The PDF stream scan: a table of buffers, what each stores and what
// SearchPDFBuffer reports for it.
#include "EmailExtractor.h"
#include "PdfTestFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::string;

struct Case {
    string name;
    string bytes;
    std::vector<string> stored;
};

// Content of exactly `length` bytes behind data of exactly `dataLength`
// bytes: the zlib stream, then padding that zlib reads no further than.
string PaddedStream(size_t length, size_t dataLength)
{
    string content = "ten@ab.cd " + string(length - 10, 'z');
    string data = Deflate(content);
    EXPECT_LE(data.size(), dataLength);
    data.resize(dataLength, 'x');
    return Stream(data);
}

// Compressed bytes that end in a line feed (not CR LF). The last byte is the
// low byte of a sum over the content, so some byte value at the end of it
// makes it a line feed.
string DeflatedEndingInLineFeed()
{
    for (int last = 0; last < 256; ++last) {
        string data = Deflate("lf@ab.cd " + string(1, static_cast<char>(last)));
        if (data.back() == '\n' && data[data.size() - 2] != '\r')
            return data;
    }
    ADD_FAILURE() << "no content whose compressed bytes end in a line feed";
    return string();
}

string WithWrongCheckValue(string data)
{
    data.back() = static_cast<char>(data.back() ^ 0x55);
    return data;
}

std::vector<Case> Cases()
{
    const string a = Deflate("mail a@ab.cd now");
    const string b = Deflate("b@ab.cd");
    const std::vector<string> onlyA = {"a@ab.cd"};
    return {
        // Not a PDF: nothing is scanned, raw or not.
        {"shorter than the signature", "%PD", {}},
        {"the signature alone", "%PDF", {}},
        {"lower-case signature", "%pdf\n" + Stream(a) + "\n", {}},
        {"blank before the signature", " %PDF\n" + Stream(a) + "\n", {}},
        // Line ends around the data
        {"CR LF on both sides", Pdf(Stream(a)), onlyA},
        {"LF on both sides", Pdf(Stream(a, "\n", "\n")), onlyA},
        {"no line end before endstream", Pdf(Stream(a, "\r\n", "")), onlyA},
        {"no line end after stream", Pdf(Stream(a, "", "\n")), onlyA},
        {"CR alone after stream is data", Pdf(Stream(a, "\r", "\r\n")), {}},
        {"CR alone before endstream is data", Pdf(Stream(a, "\r\n", "\r")), onlyA},
        {"compressed bytes end in LF, no line end",
         Pdf(Stream(DeflatedEndingInLineFeed(), "\n", "")), {"lf@ab.cd"}},
        // What inflates
        {"a whole object", Pdf(FlateObject("x a@ab.cd y")), onlyA},
        {"content exactly ten times the data", Pdf(PaddedStream(2000, 200)), {"ten@ab.cd"}},
        {"content one byte more", Pdf(PaddedStream(2001, 200)), {}},
        {"wrong check value", Pdf(Stream(WithWrongCheckValue(a))), {}},
        {"stored without compression", Pdf(Stream("raw@ab.cd")), {}},
        {"plain text outside streams", Pdf("text@ab.cd\n" + Stream(b) + "\nmore@ab.cd"),
         {"b@ab.cd"}},
        // Several streams
        {"streams in buffer order", Pdf(Stream(Deflate("zed@ab.cd")) + "\n" + Stream(b)),
         {"zed@ab.cd", "b@ab.cd"}},
        {"address split across streams", Pdf(Stream(Deflate("ab@")) + Stream(Deflate("cd.ef"))),
         {}},
        {"no endstream after the last stream", Pdf(Stream(a) + "\nstream\r\n" + b), onlyA},
        {"buffer ends with endstream", "%PDF\n" + Stream(a) + "\n" + Stream(b), onlyA},
        {"one byte after the last endstream", "%PDF\n" + Stream(a) + "\n" + Stream(b) + "\n",
         {"a@ab.cd", "b@ab.cd"}},
        {"empty stream, then a real one", Pdf(Stream("", "\r\n", "") + "\n" + Stream(a)), onlyA},
        {"line ends only, then a real one", Pdf(Stream("", "\n", "\n") + Stream(a)), onlyA},
        {"stray endstream first", Pdf("endstream\n" + Stream(a)), {}},
        {"stream ending a longer word covers the next",
         Pdf("/Mainstream\n" + Stream(a) + "\n" + Stream(b)), {"b@ab.cd"}},
        // Keywords are case-sensitive.
        {"capital keywords", Pdf("STREAM\r\n" + a + "\r\nENDSTREAM"), {}},
        {"mixed-case keywords", Pdf("Stream\r\n" + a + "\r\nEndStream"), {}},
        {"capital endstream", Pdf("stream\r\n" + a + "\r\nENDSTREAM"), {}},
    };
}

TEST(PdfStreamScan, StoresTheAddressesOfWhatInflates)
{
    for (Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        CEmailExtractor list;
        int result = list.SearchPDFBuffer(&c.bytes[0], static_cast<unsigned>(c.bytes.size()));
        EXPECT_EQ(Addresses(list), c.stored);
        EXPECT_EQ(result, static_cast<int>(c.stored.size()));
    }
}

TEST(PdfStreamScan, CountsOnlyNewAddresses)
{
    string pdf = Pdf(Stream(Deflate("a@ab.cd b@ab.cd")) + Stream(Deflate("A@AB.CD c@ab.cd")));
    CEmailExtractor list;
    EXPECT_EQ(list.SearchPDFBuffer(&pdf[0], static_cast<unsigned>(pdf.size())), 3);
    EXPECT_EQ(list.SearchPDFBuffer(&pdf[0], static_cast<unsigned>(pdf.size())), 0);
    EXPECT_EQ(Addresses(list), (std::vector<string>{"a@ab.cd", "b@ab.cd", "c@ab.cd"}));
}

} // namespace
