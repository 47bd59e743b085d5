// Composite formats of the localised texts ("Day {0}", "{0,6}", "{1:.2f}"), with arguments of
// every kind, as the language components format them.
#include "framework/localisation/CompositeFormat.h"

#include "FuzzSupport.h"

#include <array>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  static const std::array<Mox::FormatArg, 6> args = {Mox::FormatArg(7),    Mox::FormatArg(-3),    Mox::FormatArg(2.5),
                                                     Mox::FormatArg(true), Mox::FormatArg("x y"), Mox::FormatArg(1.5f)};
  const std::string_view format = fuzzsupport::Text(data, size);
  (void)Mox::FormatComposite(format, args);
  (void)Mox::FormatComposite(format, std::span<const Mox::FormatArg>(args.data(), 1));
  return 0;
}
