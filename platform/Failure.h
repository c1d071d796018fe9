#pragma once
// The one exception type of the program: a failure that carries the message text the
// error report shows. The text is Windows-1251 bytes, like every string of the engine.

#include <stdexcept>
#include <string>

namespace geotest {

class Failure : public std::runtime_error {
  public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace geotest
