/*
 * Fails at once with a fixed error, ignoring both path and handler.
 */
#include "platform/test_socket.h"

namespace qs::platform {

std::expected<void, std::string> serve_test_socket(const std::filesystem::path&, TestRequestHandler) {
  return std::unexpected(std::string("the test control runs on Linux only"));
}

}  // namespace qs::platform
