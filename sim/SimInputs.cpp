// The inputs of a run and the hash of its tables.
#include "sim/SimInputs.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

// Identifies the inputs of a run by hashing the JSON tables under a folder, and prints them as
// JSON or as one line. RunInputs fills a SimInputs with paths and hashes; InputsJson and
// InputsLine only format it, adding the set and swept values from the options.
const char* const kSimVersion = "bingo-sim 3";

std::string TablesHash(const fs::path& root) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
  // A walk that stops on an error gives an empty string, not the hash of the files found so far.
  if (ec) return {};
  // Directory iteration has no fixed order, so the hash is repeatable only after sorting.
  std::sort(files.begin(), files.end());
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
  for (const fs::path& file : files) {
    // Relative names with forward slashes keep the folder's own location out of the hash.
    const std::string name = fs::relative(file, root, ec).generic_string();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened empties the whole result.
    if (!in.good() && !in.eof()) return {};
    EVP_DigestUpdate(ctx.get(), name.data(), name.size() + 1);  // with its terminating NUL
    // The NUL and the length mark where name and contents end: a.json holding {} is hashed as its
    // name, a NUL, "2:" and "{}".
    const std::string size = std::to_string(bytes.size()) + ":";
    EVP_DigestUpdate(ctx.get(), size.data(), size.size());
    EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size());
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
  std::string hex = "sha256:";
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

SimInputs RunInputs(const SimOptions& options, const fs::path& root) {
  SimInputs in;
  in.resources = root.string();
  in.tablesHash = TablesHash(root);
  // The compare fields stay empty without a compared folder, which both printers test.
  if (!options.compare.empty()) {
    in.compare = options.compare;
    in.compareHash = TablesHash(options.compare);
  }
  return in;
}

nlohmann::ordered_json InputsJson(const SimOptions& o, const SimInputs& in) {
  // The ordered type keeps the keys in insertion order.
  nlohmann::ordered_json j{{"version", in.version}, {"resources", in.resources}, {"tablesHash", in.tablesHash}};
  if (!in.compare.empty()) {
    j["compare"] = in.compare;
    j["compareHash"] = in.compareHash;
  }
  j["sets"] = o.sets;
  j["sweeps"] = o.sweeps;
  return j;
}

std::string InputsLine(const SimOptions& o, const SimInputs& in) {
  std::string line = fmt::format("{}; resources {} ({})", in.version, in.resources, in.tablesHash);
  if (!in.compare.empty()) line += fmt::format("; compared with {} ({})", in.compare, in.compareHash);
  for (const std::string& set : o.sets) line += "; --set " + set;
  for (const std::string& sweep : o.sweeps) line += "; --sweep " + sweep;
  return line;
}
