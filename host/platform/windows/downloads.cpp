/*
 * Decides in the DownloadStarting handler what becomes of a download the page begins. One whose
 * address is not a blob of the UI's origin is cancelled; for the rest the save dialog supplies the
 * path, and a second handler on the download operation reports how it ended. Both handlers hold
 * `events` by reference, so the sink must outlive the view and its downloads.
 */
#include "platform/windows/downloads.h"

#include <commdlg.h>

#include <filesystem>
#include <string>

#include "platform/shell.h"
#include "platform/windows/com_callback.h"
#include "platform/windows/ui_documents.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {
namespace {

using nlohmann::json;

// Copies a string the engine allocated and frees the original, so each result may be passed here
// once. Null becomes an empty string.
std::wstring take(LPWSTR text) {
  std::wstring out = text != nullptr ? text : L"";
  CoTaskMemFree(text);
  return out;
}

// The system's save dialog, offering `suggested`; nothing when the user cancelled.
std::optional<std::wstring> choose_path(HWND owner, const std::wstring& suggested) {
  // Only the file name is offered, without the folder the engine proposed.
  std::wstring path = std::filesystem::path(suggested).filename().wstring();
  // The string doubles as the dialog's buffer: it goes in holding the name and comes back holding
  // the full path, so it needs room beyond the name.
  path.resize(MAX_PATH * 4, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  // Without OFN_NOCHANGEDIR, browsing in the dialog could change the current directory of the
  // whole process.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  // Cuts the zero padding off, which would otherwise stay part of the path.
  path.resize(wcslen(path.c_str()));
  return path;
}

void report_end(ICoreWebView2DownloadOperation* download, ipc::EventSink& events) {
  download->add_StateChanged(
      com_callback<ICoreWebView2StateChangedEventHandler, ICoreWebView2DownloadOperation*, IUnknown*>(
          [&events](ICoreWebView2DownloadOperation* operation, IUnknown*) {
            COREWEBVIEW2_DOWNLOAD_STATE state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
            operation->get_State(&state);
            if (state == COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED) {
              LPWSTR path = nullptr;
              operation->get_ResultFilePath(&path);
              events.emit(kDownloadDoneEvent,
                          {{"file", narrow(std::filesystem::path(take(path)).filename().wstring())}});
            } else if (state == COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED) {
              COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE;
              operation->get_InterruptReason(&reason);
              // A null file with no "error" means the user cancelled; other interruptions add the
              // reason's number.
              json done = {{"file", nullptr}};
              if (reason != COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED) {
                done["error"] = "the file could not be written (" + std::to_string(static_cast<int>(reason)) + ")";
              }
              events.emit(kDownloadDoneEvent, done);
            }
            return S_OK;
          }),
      nullptr);
}

}  // namespace

void watch_downloads(ICoreWebView2* view, HWND owner, ipc::EventSink& events) {
  ICoreWebView2_4* downloads = nullptr;
  if (FAILED(view->QueryInterface(__uuidof(ICoreWebView2_4), reinterpret_cast<void**>(&downloads)))) return;
  downloads->add_DownloadStarting(
      com_callback<ICoreWebView2DownloadStartingEventHandler, ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs*>(
          [owner, &events](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
            ICoreWebView2DownloadOperation* download = nullptr;
            args->get_DownloadOperation(&download);
            LPWSTR uri = nullptr;
            if (download != nullptr) download->get_Uri(&uri);
            // A missing address reads as empty and is refused too.
            if (download == nullptr || !narrow(take(uri)).starts_with("blob:" + std::string(kUiOrigin))) {
              args->put_Cancel(TRUE);
              if (download != nullptr) download->Release();
              return S_OK;
            }
            args->put_Handled(TRUE);
            LPWSTR suggested = nullptr;
            args->get_ResultFilePath(&suggested);
            // A modal dialog of the system: the engine waits for the answer meanwhile.
            auto path = choose_path(owner, take(suggested));
            if (!path) {
              args->put_Cancel(TRUE);
              // A download cancelled here never reaches report_end, so its end is announced at
              // once.
              events.emit(kDownloadDoneEvent, {{"file", nullptr}});
            } else {
              args->put_ResultFilePath(path->c_str());
              // Subscribed before this handler returns, while the download still waits for its
              // answer.
              report_end(download, events);
            }
            download->Release();
            return S_OK;
          }),
      nullptr);
  downloads->Release();
}

}  // namespace qs::platform
