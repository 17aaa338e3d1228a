// Stands in for quillspark.exe in the update script's test: once the script has installed
// it and started it again, it writes "restarted" into a file of that name beside itself.
#include <windows.h>

#include <filesystem>
#include <fstream>

int main() {
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return 1;
  std::ofstream(std::filesystem::path(own).replace_filename(L"restarted")) << "restarted\n";
  return 0;
}
