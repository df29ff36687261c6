// The EPW importer's gzip path. The fuzzer's bytes (after a first control byte) are the EPW
// text; the target compresses them - as one gzip member or split into two, and possibly cut
// short - so that the decompressor sees well-formed streams of arbitrary content. A complete
// stream must import exactly as the plain text parses; a cut one must be refused.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/errors.h"
#include "core/weather/epw_import.h"
#include "fuzz_support.h"

namespace {

void appendGzipMember(std::vector<std::uint8_t>& out, std::string_view text) {
  z_stream zs{};
  // windowBits 15 + 16: a gzip header and trailer around the deflate data.
  PVO_FUZZ_CHECK(
      deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK);
  std::vector<std::uint8_t> buffer(deflateBound(&zs, static_cast<uLong>(text.size())) + 64);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = buffer.data();
  zs.avail_out = static_cast<uInt>(buffer.size());
  PVO_FUZZ_CHECK(deflate(&zs, Z_FINISH) == Z_STREAM_END);
  out.insert(out.end(), buffer.data(), buffer.data() + zs.total_out);
  deflateEnd(&zs);
}

struct Outcome {
  bool accepted = false;
  std::string error;
  pvo::weather::EpwImport result;
};

template <typename F>
Outcome run(F f) {
  Outcome o;
  try {
    o.result = f();
    o.accepted = true;
  } catch (const pvo::FileError& e) {
    o.error = e.what();
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool twoMembers = (control & 1) != 0;
  const std::size_t cut = control >> 2;  // bytes cut from the end of the stream, 0..63

  std::vector<std::uint8_t> gz;
  if (twoMembers) {
    appendGzipMember(gz, text.substr(0, text.size() / 2));
    appendGzipMember(gz, text.substr(text.size() / 2));
  } else {
    appendGzipMember(gz, text);
  }
  gz.resize(gz.size() > cut ? gz.size() - cut : 0);

  const auto path = pvo::fuzz::writeScratchFile("fuzz.epw.gz", gz.data(), gz.size());
  const Outcome compressed = run([&] { return pvo::weather::importEpw(path.string()); });
  if (cut > 0) {
    PVO_FUZZ_CHECK(!compressed.accepted);
    return 0;
  }
  const Outcome plain = run([&] { return pvo::weather::parseEpw(text, path.string()); });
  PVO_FUZZ_CHECK(compressed.accepted == plain.accepted);
  PVO_FUZZ_CHECK(compressed.error == plain.error);
  if (plain.accepted) {
    PVO_FUZZ_CHECK(compressed.result.record == plain.result.record);
    PVO_FUZZ_CHECK(compressed.result.names.name == plain.result.names.name);
    PVO_FUZZ_CHECK(compressed.result.names.qualifiedName == plain.result.names.qualifiedName);
  }
  return 0;
}
