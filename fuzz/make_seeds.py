#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs, one folder per target, under the
folder given. Small on purpose: the fuzzer grows them."""
import os
import shutil
import sys
import zlib


def search_buffer_seeds():
    punctuation = b"!#$%&'*+-=?^_`{|}~"
    return [
        b"mail ann@example.com now",
        b"a@bc.de",
        b"@ab.cd@ef.gh",
        b"x@ab.cd--@ef.gh",
        b"a@b@cd.ef",
        b"ab@cd.ef. x",
        b"ab@cd.ef.ghijk",
        b"first.last@mail.sub.domain.info, other@123.example.co.uk",
        b"x" + punctuation + b"9@host-name.org",
        b"mailto:Ann.Lee@EXAMPLE.COM>",
        "caf\u00e9@example.com \u00e9t\u00e9@x.fr".encode("utf-8"),
        "utf16@example.com".encode("utf-16-le"),
        b"ab@cd.e-- ab@cd.efg--- ab@c_d.ef ab@cd.ef_x",
        b"a@bc.de\x00b@bc.de;c@bc.de",
    ]


def pdf(*streams, eol=b"\r\n"):
    out = b"%PDF-1.4\n"
    for number, data in enumerate(streams, 1):
        out += b"%d 0 obj\n<< /Length %d /Filter /FlateDecode >>\nstream" % (number, len(data))
        out += eol + data + eol + b"endstream\nendobj\n"
    return out + b"%%EOF\n"


def search_pdf_buffer_seeds():
    text = zlib.compress(b"Contact: ann@example.com, bob.lee@mail.example.org\n")
    other = zlib.compress(b"x@ab.cd--@ef.gh and again ANN@example.com")
    return [
        pdf(text),
        pdf(text, other),
        pdf(text, eol=b"\n"),
        pdf(b"BT /F1 12 Tf (plain@example.com) Tj ET"),
        pdf(text[: len(text) // 2]),
        pdf(zlib.compress(b"")),
        b"%PDF-1.7\nendstream stream\n" + text + b"\nendstream",
        b"%PDF-1.4\nstream\r\n" + text,
        b"%PDF",
        b"%pdf stream\n" + text + b"\nendstream\n",
    ]


def name_matches_pattern_seeds():
    pairs = [
        ("a.txt", "*"), ("README", "*.*"), (".hidden", "*"),
        ("a.txt", "*.txt"), ("B.TXT", "*.txt"), ("x.y.txt", "*.txt"),
        ("a.txt.bak", "*.txt"), ("atxt", "*.txt"),
        ("README", "*."), ("a.txt", "*."),
        ("a.txt", "a.*"), ("a", "a.*"), ("ab.txt", "a.*"),
        ("ab.txt", "a?.txt"), ("a.txt", "a?.txt"), ("abc.txt", "a?.txt"),
        ("abc", "a??"), ("ab.c", "a??"), (".", "*"), ("..", "?."),
        ("report.final.pdf", "*.p?f"), ("data", "d*a*t*a*"),
    ]
    return [name.encode() + b"\0" + pattern.encode() for name, pattern in pairs]


def main():
    out = sys.argv[1]
    seeds = {
        "search_buffer": search_buffer_seeds(),
        "search_pdf_buffer": search_pdf_buffer_seeds(),
        "name_matches_pattern": name_matches_pattern_seeds(),
    }
    for target, inputs in seeds.items():
        folder = os.path.join(out, target)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for number, data in enumerate(inputs):
            with open(os.path.join(folder, "seed-%02d" % number), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
