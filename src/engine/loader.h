#pragma once
// Turns a template or scene file (one object tree in JSON) into objects and components.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

namespace Loader {
// Builds the whole tree, detached and not yet alive. Every fault (unknown type, field,
// handler or reference, a value of the wrong type) is added to `errors` with the file and
// the object's path; when there is any, nothing is returned.
std::unique_ptr<Object> build(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);
}  // namespace Loader

}  // namespace engine
