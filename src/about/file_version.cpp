/*
 * Embeds a version record in the binary and reads such records back from ELF files on disk.
 * ownFileVersion asks the dynamic loader which file holds the embedded record and passes that path
 * to readFileVersion, which goes from the ELF header to the section name table, then to the named
 * section and its record. The numbers therefore come from the file, not from the copy in memory. A
 * file that cannot be opened raises DateiNichtGefunden; later failures go through unreadable.
 */
#include "file_version.h"

#include "about_settings.h"
#include "vb_error.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace file_version {

namespace {

struct Record {
    char magic[8];
    std::uint16_t parts[4];
};
// The reader fetches kRecordSize bytes and picks the parts by offset, so the struct must have no
// padding: 8 + 4 * 2 = 16.
static_assert(sizeof(Record) == kRecordSize);

constexpr char kMagic[8] = {'Z', 'W', 'F', 'I', 'L', 'E', 'V', '\0'};

// The parts are stored little-endian, which is this machine's order.
__attribute__((section("zw_fileversion"), used)) const Record kOwnRecord = {
    {'Z', 'W', 'F', 'I', 'L', 'E', 'V', '\0'},
    {ZW_FILE_VERSION_MAJOR, ZW_FILE_VERSION_MINOR, ZW_FILE_VERSION_BUILD, ZW_FILE_VERSION_REVISION}};

// Being noreturn, it can end a function that returns a value without a return statement after it.
[[noreturn]] void unreadable() { vb::raise(vb::err::PfadDateiZugriff); }

// Copies the bytes into T as they lie in the file. A read that runs past the end of the file
// counts as unreadable, so no half-filled value is returned.
template <class T>
T readAt(std::ifstream& in, std::uint64_t offset) {
    T value{};
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(&value), sizeof value)) unreadable();
    return value;
}

std::vector<char> readBytes(std::ifstream& in, std::uint64_t offset, std::uint64_t size) {
    constexpr std::uint64_t kLargest = 16 * 1024 * 1024;
    // The size comes from the file, so it is limited to 16 MiB before any memory is allocated for
    // it.
    if (size > kLargest) unreadable();
    std::vector<char> bytes(size);
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) unreadable();
    return bytes;
}

}  // namespace

FileVersion readFileVersion(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) vb::raise(vb::err::DateiNichtGefunden);
    const auto header = readAt<Elf64_Ehdr>(in, 0);
    // The structs below fit only 64-bit little-endian files with section entries of the expected
    // size. The last condition also turns away a file with no sections, as no index is below 0.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shstrndx >= header.e_shnum) {
        unreadable();
    }
    const auto sectionAt = [&](std::uint64_t index) {
        return readAt<Elf64_Shdr>(in, header.e_shoff + index * sizeof(Elf64_Shdr));
    };
    const Elf64_Shdr names = sectionAt(header.e_shstrndx);
    const std::vector<char> nameTable = readBytes(in, names.sh_offset, names.sh_size);
    // Includes the closing zero, so that only the whole name matches: 14 characters make 15 bytes,
    // and a longer name with the same start differs in the last one.
    const std::size_t wantedLength = std::strlen(kSectionName) + 1;
    for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr section = sectionAt(i);
        // The length is tested first, so the comparison stays inside the name table.
        if (section.sh_name + wantedLength > nameTable.size() ||
            std::memcmp(nameTable.data() + section.sh_name, kSectionName, wantedLength) != 0) {
            continue;
        }
        // The first section of this name decides; a bad one raises instead of letting the search
        // go on. A longer section is accepted, but only its first 16 bytes are read.
        if (section.sh_type != SHT_PROGBITS || section.sh_size < kRecordSize) unreadable();
        const std::vector<char> bytes = readBytes(in, section.sh_offset, kRecordSize);
        if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) unreadable();
        const auto part = [&](int n) {
            // Skips the 8 magic bytes and puts the low byte first: the bytes 02 01 give 0x0102,
            // that is 258.
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 8 + 2 * n;
            return static_cast<std::uint16_t>(p[0] | p[1] << 8);
        };
        return {part(0), part(1), part(2), part(3)};
    }
    unreadable();
}

std::string ownFilePath() {
    Dl_info info{};
    // The address of the record lies in whichever library or program this code was linked into, so
    // dladdr names that file and not the program that loaded it.
    if (dladdr(&kOwnRecord, &info) == 0 || info.dli_fname == nullptr) unreadable();
    const std::string name = info.dli_fname;
    // The main program is named as it was started, perhaps without a folder.
    if (name.find('/') == std::string::npos) return "/proc/self/exe";
    return name;
}

FileVersion ownFileVersion() { return readFileVersion(ownFilePath()); }

}  // namespace file_version
