#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace pourfall {

// The readable C++ name of a type ("pourfall::NormalTile"), for messages and
// for matching tile classes by name before every class exists.
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

}  // namespace pourfall
