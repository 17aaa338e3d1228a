/*
 * Checks the rules by which a download is taken for a package, first by its URL and then by its
 * size and first bytes, along with the wording of a refusal. Tables pair each input with the
 * Debian or the Windows format, since the same input may pass for one and fail for the other.
 * Everything runs on made-up settings and strings, without a network.
 */
#include <gtest/gtest.h>

#include "update/package_format.h"

namespace qs::update {
namespace {

UpdateSettings short_host_settings() {
  UpdateSettings settings;
  settings.host = "q.example.org";
  settings.base = "https://q.example.org/";
  settings.sites = {{"q.example.org", "www.example.org", "example.org"}, "example.org"};
  return settings;
}

// Pads the file name with 'a' to reach an exact length. The base has 22 characters, so size 30
// with ".deb" leaves 4 for padding. The size must be at least base plus ending, or the unsigned
// subtraction wraps.
std::string url_of_length(std::size_t size, std::string_view ending) {
  std::string url = "https://q.example.org/";
  url.append(size - url.size() - ending.size(), 'a');
  return url + std::string(ending);
}

TEST(PackageUrlTest, Table) {
  struct Case {
    std::string url;
    const PackageFormat* format;
    bool accepted;
  };
  // The accepted lengths run from 30 to 2044: with ".sig" added, 2044 becomes 2048, while 2045
  // would become 2049. Suffix and host are compared with case. A raw space, an angle bracket or a
  // byte outside ASCII is refused, but the escaped %20 passes.
  const Case cases[] = {
      {"https://q.example.org/quillspark_0.2.0_amd64.deb", &kDebianPackage, true},
      {"https://q.example.org/Quillspark-0.2.0.msi", &kWindowsInstaller, true},
      {"https://q.example.org/quillspark_0.2.0_amd64.DEB", &kDebianPackage, false},
      {"https://q.example.org/Quillspark-0.2.0.MSI", &kWindowsInstaller, false},
      {"https://q.example.org/Quillspark-0.2.0.msi", &kDebianPackage, false},
      {"https://q.example.org/quillspark.deb?x=1", &kDebianPackage, false},
      // another site links may open, and hosts that only look alike
      {"https://www.example.org/quillspark_0.2.0_amd64.deb", &kDebianPackage, false},
      {"https://q.example.org.evil.test/quillspark_0.2.0.deb", &kDebianPackage, false},
      {"http://q.example.org/quillspark_0.2.0_amd64.deb", &kDebianPackage, false},
      {"https://Q.example.org/quillspark_0.2.0_amd64.deb", &kDebianPackage, false},
      {url_of_length(30, ".deb"), &kDebianPackage, true},
      {url_of_length(29, ".deb"), &kDebianPackage, false},
      {"https://q.example.org/a b/quillspark_0.2.0.deb", &kDebianPackage, false},
      {"https://q.example.org/a<b/quillspark_0.2.0.deb", &kDebianPackage, false},
      {"https://q.example.org/\xC3\xA9/quillspark_0.2.0.deb", &kDebianPackage, false},
      {"https://q.example.org/a%20b/quillspark_0.2.0.deb", &kDebianPackage, true},
      // the signature's URL, four characters longer, must pass as well
      {url_of_length(2044, ".deb"), &kDebianPackage, true},
      {url_of_length(2045, ".deb"), &kDebianPackage, false},
      {url_of_length(2049, ".deb"), &kDebianPackage, false},
  };
  const UpdateSettings settings = short_host_settings();
  for (const auto& c : cases) {
    EXPECT_EQ(package_url_acceptable(c.url, settings, *c.format), c.accepted) << c.url;
  }
}

TEST(PackageUrlTest, RefusalNamesTheSuffixAndTheUpdateHost) {
  const UpdateSettings settings = short_host_settings();
  EXPECT_EQ(package_url_refusal(settings, kDebianPackage),
            "refused: update URL must be a .deb on q.example.org");
  EXPECT_EQ(package_url_refusal(settings, kWindowsInstaller),
            "refused: update URL must be a .msi on q.example.org");
}

TEST(PackageBodyTest, NeedsMoreThan4095BytesAndTheSignatureBytes) {
  const std::string ar = "!<arch>\n";
  const std::string compound = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  // The size counts the start bytes: 4096 with an 8-byte start adds 4088 fillers. It must not be
  // smaller than the start, or the subtraction wraps.
  auto body = [](const std::string& start, std::size_t size) { return start + std::string(size - start.size(), 'x'); };
  struct Case {
    std::string body;
    const PackageFormat* format;
    bool accepted;
  };
  // 4096 is the smallest accepted size for both formats. "!<arch>\r" differs from the right start
  // only in its eighth byte, so a shorter comparison would let it through. The bodies with the
  // other format's start are 5000 bytes long, so only their start can get them refused.
  const Case cases[] = {
      {body(ar, 4096), &kDebianPackage, true},
      {body(ar, 4095), &kDebianPackage, false},
      {body(ar, 3000), &kDebianPackage, false},
      {body("!<arch>\r", 5000), &kDebianPackage, false},
      {body(compound, 5000), &kDebianPackage, false},
      {body(compound, 4096), &kWindowsInstaller, true},
      {body(compound, 4095), &kWindowsInstaller, false},
      {body(ar, 5000), &kWindowsInstaller, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(looks_like_package(c.body, *c.format), c.accepted)
        << c.body.size() << " bytes for " << c.format->suffix;
  }
}

}  // namespace
}  // namespace qs::update
