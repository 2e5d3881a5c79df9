/*
 * Decides from file metadata and ELF headers alone whether a module may be loaded, without running
 * any of its code. The checks build on each other: the file must be readable and regular, then
 * properly owned, then of the running program's kind, and only then are its tables measured
 * against the file's size. The first check that fails supplies the user's message, and an empty
 * string means that all passed.
 */
#include "platform/sound_module_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace griffkompass {

namespace {

class File
{
public:
    explicit File(const std::string &path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    bool readAt(void *into, std::size_t size, off_t at) const
    {
        // A short read counts as failure, so a file that ends inside a header is caught here.
        return pread(m_fd, into, size, at) == ssize_t(size);
    }

private:
    int m_fd;
};

bool safelyOwned(const struct stat &s, uid_t programOwner)
{
    // Mode 0644 passes under either owner, 0666 fails under both.
    return (s.st_uid == 0 || s.st_uid == programOwner) && !(s.st_mode & S_IWOTH);
}

// Whether the table of `count` entries of `size` bytes at `offset` lies
// within a file of `fileSize` bytes.
bool within(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize)
{
    // The offset is tested first because the unsigned subtraction would wrap for one beyond the
    // end. Ten entries of 56 bytes at offset 64 just fit a file of 624 bytes: 560 <= 560.
    return offset <= fileSize && count * size <= fileSize - offset;
}

} // namespace

std::string refusalOfSoundModule(const std::string &path)
{
    const std::string damaged = "das Tonmodul ist beschädigt";
    const std::string foreign = "das Tonmodul gehört nicht zu diesem Programm";
    const std::string unsafe = "das Tonmodul ist nicht vor fremden Änderungen geschützt";

    struct stat program
    {
    };
    if (stat("/proc/self/exe", &program) != 0)
        return foreign;
    File file(path);
    struct stat module
    {
    };
    if (!file.isOpen() || fstat(file.fd(), &module) != 0 || !S_ISREG(module.st_mode))
        return "das Tonmodul lässt sich nicht lesen";
    // The slash is kept, so a module directly under the root yields "/".
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    struct stat place
    {
    };
    if (stat(folder.c_str(), &place) != 0 || !safelyOwned(module, program.st_uid) ||
        !safelyOwned(place, program.st_uid))
        return unsafe;

    ElfW(Ehdr) header{};
    if (!file.readAt(&header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return damaged;
    ElfW(Ehdr) own{};
    if (!File("/proc/self/exe").readAt(&own, sizeof own, 0))
        return foreign;
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        header.e_ident[EI_DATA] != own.e_ident[EI_DATA] || header.e_machine != own.e_machine ||
        header.e_type != ET_DYN)
        return foreign;

    const auto size = std::uint64_t(module.st_size);
    // The entry size must match exactly, as the table is read straight into an array of Phdr. A
    // section offset of 0 means there is no section table.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) ||
        !within(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size) ||
        (header.e_shoff != 0 && !within(header.e_shoff, header.e_shnum, header.e_shentsize, size)))
        return damaged;
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!file.readAt(segments.data(), segments.size() * sizeof(ElfW(Phdr)), off_t(header.e_phoff)))
        return damaged;
    // Only bytes taken from the file count; a segment's size in memory may rightly be larger, the
    // rest being zero-filled.
    for (const auto &segment : segments)
        if (segment.p_type == PT_LOAD && !within(segment.p_offset, 1, segment.p_filesz, size))
            return damaged;
    return {};
}

} // namespace griffkompass
