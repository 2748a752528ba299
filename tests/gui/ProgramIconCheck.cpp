// Checks that the icon the Windows shell shows for a program is the one
// given. The shell takes a file's first group icon in the order in which
// EnumResourceNames lists them, so that group must hold the .ico file's
// images, byte for byte, in the file's order.
// Usage: program_icon_check PROGRAM ICO
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// RT_ICON and RT_GROUP_ICON, for the wide functions.
const LPCWSTR kIcon = MAKEINTRESOURCEW(3);
const LPCWSTR kGroupIcon = MAKEINTRESOURCEW(14);

#pragma pack(push, 1)
// Packed to one byte, so the structs match the bytes on disk and in the resource: 6 for this
// header, 16 for a file entry and 14 for a group entry; count is the number of entries that
// follow.
struct IconHeader {
    WORD reserved, type, count;
};
// An image's entry in an .ico file, and in a group icon resource.
struct FileEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD size, offset;
};
// A group entry names its image by the 16-bit id of an RT_ICON resource where a file entry gives a
// 32-bit offset into the file.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD size;
    WORD id;
};
#pragma pack(pop)

// Only what both kinds of entry share is kept; size is checked through the bytes themselves, so
// equality is byte for byte.
struct Image {
    BYTE width, height, colours;
    WORD planes, bitCount;
    std::string bytes;

    bool operator==(const Image& other) const
    {
        return width == other.width && height == other.height && colours == other.colours &&
               planes == other.planes && bitCount == other.bitCount && bytes == other.bytes;
    }
};

std::string Describe(const Image& image)
{
    return std::to_string(image.width) + "x" + std::to_string(image.height) + ", " +
           std::to_string(image.bitCount) + " bits, " + std::to_string(image.bytes.size()) + " bytes";
}

std::vector<Image> FileImages(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The whole file is read at once; a file that cannot be opened reads as empty and yields no
    // images.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Image> images;
    if (file.size() < sizeof(IconHeader))
        return images;
    const auto& header = *reinterpret_cast<const IconHeader*>(file.data());
    for (WORD index = 0; index < header.count; ++index) {
        // Entries follow the header directly: entry 2 starts at 6 + 2 × 16 = 38, and an entry that
        // would run past the file's end ends the list.
        const size_t at = sizeof(IconHeader) + index * sizeof(FileEntry);
        if (at + sizeof(FileEntry) > file.size())
            break;
        const auto& entry = *reinterpret_cast<const FileEntry*>(file.data() + at);
        images.push_back({entry.width, entry.height, entry.colours, entry.planes, entry.bitCount,
                          file.substr(entry.offset, entry.size)});
    }
    return images;
}

// A program's file loaded for its resources only, freed when this goes.
class ResourceFile {
public:
    explicit ResourceFile(const std::filesystem::path& path)
        : module_(LoadLibraryExW(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~ResourceFile()
    {
        if (module_)
            FreeLibrary(module_);
    }
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    HMODULE get() const { return module_; }

    // Find, load, then lock: a failure at any step gives an empty string rather than an error.
    std::string Data(LPCWSTR name, LPCWSTR type) const
    {
        HRSRC found = FindResourceW(module_, name, type);
        HGLOBAL loaded = found ? LoadResource(module_, found) : NULL;
        const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : NULL;
        return data ? std::string(data, SizeofResource(module_, found)) : std::string();
    }

private:
    HMODULE module_;
};

// A resource's name: a number or a text.
struct ResourceName {
    std::wstring text;
    WORD number = 0;

    // An empty text means the name is a number, passed as an integer resource id.
    LPCWSTR get() const { return text.empty() ? MAKEINTRESOURCEW(number) : text.c_str(); }
    std::string Describe() const
    {
        return text.empty() ? "#" + std::to_string(number) : std::string(text.begin(), text.end());
    }
};

// Only the first name is recorded; returning FALSE stops the enumeration right after it, so
// EnumResourceNamesW reports FALSE, which main does not check.
BOOL CALLBACK TakeFirst(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first)
{
    auto& taken = *reinterpret_cast<ResourceName*>(first);
    if (IS_INTRESOURCE(name))
        taken.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    else
        taken.text = name;
    return FALSE;
}

std::vector<Image> GroupImages(const ResourceFile& program, const ResourceName& group)
{
    const std::string data = program.Data(group.get(), kGroupIcon);
    std::vector<Image> images;
    if (data.size() < sizeof(IconHeader))
        return images;
    const auto& header = *reinterpret_cast<const IconHeader*>(data.data());
    for (WORD index = 0; index < header.count; ++index) {
        // Group entries are 14 bytes, so entry 2 starts at 6 + 2 × 14 = 34.
        const size_t at = sizeof(IconHeader) + index * sizeof(GroupEntry);
        if (at + sizeof(GroupEntry) > data.size())
            break;
        const auto& entry = *reinterpret_cast<const GroupEntry*>(data.data() + at);
        images.push_back({entry.width, entry.height, entry.colours, entry.planes, entry.bitCount,
                          program.Data(MAKEINTRESOURCEW(entry.id), kIcon)});
    }
    return images;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: program_icon_check PROGRAM ICO\n");
        return 2;
    }
    // make_preferred turns forward slashes into backslashes for the wide Windows calls.
    const std::filesystem::path programPath = std::filesystem::path(argv[1]).make_preferred();
    const std::filesystem::path iconPath = std::filesystem::path(argv[2]).make_preferred();

    const ResourceFile program(programPath);
    if (!program.get()) {
        std::fprintf(stderr, "%s cannot be loaded: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    ResourceName first;
    EnumResourceNamesW(program.get(), kGroupIcon, TakeFirst, reinterpret_cast<LONG_PTR>(&first));
    // Both fields still at their defaults means the callback never ran, so the program has no
    // group icon.
    if (first.text.empty() && first.number == 0) {
        std::fprintf(stderr, "%s holds no group icon\n", argv[1]);
        return 1;
    }

    const std::vector<Image> expected = FileImages(iconPath), shown = GroupImages(program, first);
    if (expected.empty()) {
        std::fprintf(stderr, "%s holds no image\n", argv[2]);
        return 1;
    }
    std::printf("first group icon: %s\n", first.Describe().c_str());
    for (const Image& image : shown)
        std::printf("  %s\n", Describe(image).c_str());
    // Vector equality needs the same count, in the same order, each image equal, matching how the
    // shell takes the group's images.
    if (shown != expected) {
        std::fprintf(stderr, "the shell shows another icon than %s, which holds:\n", argv[2]);
        for (const Image& image : expected)
            std::fprintf(stderr, "  %s\n", Describe(image).c_str());
        return 1;
    }
    return 0;
}
