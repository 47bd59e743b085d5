// The framework's names for the program's JSON record reader (engine/core/JsonRecord.h).
#pragma once

#include "engine/core/JsonRecord.h"

namespace Mox {

using engine::DumpJson;
using engine::FromJson;
using engine::Json;
using engine::JsonCodec;
using engine::JsonReadIssues;
using engine::JsonRecordType;
using engine::ParseJson;
using engine::ToJson;

}  // namespace Mox
