// The shell's streams: bytes in memory with a seek position. A file stream is
// a read-only copy of the file's bytes taken when it is opened.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Shlwapi.h"
#include "WebViewImpl.h"
#include "WinBase.h"
#include "WinError.h"
#include "WinPath.h"
#include "objbase.h"

// The stand-in's own identifiers.
const IID IID_ISequentialStream = {
    0x5e3a0001, 0x7d21, 0x4c61, {0x9a, 0x10, 0x52, 0x51, 0x33, 0x00, 0x00, 0x01}};
const IID IID_IStream = {0x5e3a0002, 0x7d21, 0x4c61, {0x9a, 0x10, 0x52, 0x51, 0x33, 0x00, 0x00, 0x02}};

namespace webview {
namespace impl {

namespace {

// Backs both factory functions below. The object owns its bytes and starts with one reference,
// which goes to the caller. _pos may lie beyond the end, after a Seek or a shrinking SetSize: Read
// then finds nothing left, and Write fills the gap with zeros.
class MemoryStream : public Counted<IStream> {
 public:
  MemoryStream(std::vector<uint8_t> bytes, bool readOnly) : _bytes(std::move(bytes)), _readOnly(readOnly) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ISequentialStream, &IID_IStream});
  }
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    // The comparison keeps the unsigned subtraction from wrapping when the position is beyond the
    // end.
    size_t left = _pos < _bytes.size() ? _bytes.size() - _pos : 0;
    size_t n = std::min<size_t>(left, count);
    if (n) std::memcpy(buffer, _bytes.data() + _pos, n);
    _pos += n;
    if (read) *read = static_cast<ULONG>(n);
    // A short read is S_FALSE, which still counts as success: asking 8 of a 3-byte stream gives n
    // = 3 and S_FALSE. Callers must look at the count to find the end.
    return n < count ? S_FALSE : S_OK;
  }
  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (_readOnly) return STG_E_ACCESSDENIED;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    // Grows only when needed, so overwriting the middle keeps the tail: at position 2, writing 5
    // bytes into 4 makes the size 7.
    if (_pos + count > _bytes.size()) _bytes.resize(_pos + count);
    if (count) std::memcpy(_bytes.data() + _pos, buffer, count);
    _pos += count;
    if (written) *written = count;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    // An unknown origin becomes -1 and is refused below. From the end of 10 bytes, a move of -3
    // gives position 7; a result below 0 fails and leaves the position alone.
    int64_t base = origin == STREAM_SEEK_SET   ? 0
                   : origin == STREAM_SEEK_CUR ? static_cast<int64_t>(_pos)
                   : origin == STREAM_SEEK_END ? static_cast<int64_t>(_bytes.size())
                                               : -1;
    if (base < 0 || base + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
    _pos = static_cast<size_t>(base + move.QuadPart);
    if (position) position->QuadPart = _pos;
    return S_OK;
  }
  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (_readOnly) return STG_E_ACCESSDENIED;
    _bytes.resize(static_cast<size_t>(size.QuadPart));
    return S_OK;
  }
  HRESULT CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
    if (read) read->QuadPart = 0;
    if (written) written->QuadPart = 0;
    if (!to) return STG_E_INVALIDPOINTER;
    size_t left = _pos < _bytes.size() ? _bytes.size() - _pos : 0;
    // Limits the copy to what is left, so a count larger than the stream copies up to its end.
    size_t n = static_cast<size_t>(std::min<ULONGLONG>(left, count.QuadPart));
    ULONG done = 0;
    HRESULT hr = to->Write(_bytes.data() + _pos, static_cast<ULONG>(n), &done);
    _pos += n;
    if (read) read->QuadPart = n;
    if (written) written->QuadPart = done;
    // Unlike Read, a copy shorter than asked is still S_OK.
    return FAILED(hr) ? hr : S_OK;
  }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT Stat(STATSTG* statistics, DWORD) override {
    if (!statistics) return STG_E_INVALIDPOINTER;
    *statistics = STATSTG{};
    // The name stays null whatever flag is passed, so the caller has no string to free.
    statistics->type = STGTY_STREAM;
    statistics->cbSize.QuadPart = _bytes.size();
    statistics->grfMode = _readOnly ? STGM_READ : STGM_READWRITE;
    return S_OK;
  }
  HRESULT Clone(IStream** copy) override {
    if (!copy) return STG_E_INVALIDPOINTER;
    // The clone gets its own copy of the bytes, so later writes to one stream do not show in the
    // other; only the position is carried over.
    auto* c = new MemoryStream(_bytes, _readOnly);
    c->_pos = _pos;
    *copy = c;
    return S_OK;
  }

 private:
  std::vector<uint8_t> _bytes;
  size_t _pos = 0;
  bool _readOnly;
};

}  // namespace

std::string streamContent(IStream* stream) {
  std::string out;
  if (!stream) return out;
  ULARGE_INTEGER saved{0};
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &saved);
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
  char buffer[4096];
  ULONG n = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &n)) && n > 0) out.append(buffer, n);
  // Puts back the position saved above, so that looking at the content does not disturb the
  // stream's user.
  stream->Seek(LARGE_INTEGER{static_cast<LONGLONG>(saved.QuadPart)}, STREAM_SEEK_SET, nullptr);
  return out;
}

}  // namespace impl
}  // namespace webview

using namespace webview::impl;

HRESULT SHCreateStreamOnFileW(LPCWSTR file, DWORD mode, IStream** stream) {
  // Cleared before the checks, so a caller finds null after each failure.
  if (stream) *stream = nullptr;
  // STGM_READ is zero and cannot be tested as a bit, so the modes that write or create are refused
  // instead.
  if (!file || !stream || (mode & (STGM_WRITE | STGM_READWRITE | STGM_CREATE))) return E_INVALIDARG;
  if (runtime().failFileStreams) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  std::string path = win::hostPath(utf8(file));
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Saved at once, since later calls may overwrite errno.
    int error = errno;
    return HRESULT_FROM_WIN32(win::errorFromErrno(error, path.c_str()));
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  *stream = new MemoryStream(std::move(bytes), true);
  return S_OK;
}

IStream* SHCreateMemStream(const BYTE* bytes, UINT size) {
  if (runtime().failMemoryStreams) return nullptr;
  std::vector<uint8_t> data;
  // A null pointer gives an empty stream whatever the size; the stream can be written to and grows
  // as needed.
  if (bytes) data.assign(bytes, bytes + size);
  return new MemoryStream(std::move(data), false);
}
