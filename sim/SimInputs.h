// What a run was made from, recorded in every output so that a figure can be traced back and
// shards of different inputs are never merged: the program's version, the resources folder
// with a hash of its tables (every JSON file under it), the compared folder with its hash,
// and the table values set and swept (the options carry those). Depends on OpenSSL's SHA-256.
#pragma once

#include "sim/SimOptions.h"
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

// "sha256:" and the hex digest over every JSON file under `root` (links followed), in the
// order of their paths, each as its relative path and its bytes; empty when the folder cannot
// be read.
std::string TablesHash(const std::filesystem::path& root);
// The inputs of a run of `options` on the resources folder `root`.
SimInputs RunInputs(const SimOptions& options, const std::filesystem::path& root);
// The inputs with the options that decide a run, as the reports print them.
nlohmann::ordered_json InputsJson(const SimOptions& options, const SimInputs& inputs);
// One line for the table and CSV reports.
std::string InputsLine(const SimOptions& options, const SimInputs& inputs);
