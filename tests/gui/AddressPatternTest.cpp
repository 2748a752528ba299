// The address box's wildcard match, on its own: the whole address against
// '*' and '?', with the stars taking in the wildcards right after them.
#include <gtest/gtest.h>

#include <string>

#include "AddressPattern.h"

namespace {

TEST(AddressPattern, MatchesTheWholeAddress)
{
    struct Case {
        const char* address;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        // A star that must not stop at the first place its next character fits.
        {"tom@mail.com", "*m?il.com", true},
        {"bob@work.org", "*o?g", true},
        {"tom@mail.com", "t*m?il.c?m", true},
        {"carl@mail.net", "*a?l.*", true},
        {"abcabd@x.org", "*abd@*", true},
        {"mississippi@x.org", "*ss?pp*", true},
        {"tom@mail.com", "*m?il.net", false},
        // Plain characters stand for themselves, letter case counting.
        {"tom@mail.com", "tom@mail.com", true},
        {"tom@mail.com", "Tom@mail.com", false},
        {"tom@mail.com", "*MAIL*", false},
        {"tom@mail.com", "tom@mail", false},
        {"tom@mail.com", "om@mail.com", false},
        // No escape: a '*' or '?' in the address is met by either wildcard
        // or by itself, and a wildcard in the pattern by any character.
        {"a*b@x.org", "a*b@x.org", true},
        {"a*b@x.org", "a?b@x.org", true},
        {"a?b@x.org", "a?b@x.org", true},
        {"axb@x.org", "a?b@x.org", true},
        {"ab@x.org", "a?b@x.org", false},
        {"*", "*", true},
        {"?", "?", true},
        {"??", "?", false},
        // Empty pattern, empty address, a star alone.
        {"", "", true},
        {"a@b.c", "", false},
        {"", "*", true},
        {"", "**", true},
        {"", "?", false},
        {"tom@mail.com", "*", true},
        // Runs of question marks: exactly one character each.
        {"tom@mail.com", "????????????", true},
        {"tom@mail.com", "???????????", false},
        {"tom@mail.com", "?????????????", false},
        {"tom@mail.com", "t??@m??l.c?m", true},
        // A pattern longer than the address.
        {"a@b.c", "a@b.cd", false},
        {"a@b.c", "a@b.c?", false},
        {"a@b.c", "a@b.c*", true},
        {"a@b.c", "?a@b.c", false},
        {"a@b.c", "a@b.c@b.c", false},
        // A star takes in every '*' and '?' right after it; a '?' before
        // a star still asks for its character.
        {"", "*?", true},
        {"", "?*", false},
        {"a@b.c", "a@b.c*?", true},
        {"a@b.c", "a@b.c*??*?", true},
        {"a@b.c", "a@b.c?*", false},
        {"tom@mail.com", "*?tom@mail.com", true},
        {"tom@mail.com", "t*?*?m@mail.com", true},
        {"to@x", "t?*?@x", true},
        {"to@x", "t??*@x", false},
        {"to@x", "t*???x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.address << "\" against \"" << c.pattern << '"');
        EXPECT_EQ(MatchesAddressPattern(wxString::FromAscii(c.address), wxString::FromAscii(c.pattern)),
                  c.matches);
    }
}

// Each star of the pattern could be tried at every place in the text: a
// matcher that did so would not come back from these.
TEST(AddressPattern, ManyStarsOverALongTextEndQuickly)
{
    const wxString run(wxT('a'), 20000);
    const wxString pattern = wxT("*a*a*a*a*a*a*a*a*a*a*b");
    EXPECT_FALSE(MatchesAddressPattern(run, pattern));
    EXPECT_TRUE(MatchesAddressPattern(run + wxT("b"), pattern));
    EXPECT_FALSE(MatchesAddressPattern(run + wxT("b"), pattern + wxT("?")));
}

}  // namespace
