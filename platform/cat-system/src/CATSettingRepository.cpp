/*
 * Keeps named repositories of typed settings in memory and stores each as a tab-separated text
 * file in one folder. GetRepository loads a file on first use and caches the object in a
 * process-wide Store; the ReadSetting and WriteSetting overloads work on that object's Data, and
 * SaveRepository writes it back through a temporary file. The catsettings functions prepare files
 * with Builder, choose the folder and inspect results. When a file or the folder changes through
 * them, loaded objects are retired rather than deleted, so pointers already handed out stay valid
 * until reset. A folder must be set before anything can be loaded or saved.
 */
#include "CATSettingRepository.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "CATSettingsStandIn.h"

namespace {

// The first line of a repository file must equal this exactly, or readFile rejects the file.
const char* const kHeader = "CATSettings 1";

// One setting. A CATString entry holds its values in texts, any other type in numbers; the type
// name is compared as it stands when the setting is read.
struct Entry {
  std::string type;
  std::vector<long long> numbers;
  std::vector<std::string> texts;
  // The setting exists and has its type, but reading it returns -2.
  bool unreadable = false;
};

// Keeps tabs and line ends out of the stored fields, as they separate fields and lines in the
// file. The backslash is doubled so that unescape can tell a real one from an escape.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char n = text[++i];
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

// Gives at least one field, even for an empty line, so fields[0] is valid for the caller. Empty
// fields are kept: two tabs in a row yield an empty text between them.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

bool isText(const std::string& type) { return type == "CATString"; }

}  // namespace

// The contents of one repository. Keys are unique because additions go through set; the vector
// keeps file order, so saving does not reshuffle the lines.
struct CATSettingRepository::Data {
  std::string name;
  std::vector<std::pair<std::string, Entry>> entries;  // in file order
  bool readOnly = false;
  int saves = 0;

  // The pointer leads into the vector and is good only until an entry is added.
  Entry* find(const std::string& key) {
    for (auto& kv : entries)
      if (kv.first == key) return &kv.second;
    return nullptr;
  }

  // A known key is replaced in place, type and values together, and keeps its position in the
  // file; a new key goes to the end.
  void set(const std::string& key, Entry e) {
    if (Entry* old = find(key)) {
      // Writing a setting anew makes it readable again.
      e.unreadable = false;
      *old = std::move(e);
    } else {
      entries.emplace_back(key, std::move(e));
    }
  }

  std::string text() const {
    std::string out = std::string(kHeader) + "\n";
    if (readOnly) out += "!readonly\n";
    for (const auto& [key, e] : entries) {
      out += escape(e.type) + "\t" + escape(key);
      if (isText(e.type))
        for (const std::string& t : e.texts) out += "\t" + escape(t);
      else
        for (long long n : e.numbers) out += "\t" + std::to_string(n);
      out += "\n";
      // The marker must follow its entry: readFile looks the key up when it meets the marker and
      // ignores one whose entry has not been read yet.
      if (e.unreadable) out += "!unreadable\t" + escape(key) + "\n";
    }
    return out;
  }
};

namespace {

// Reads a repository file; null when there is none or it is not one.
std::unique_ptr<CATSettingRepository::Data> readFile(const std::string& name, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return nullptr;
  auto data = std::make_unique<CATSettingRepository::Data>();
  data->name = name;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> fields = splitTabs(line);
    if (fields[0] == "!readonly") {
      data->readOnly = true;
      continue;
    }
    if (fields[0] == "!unreadable") {
      if (fields.size() > 1)
        if (Entry* e = data->find(unescape(fields[1]))) e->unreadable = true;
      continue;
    }
    // A line needs a type and a key; a setting with no values is still valid.
    if (fields.size() < 2) continue;
    Entry e;
    e.type = unescape(fields[0]);
    for (size_t i = 2; i < fields.size(); ++i) {
      if (isText(e.type))
        e.texts.push_back(unescape(fields[i]));
      else
        e.numbers.push_back(std::strtoll(fields[i].c_str(), nullptr, 10));
    }
    data->set(unescape(fields[1]), std::move(e));
  }
  return data;
}

// Readers see either the old file or the complete new one, because the bytes go to a temporary
// file that then takes the place of the target. On failure the target keeps its old content and
// the function returns false.
bool writeFileAtomically(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // The temporary file lies beside the target, as a rename cannot cross file systems; the process
  // id keeps two processes from writing to the same one.
  const std::string work = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(work, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << bytes;
    // Without the flush, a write error such as a full disk could show up only on closing, after
    // the check below.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(work, ec);
      return false;
    }
  }
  std::filesystem::rename(work, path, ec);
  if (ec) {
    std::filesystem::remove(work, ec);
    return false;
  }
  return true;
}

}  // namespace

// Gives the helper code outside the class a way to its constructor and its _data.
struct CATSettingsAccess {
  static CATSettingRepository* make(CATSettingRepository::Data* d) { return new CATSettingRepository(d); }
  static CATSettingRepository::Data* data(CATSettingRepository* r) { return r->_data; }
};

namespace {

// The process-wide state. A repository object is either in loaded, where GetRepository finds it by
// name, or in retired, where it only waits for reset to delete it.
struct Store {
  std::mutex mutex;
  std::string folder;
  std::map<std::string, CATSettingRepository*> loaded;
  std::vector<CATSettingRepository*> retired;
};

Store& store() {
  // Allocated once and never deleted, so it can still be used while other static objects are being
  // destroyed.
  static Store* s = new Store;
  return *s;
}

std::string pathIn(const std::string& folder, const std::string& repository) {
  return folder + "/" + repository + ".CATSettings";
}

// Repository names become file names: no folder parts.
bool validName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

// The caller must already hold s.mutex, which cannot be locked twice by one thread. Without a
// loaded object of that name nothing happens.
void retireLocked(Store& s, const std::string& repository) {
  auto it = s.loaded.find(repository);
  if (it == s.loaded.end()) return;
  s.retired.push_back(it->second);
  s.loaded.erase(it);
}

template <class T>
long readNumbers(CATSettingRepository::Data* d, const char* name, const char* type, T* values, long count) {
  // The order of the checks fixes the result: -1 for a missing setting or another type, -2 for an
  // unreadable one or a null buffer, 0 for a count below 1. Otherwise the number of values copied
  // is returned: asking for 5 when 3 are stored gives 3 and leaves the last two places untouched.
  if (!name) return -1;
  Entry* e = d->find(name);
  if (!e || e->type != type) return -1;
  if (e->unreadable) return -2;
  if (count <= 0) return 0;
  if (!values) return -2;
  long n = std::min<long>(count, static_cast<long>(e->numbers.size()));
  for (long i = 0; i < n; ++i) values[i] = static_cast<T>(e->numbers[static_cast<size_t>(i)]);
  return n;
}

template <class T>
long writeNumbers(CATSettingRepository::Data* d, const char* name, const char* type, const T* values,
                  long count) {
  // A write replaces the whole setting, so 2 values written over 5 leave 2. The change stays in
  // memory until SaveRepository.
  if (!name || !values || count < 1 || d->readOnly) return -1;
  Entry e;
  e.type = type;
  for (long i = 0; i < count; ++i) e.numbers.push_back(static_cast<long long>(values[i]));
  d->set(name, std::move(e));
  return count;
}

}  // namespace

// ---- CATSettingRepository ------------------------------------------------------------

CATImplementClass(CATSettingRepository, Implementation, CATBaseUnknown, CATNull);

// Takes ownership of data; the destructor deletes it.
CATSettingRepository::CATSettingRepository(Data* data) : _data(data) {}

CATSettingRepository::~CATSettingRepository() { delete _data; }

// Returns the same object for a name until it is retired, so changes made through one pointer are
// seen through another. The Store keeps the object for deletion by reset.
CATSettingRepository* CATSettingRepository::GetRepository(const char* name, int accessType) {
  if (!name || !validName(name)) return nullptr;
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.loaded.find(name);
  if (it != s.loaded.end()) return it->second;
  if (s.folder.empty()) return nullptr;
  std::unique_ptr<Data> data = readFile(name, pathIn(s.folder, name));
  // A failed load is not remembered; a later call tries the file again.
  if (!data) return nullptr;
  CATSettingRepository* repository = CATSettingsAccess::make(data.release());
  s.loaded[name] = repository;
  return repository;
}

const char* CATSettingRepository::GetName() const { return _data->name.c_str(); }

int CATSettingRepository::IsPresent(const char* name, const char* typeName) const {
  if (!name || !typeName) return 0;
  Entry* e = _data->find(name);
  return e && e->type == typeName ? 1 : 0;
}

long CATSettingRepository::ReadSetting(const char* name, char* values, long count) {
  return readNumbers(_data, name, "char", values, count);
}
long CATSettingRepository::ReadSetting(const char* name, short* values, long count) {
  return readNumbers(_data, name, "short", values, count);
}
long CATSettingRepository::ReadSetting(const char* name, int* values, long count) {
  return readNumbers(_data, name, "int", values, count);
}
long CATSettingRepository::ReadSetting(const char* name, unsigned int* values, long count) {
  return readNumbers(_data, name, "unsigned int", values, count);
}

// Same results as readNumbers. Here values is an array of pointers to strings; a null pointer in
// it is skipped but still counted.
long CATSettingRepository::ReadSetting(const char* name, CATString** values, long count) {
  if (!name) return -1;
  Entry* e = _data->find(name);
  if (!e || e->type != "CATString") return -1;
  if (e->unreadable) return -2;
  if (count <= 0) return 0;
  if (!values) return -2;
  long n = std::min<long>(count, static_cast<long>(e->texts.size()));
  for (long i = 0; i < n; ++i)
    if (values[i]) *values[i] = CATString(e->texts[static_cast<size_t>(i)]);
  return n;
}

long CATSettingRepository::ReadSetting(const char* name, CATString* value) {
  // Wraps the single string as an array of one, so only the first stored text is read.
  CATString* one[1] = {value};
  return ReadSetting(name, one, 1);
}

long CATSettingRepository::WriteSetting(const char* name, const char* values, long count, int) {
  return writeNumbers(_data, name, "char", values, count);
}
long CATSettingRepository::WriteSetting(const char* name, const short* values, long count, int) {
  return writeNumbers(_data, name, "short", values, count);
}
long CATSettingRepository::WriteSetting(const char* name, const int* values, long count, int) {
  return writeNumbers(_data, name, "int", values, count);
}
long CATSettingRepository::WriteSetting(const char* name, const unsigned int* values, long count, int) {
  return writeNumbers(_data, name, "unsigned int", values, count);
}
long CATSettingRepository::WriteSetting(const char* name, const CATString* values, long count, int) {
  if (!name || !values || count < 1 || _data->readOnly) return -1;
  Entry e;
  e.type = "CATString";
  for (long i = 0; i < count; ++i) e.texts.push_back(values[i].str());
  _data->set(name, std::move(e));
  return count;
}

// Writes the whole repository, not just the changed settings, into the folder set at the time of
// the call. A read-only repository or an unset folder gives E_FAIL.
HRESULT CATSettingRepository::SaveRepository() {
  std::string folder;
  {
    // The lock covers only the copy of the folder name and is released before the file is written.
    std::lock_guard<std::mutex> lock(store().mutex);
    folder = store().folder;
  }
  if (folder.empty() || _data->readOnly) return E_FAIL;
  if (!writeFileAtomically(pathIn(folder, _data->name), _data->text())) return E_FAIL;
  ++_data->saves;
  return S_OK;
}

// ---- The test's side -----------------------------------------------------------------

namespace catsettings {

// Objects loaded from the former folder are retired, so the next GetRepository reads from the new
// one while old pointers remain usable.
void setFolder(const std::string& folder) {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto& kv : s.loaded) s.retired.push_back(kv.second);
  s.loaded.clear();
  s.folder = folder;
}

const std::string& folder() { return store().folder; }

std::string filePath(const std::string& repository) { return pathIn(store().folder, repository); }

Builder::Builder(const std::string& repository) : _repository(repository) {}

// The values must already be in the form the file uses, as build writes them unchanged. Adding a
// name again replaces its line in place, so a name appears once in the file.
Builder& Builder::add(const std::string& type, const std::string& name, std::vector<std::string> values) {
  for (Line& l : _lines)
    if (l.name == name) {
      l.type = type;
      l.values = std::move(values);
      return *this;
    }
  _lines.push_back(Line{type, name, std::move(values)});
  return *this;
}

namespace {
template <class T>
std::vector<std::string> numberTexts(const std::vector<T>& values) {
  std::vector<std::string> out;
  for (T v : values) out.push_back(std::to_string(v));
  return out;
}
}  // namespace

Builder& Builder::chars(const std::string& name, const std::vector<int>& values) {
  std::vector<int> v;
  // The cast narrows each value as storing it in a char would: 300 becomes 44.
  for (int x : values) v.push_back(static_cast<char>(x));
  return add("char", name, numberTexts(v));
}
Builder& Builder::shorts(const std::string& name, const std::vector<int>& values) {
  std::vector<int> v;
  for (int x : values) v.push_back(static_cast<short>(x));
  return add("short", name, numberTexts(v));
}
Builder& Builder::ints(const std::string& name, const std::vector<int>& values) {
  return add("int", name, numberTexts(values));
}
Builder& Builder::unsignedInts(const std::string& name, const std::vector<unsigned int>& values) {
  return add("unsigned int", name, numberTexts(values));
}
Builder& Builder::texts(const std::string& name, const std::vector<std::string>& values) {
  std::vector<std::string> v;
  // Escaped here because build escapes only types and names, not values.
  for (const std::string& t : values) v.push_back(escape(t));
  return add("CATString", name, v);
}
Builder& Builder::unreadable(const std::string& name) {
  _unreadable.push_back(name);
  return *this;
}
Builder& Builder::readOnly() {
  _readOnly = true;
  return *this;
}

void Builder::build() {
  std::string out = std::string(kHeader) + "\n";
  if (_readOnly) out += "!readonly\n";
  for (const Line& l : _lines) {
    out += escape(l.type) + "\t" + escape(l.name);
    for (const std::string& v : l.values) out += "\t" + v;
    out += "\n";
  }
  // Written after all settings so that readFile already knows the entries they refer to.
  for (const std::string& name : _unreadable) out += "!unreadable\t" + escape(name) + "\n";
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.folder.empty() || !validName(_repository)) return;
  writeFileAtomically(pathIn(s.folder, _repository), out);
  // The object loaded earlier no longer matches the file; once retired, the next GetRepository
  // reads the new one.
  retireLocked(s, _repository);
}

void removeRepository(const std::string& repository) {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.folder.empty() && validName(repository)) {
    std::error_code ec;
    std::filesystem::remove(pathIn(s.folder, repository), ec);
  }
  retireLocked(s, repository);
}

// Makes the next GetRepository read from disk again. Unsaved changes live on only in the retired
// objects.
void reload() {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto& kv : s.loaded) s.retired.push_back(kv.second);
  s.loaded.clear();
}

// Deletes loaded and retired objects alike, so no pointer obtained from GetRepository may be used
// afterwards. The folder must be set again before further use.
void reset() {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto& kv : s.loaded) delete kv.second;
  for (CATSettingRepository* r : s.retired) delete r;
  s.loaded.clear();
  s.retired.clear();
  s.folder.clear();
}

namespace {

Setting settingOf(CATSettingRepository::Data* d, const std::string& name) {
  Setting out;
  if (!d) return out;
  Entry* e = d->find(name);
  if (!e) return out;
  out.present = true;
  out.type = e->type;
  out.numbers = e->numbers;
  out.texts = e->texts;
  return out;
}

}  // namespace

// Reads the file afresh and bypasses loaded objects, so changes not yet saved do not show.
Setting saved(const std::string& repository, const std::string& name) {
  std::string folder;
  {
    std::lock_guard<std::mutex> lock(store().mutex);
    folder = store().folder;
  }
  if (folder.empty() || !validName(repository)) return Setting();
  std::unique_ptr<CATSettingRepository::Data> d = readFile(repository, pathIn(folder, repository));
  return settingOf(d.get(), name);
}

// Prefers the loaded object, unsaved changes included, and falls back to the file. The inner block
// ends the lock before saved takes the same mutex; holding it there would deadlock.
Setting current(const std::string& repository, const std::string& name) {
  {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.loaded.find(repository);
    if (it != s.loaded.end()) return settingOf(CATSettingsAccess::data(it->second), name);
  }
  return saved(repository, name);
}

// Counts successful saves of the object loaded now; a newly loaded object starts again at 0.
int saveCount(const std::string& repository) {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.loaded.find(repository);
  return it == s.loaded.end() ? 0 : CATSettingsAccess::data(it->second)->saves;
}

}  // namespace catsettings
