#!/usr/bin/env bash
# test-update-download.sh <install_from_test_host.exe> <trust_test_ca.exe> <restarted_standin.exe>:
# the whole update under Wine, in a prefix of the test's own, with a stand-in Quillspark
# that notes its restart. A loopback HTTPS host (its test authority trusted in the prefix)
# offers 0.1.3 signed with a test key: it is downloaded, checked, and the script installs
# it over 0.1.2 and starts the program again. A 0.1.4 signed with another key is refused
# and nothing is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
installer=$(realpath "$1")
trust=$(realpath "$2")
standin=$(realpath "$3")
work=$(dirname "$installer")/update-download-test
rm -rf "$work"
mkdir -p "$work/standin/bin" "$work/www"
cp "$standin" "$work/standin/bin/quillspark.exe"
echo stand-in >"$work/standin/bin/WebView2Loader.dll"
for version in 0.1.2 0.1.3 0.1.4; do "$here/build-msi.sh" "$work/standin" "$version" "$work" >/dev/null; done
cp "$work"/Quillspark-0.1.{3,4}.msi "$work/www/"

# The publisher's test key and another; a test authority and the host's certificate.
openssl genpkey -algorithm ed25519 -out "$work/publisher.pem" 2>/dev/null
openssl genpkey -algorithm ed25519 -out "$work/stranger.pem" 2>/dev/null
public=$(openssl pkey -in "$work/publisher.pem" -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n')
openssl pkeyutl -sign -rawin -inkey "$work/publisher.pem" -in "$work/www/Quillspark-0.1.3.msi" \
  -out "$work/www/Quillspark-0.1.3.msi.sig"
openssl pkeyutl -sign -rawin -inkey "$work/stranger.pem" -in "$work/www/Quillspark-0.1.4.msi" \
  -out "$work/www/Quillspark-0.1.4.msi.sig"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/ca.key" -out "$work/ca.pem" -days 2 \
  -subj "/CN=Quillspark test authority" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout "$work/host.key" -out "$work/host.csr" -subj "/CN=localhost" 2>/dev/null
# Wine matches the host's name with the certificate's DNS names only.
printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n' >"$work/host.ext"
openssl x509 -req -in "$work/host.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
  -out "$work/host.pem" -days 2 -extfile "$work/host.ext" 2>/dev/null
openssl x509 -in "$work/ca.pem" -outform DER -out "$work/ca.der"

# The host, on a free port it names once it listens.
exec 3< <(exec node -e '
  const [dir, cert, key] = process.argv.slice(1);
  const fs = require("fs"), path = require("path");
  const server = require("https").createServer({ cert: fs.readFileSync(cert), key: fs.readFileSync(key) }, (req, res) => {
    const file = path.join(dir, path.basename(new URL(req.url, "https://localhost").pathname));
    fs.readFile(file, (error, body) => {
      res.writeHead(error ? 404 : 200, { "Content-Length": error ? 0 : body.length });
      res.end(error ? undefined : body);
    });
  });
  server.listen(0, "127.0.0.1", () => console.log(server.address().port));
' "$work/www" "$work/host.pem" "$work/host.key")
server=$!
read -r port <&3
base=https://localhost:$port/

eval "$("$here/../../scripts/windows/wine-prefix.sh" "$work")"
trap 'wineserver -k 2>/dev/null || true; kill "$server" 2>/dev/null || true' EXIT
installed="$WINEPREFIX/drive_c/Program Files/Quillspark"
program='C:\Program Files\Quillspark\quillspark.exe'
fail() { echo "FAILED: $*"; exit 1; }
listed() { "$here/listed-versions.sh"; }

wine msiexec /i "$(winepath -w "$work/Quillspark-0.1.2.msi")" /qn >/dev/null 2>&1 || fail "0.1.2 did not install"
[ "$(listed)" = 0.1.2 ] || fail "installed: $(listed), not 0.1.2"
wine "$trust" "$(winepath -w "$work/ca.der")" || fail "the test authority is not trusted"

# Another key's package: refused, nothing started.
refusal=$(wine "$installer" "$base" "$public" "${base}Quillspark-0.1.4.msi" "$program" 2>&1) && fail "0.1.4 was accepted"
[ "$(tr -d '\r' <<<"$refusal")" = "download is not signed by the publisher" ] || fail "refused with: $refusal"
[ "$(listed)" = 0.1.2 ] || fail "after the refusal: $(listed), not 0.1.2"

wine "$installer" "$base" "$public" "${base}Quillspark-0.1.3.msi" "$program" || fail "0.1.3 was not installed"
# The restarted program's note comes after the install; a minute at most.
for ((tries = 600; tries > 0; tries--)); do
  [ -f "$installed/restarted" ] && break
  sleep 0.1
done
[ -f "$installed/restarted" ] || fail "the program was not started again"
[ "$(listed)" = 0.1.3 ] || fail "after the update: $(listed), not 0.1.3 alone"

wineserver -k || true
rm -rf "$work"
echo "0.1.3 downloaded over loopback HTTPS, checked and installed over 0.1.2; 0.1.4 signed by another key refused"
