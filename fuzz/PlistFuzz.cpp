// Property-list bytes from outside (a preference file, a downloaded list): whatever they hold, the
// reader answers a value or nil, and what it answers can be written again. Binary lists read
// without libplist read as libplist reads them.
#include "foundation/PropertyList.h"
#include "foundation/internal/BinaryPlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  id value = PlistParse(bytes);
  if (!zk::foundation::samePropertyList(value.get(), zk::foundation::PlistParseThroughLibplist(bytes).get())) std::abort();
  if (!value) return 0;
  PlistParseDictionary(bytes);
  for (PlistFormat format : {PlistFormat::XML, PlistFormat::Binary}) {
    // Some values read cannot be written (a date libplist cannot hold, a string with a NUL), so a
    // refusal is fine; what is written must read back.
    if (auto written = PlistSerialize(value, format))
      if (!PlistParse(*written)) std::abort();
  }
  return 0;
}
