// trust_test_ca <ca.der>: adds a test authority to the current user's Root store, so that
// WinHTTP trusts a loopback test server (WinHTTP takes no CA file). Tests only, in a Wine
// prefix of their own; never part of the product.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <string>

#include "platform/file_io.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const auto der = qs::platform::read_file(argv[1]);
  if (!der) {
    std::fprintf(stderr, "trust_test_ca: %s\n", der.error().c_str());
    return 1;
  }
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
  const bool added = store != nullptr &&
                     CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der->data()),
                                                      static_cast<DWORD>(der->size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                      nullptr);
  if (store != nullptr) CertCloseStore(store, 0);
  if (!added) std::fprintf(stderr, "trust_test_ca: error %lu\n", GetLastError());
  return added ? 0 : 1;
}
