/*
 * Both ends of the talk between the resident and its downloader, side by side because they must
 * change together. A request goes through fetch_arguments into the command line and comes back out
 * in read_fetch_arguments; a failure goes through fetch_failure_text to standard output and is
 * restored by read_fetch_failure. The option names and JSON members are the contract.
 */
#include "update/fetch_protocol.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "core/whole_number.h"

namespace qs::update {

using nlohmann::json;

std::vector<std::string> fetch_arguments(const std::string& url, const platform::HttpsLimits& limits,
                                         const std::vector<std::string>& headers) {
  std::vector<std::string> args{"--timeout-ms=" + std::to_string(limits.timeout.count()),
                                "--max-body=" + std::to_string(limits.max_body),
                                "--deadline-ms=" + std::to_string(limits.deadline.count())};
  if (!limits.ca_file.empty()) args.push_back("--ca-file=" + limits.ca_file);
  for (const auto& header : headers) args.push_back("--header=" + header);
  // The address last, after "--": nothing in it can read as an option.
  args.emplace_back("--");
  args.push_back(url);
  return args;
}

std::expected<FetchRequest, std::string> read_fetch_arguments(int argc, const char* const* argv) {
  FetchRequest request;
  // Below zero means not given, so a missing number is told from a zero, which is accepted. The
  // body limit needs a flag of its own, being unsigned.
  std::int64_t timeout = -1;
  std::int64_t deadline = -1;
  bool body_limit = false;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    // The number given to substr is the length of the option with its "=", here 13; renaming an
    // option means changing both.
    if (arg.starts_with("--timeout-ms=")) {
      if (!read_whole_number(arg.substr(13), timeout)) return std::unexpected("bad " + std::string(arg));
    } else if (arg.starts_with("--deadline-ms=")) {
      if (!read_whole_number(arg.substr(14), deadline)) return std::unexpected("bad " + std::string(arg));
    } else if (arg.starts_with("--max-body=")) {
      if (!read_whole_number(arg.substr(11), request.limits.max_body)) return std::unexpected("bad " + std::string(arg));
      body_limit = true;
    } else if (arg.starts_with("--ca-file=")) {
      request.limits.ca_file = arg.substr(10);
    } else if (arg.starts_with("--header=")) {
      request.headers.emplace_back(arg.substr(9));
    } else {
      return std::unexpected("unknown argument " + std::string(arg));
    }
  }
  // The URL must be the one argument after "--". With three options, "--" and the URL, argc is 6
  // and i ends at 5; without "--", i reaches argc and the request is refused.
  if (i != argc - 1 || timeout < 0 || deadline < 0 || !body_limit) {
    return std::unexpected("usage: quillspark-fetch --timeout-ms=N --max-body=N --deadline-ms=N [--ca-file=F] "
                           "[--header=H]... -- URL");
  }
  request.url = argv[i];
  request.limits.timeout = std::chrono::milliseconds(timeout);
  request.limits.deadline = std::chrono::milliseconds(deadline);
  return request;
}

std::string fetch_failure_text(const platform::HttpsFailure& failure) {
  // A failure text that is not UTF-8 is repaired, not thrown on, so the resident still gets its
  // object.
  return json{{"text", failure.text},
              {"status", failure.status},
              {"whileReading", failure.while_reading},
              {"tooLarge", failure.too_large}}
      .dump(-1, ' ', false, json::error_handler_t::replace);
}

platform::HttpsFailure read_fetch_failure(const std::string& text) {
  // Parsing without exceptions gives a discarded value on bad or empty text, which is no object
  // and so takes the fallback below.
  const json read = json::parse(text, nullptr, false);
  if (!read.is_object() || !read.value("text", json()).is_string()) return platform::HttpsFailure{"the download stopped"};
  platform::HttpsFailure failure{read["text"].get<std::string>()};
  // A status that is missing or no integer leaves the default in place.
  if (read.value("status", json()).is_number_integer()) failure.status = read["status"].get<long>();
  failure.while_reading = read.value("whileReading", false) == true;
  failure.too_large = read.value("tooLarge", false) == true;
  return failure;
}

}  // namespace qs::update
