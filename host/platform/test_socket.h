#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace qs::platform {

// The full-stack tests' control channel: a local stream socket at a path they choose,
// one JSON request per line, each answered with one line. Linux only: the Windows
// tests watch the programs from outside.
using TestRequestHandler =
    std::function<void(const nlohmann::json& request, std::function<void(const nlohmann::json& reply)> reply)>;

// Serves `path` (a file left there is replaced) until the process ends; each request
// runs `handler` on the event loop, and the next line is read once it replied. The
// error is the system's text.
std::expected<void, std::string> serve_test_socket(const std::filesystem::path& path, TestRequestHandler handler);

}  // namespace qs::platform
