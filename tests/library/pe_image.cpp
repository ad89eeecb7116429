/*
 * Parses a 32-bit PE file straight from disk, without the system loader. ReadPeImage checks the
 * headers first and returns early with an error if one does not match, then collects the sections,
 * which the later steps need to turn relative virtual addresses into file offsets. With those it
 * reads the relocation, export and import directories. Every field goes through Bytes, where a
 * read past the end gives zero.
 */
#include "tests/library/pe_image.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace kordun_test {
namespace {

// Little-endian fields at byte offsets, bounds-checked: a broken file gives
// an error, not a crash.
class Bytes {
 public:
  explicit Bytes(std::vector<unsigned char> data) : data_(std::move(data)) {}
  bool Has(uint64_t offset, uint64_t size) const { return offset + size <= data_.size(); }
  uint16_t U16(uint64_t at) const {
    // Low byte first: the file's bytes 4D 5A read as 0x5A4D, the value the MZ check compares with.
    return Has(at, 2) ? static_cast<uint16_t>(Byte(at) | Byte(at + 1) << 8) : 0;
  }
  uint32_t U32(uint64_t at) const {
    // All four bytes are checked together, so a field cut off by the end of the file reads as 0,
    // not as its lower half.
    return Has(at, 4) ? static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2)) << 16
                      : 0;
  }
  std::string CString(uint64_t at) const {
    std::string text;
    for (; Has(at, 1) && Byte(at) != 0; ++at) text += static_cast<char>(Byte(at));
    return text;
  }

 private:
  unsigned Byte(uint64_t at) const { return data_[static_cast<std::size_t>(at)]; }
  std::vector<unsigned char> data_;
};

struct Section {
  uint32_t address, size, rawOffset, rawSize;
};

constexpr uint16_t Pe32Magic = 0x10b;
constexpr int ExportDirectory = 0;
constexpr int ImportDirectory = 1;
constexpr int RelocationDirectory = 5;

}  // namespace

PeImage ReadPeImage(const std::filesystem::path& file) {
  PeImage image;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    image.error = "cannot open " + file.string();
    return image;
  }
  const Bytes bytes(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
  if (bytes.U16(0) != 0x5A4D) {
    image.error = "no MZ header";
    return image;
  }
  // The DOS header keeps the PE signature's file offset at 0x3C. An offset past the end makes the
  // signature read as 0, which the next check rejects.
  const uint32_t pe = bytes.U32(0x3C);
  if (bytes.U32(pe) != 0x00004550) {
    image.error = "no PE signature";
    return image;
  }
  const uint64_t coff = pe + 4;
  image.machine = bytes.U16(coff);
  const uint16_t sectionCount = bytes.U16(coff + 2);
  const uint16_t optionalSize = bytes.U16(coff + 16);
  image.characteristics = bytes.U16(coff + 18);
  const uint64_t optional = coff + 20;
  // The offsets 92 and 96 used below fit PE32 only; PE32+ has those fields 16 bytes further on.
  if (bytes.U16(optional) != Pe32Magic) {
    image.error = "not a PE32 (32-bit) image";
    return image;
  }
  image.dllCharacteristics = bytes.U16(optional + 70);
  const uint32_t directoryCount = bytes.U32(optional + 92);
  auto directory = [&](int index, uint32_t& rva, uint32_t& size) {
    rva = size = 0;
    // A directory beyond the count the header declares is treated as absent, with rva and size
    // both 0.
    if (static_cast<uint32_t>(index) >= directoryCount) return;
    rva = bytes.U32(optional + 96 + 8 * index);
    size = bytes.U32(optional + 96 + 8 * index + 4);
  };

  std::vector<Section> sections;
  // The optional header's size comes from the file, since its number of directories can vary; the
  // 40-byte section headers follow it.
  const uint64_t table = optional + optionalSize;
  for (uint16_t i = 0; i < sectionCount; ++i) {
    const uint64_t at = table + 40u * i;
    sections.push_back(
        {bytes.U32(at + 12), bytes.U32(at + 8), bytes.U32(at + 20), bytes.U32(at + 16)});
  }
  // A relative virtual address to its offset in the file; 0 if no section
  // holds it in its raw data.
  auto offset = [&](uint32_t rva) -> uint64_t {
    for (const Section& s : sections) {
      // With address 0x1000 and rawOffset 0x400, rva 0x1010 gives 0x410. Testing rva >= address
      // first keeps the unsigned subtraction from wrapping.
      if (rva >= s.address && rva - s.address < s.rawSize)
        return uint64_t{s.rawOffset} + (rva - s.address);
    }
    return 0;
  };

  uint32_t rva = 0, size = 0;
  directory(RelocationDirectory, rva, size);
  image.hasRelocations = rva != 0 && size != 0;

  directory(ExportDirectory, rva, size);
  if (rva != 0) {
    const uint64_t at = offset(rva);
    const uint32_t base = bytes.U32(at + 16);
    // Counts address table slots, including any without a name, so it can exceed the size of
    // exports.
    image.exportedFunctions = bytes.U32(at + 20);
    const uint32_t names = bytes.U32(at + 24);
    const uint64_t functions = offset(bytes.U32(at + 28));
    const uint64_t namePointers = offset(bytes.U32(at + 32));
    const uint64_t ordinals = offset(bytes.U32(at + 36));
    for (uint32_t i = 0; i < names; ++i) {
      const std::string name = bytes.CString(offset(bytes.U32(namePointers + 4u * i)));
      const uint16_t index = bytes.U16(ordinals + 2u * i);
      // The name and ordinal tables run in parallel, and the latter holds indexes without the
      // base: base 1 and index 2 mean ordinal 3, its address 8 bytes into the function table.
      image.exports[name] = {base + index, bytes.U32(functions + 4u * index)};
    }
  }

  directory(ImportDirectory, rva, size);
  if (rva != 0) {
    // 20-byte descriptors up to an all-zero one; the name's RVA is at +12.
    for (uint64_t at = offset(rva); bytes.Has(at, 20) && bytes.U32(at + 12) != 0; at += 20)
      image.imports.push_back(bytes.CString(offset(bytes.U32(at + 12))));
  }
  return image;
}

}  // namespace kordun_test
