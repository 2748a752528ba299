// Two files in a folder that a walk lists but that no scan can open, each
// unreadable in a way of its own platform. They last as long as the object.
#pragma once

#include <filesystem>
#include <memory>

class UnreadableFiles {
public:
    // Makes them, named *.txt, in an existing folder.
    explicit UnreadableFiles(const std::filesystem::path& folder);
    ~UnreadableFiles();
    UnreadableFiles(const UnreadableFiles&) = delete;
    UnreadableFiles& operator=(const UnreadableFiles&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};
