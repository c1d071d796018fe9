#pragma once
// Prints a table row of a parameterised test by its name instead of its raw bytes.

#include <ostream>

namespace geotest::testing {

template <typename Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

}  // namespace geotest::testing
