#include "platform/process_list.h"

#include <windows.h>
#include <tlhelp32.h>

#include <unordered_map>
#include <vector>

#include "platform/windows/wide_text.h"

namespace qs::platform {
namespace {

// 100 ns ticks from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

std::string lower_case_name(const wchar_t* exe) {
  std::wstring name(exe);
  // Unicode lower case, independent of the user's locale: GAME.EXE gives game.exe.
  const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, name.c_str(),
                                   static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr, 0);
  if (length > 0) {
    std::wstring lower(static_cast<std::size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, name.c_str(), static_cast<int>(name.size()),
                  lower.data(), length, nullptr, nullptr, 0);
    name = std::move(lower);
  }
  return narrow(name);
}

// Creation time in seconds since 1970 UTC; 0 for a process this user may not query.
std::int64_t start_time(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (process == nullptr || !GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  const std::int64_t ticks =
      (static_cast<std::int64_t>(created.dwHighDateTime) << 32) | static_cast<std::int64_t>(created.dwLowDateTime);
  return (ticks - kUnixEpochTicks) / kTicksPerSecond;
}

bool has_ended(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

// A Toolhelp snapshot per refresh. While handles are kept, a process seen before is
// recognised by its still open handle, which also keeps its id from being reused, so
// its start time is not asked again.
class ToolhelpList final : public ProcessList {
 public:
  ~ToolhelpList() override { close_known(); }

  void refresh() override {
    programs_.clear();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    std::unordered_map<DWORD, Known> seen;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
      Known known = take_known(entry.th32ProcessID);
      if (known.handle == nullptr) known = read_new(entry);
      if (known.handle != nullptr && has_ended(known.handle)) {
        CloseHandle(known.handle);
        continue;
      }
      programs_.push_back({known.exe, known.started_at});
      if (keep_ && known.handle != nullptr) {
        seen.emplace(entry.th32ProcessID, std::move(known));
      } else if (known.handle != nullptr) {
        CloseHandle(known.handle);
      }
    }
    CloseHandle(snapshot);
    // Processes gone from the snapshot are left in known_: their handles close here.
    close_known();
    known_ = std::move(seen);
  }

  std::span<const RunningProgram> programs() const override { return programs_; }

  void keep_handles(bool keep) override {
    keep_ = keep;
    if (!keep) close_known();
  }

 private:
  struct Known {
    HANDLE handle = nullptr;
    std::string exe;
    std::int64_t started_at = 0;
  };

  void close_known() {
    for (auto& [pid, known] : known_) CloseHandle(known.handle);
    known_.clear();
  }

  Known take_known(DWORD pid) {
    auto found = known_.find(pid);
    if (found == known_.end()) return {};
    Known known = std::move(found->second);
    known_.erase(found);
    return known;
  }

  static Known read_new(const PROCESSENTRY32W& entry) {
    Known known;
    known.exe = lower_case_name(entry.szExeFile);
    known.handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.th32ProcessID);
    known.started_at = start_time(known.handle);
    return known;
  }

  bool keep_ = true;
  std::unordered_map<DWORD, Known> known_;
  std::vector<RunningProgram> programs_;
};

}  // namespace

std::unique_ptr<ProcessList> system_process_list() { return std::make_unique<ToolhelpList>(); }

}  // namespace qs::platform
