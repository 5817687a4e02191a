// SPDX-License-Identifier: MIT
#pragma once
// Golden outputs: text committed under tests/data/golden/ and compared byte for byte. With
// IROROV_UPDATE_GOLDEN=1 in the environment the comparison writes the file instead (see
// tests/data/README.md).
#include <cstddef>
#include <string>

namespace irorov::testing {

// Compares `actual` with the golden file `name`, or writes it in update mode.
void expectGolden(const std::string& name, const std::string& actual);

// A 64-bit FNV-1a hash of the bytes, as 16 hex digits.
std::string hashHex(const void* data, std::size_t size);

}  // namespace irorov::testing
